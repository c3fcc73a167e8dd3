// Keyboard, mouse, touch and gamepad into the engine's input state.
#include "platform/render/gl/DeviceInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"

namespace wh {
namespace {

// Turns SDL input into the engine's input state along two paths. HandleEvent passes on key and
// pointer changes as they arrive and adds up mouse motion and wheel steps. UpdateAxes then samples
// what is held on the keyboard and the open gamepad, writes the named axes and empties those sums,
// so it belongs after the frame's last event. Gamepad buttons reach the game as keyboard keys
// through a table of their own, and one gamepad is open at a time.
struct ScancodeKey {
  SDL_Scancode scancode;
  Key key;
};

// Every engine key and the physical key behind it (layout-independent scancodes).
constexpr ScancodeKey kKeyTable[] = {
    {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_B, Key::B},
    {SDL_SCANCODE_C, Key::C},
    {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_E, Key::E},
    {SDL_SCANCODE_F, Key::F},
    {SDL_SCANCODE_G, Key::G},
    {SDL_SCANCODE_H, Key::H},
    {SDL_SCANCODE_I, Key::I},
    {SDL_SCANCODE_J, Key::J},
    {SDL_SCANCODE_K, Key::K},
    {SDL_SCANCODE_L, Key::L},
    {SDL_SCANCODE_M, Key::M},
    {SDL_SCANCODE_N, Key::N},
    {SDL_SCANCODE_O, Key::O},
    {SDL_SCANCODE_P, Key::P},
    {SDL_SCANCODE_Q, Key::Q},
    {SDL_SCANCODE_R, Key::R},
    {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_T, Key::T},
    {SDL_SCANCODE_U, Key::U},
    {SDL_SCANCODE_V, Key::V},
    {SDL_SCANCODE_W, Key::W},
    {SDL_SCANCODE_X, Key::X},
    {SDL_SCANCODE_Y, Key::Y},
    {SDL_SCANCODE_Z, Key::Z},
    {SDL_SCANCODE_0, Key::Alpha0},
    {SDL_SCANCODE_1, Key::Alpha1},
    {SDL_SCANCODE_2, Key::Alpha2},
    {SDL_SCANCODE_3, Key::Alpha3},
    {SDL_SCANCODE_4, Key::Alpha4},
    {SDL_SCANCODE_5, Key::Alpha5},
    {SDL_SCANCODE_6, Key::Alpha6},
    {SDL_SCANCODE_7, Key::Alpha7},
    {SDL_SCANCODE_8, Key::Alpha8},
    {SDL_SCANCODE_9, Key::Alpha9},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_KP_ENTER, Key::Return},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_AC_BACK, Key::Escape},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_UP, Key::UpArrow},
    {SDL_SCANCODE_DOWN, Key::DownArrow},
    {SDL_SCANCODE_LEFT, Key::LeftArrow},
    {SDL_SCANCODE_RIGHT, Key::RightArrow},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_F1, Key::F1},
    {SDL_SCANCODE_F2, Key::F2},
    {SDL_SCANCODE_F3, Key::F3},
    {SDL_SCANCODE_F4, Key::F4},
    {SDL_SCANCODE_F5, Key::F5},
    {SDL_SCANCODE_F6, Key::F6},
    {SDL_SCANCODE_F7, Key::F7},
    {SDL_SCANCODE_F8, Key::F8},
    {SDL_SCANCODE_F9, Key::F9},
    {SDL_SCANCODE_F10, Key::F10},
    {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_F12, Key::F12},
};

// Pairs a gamepad button with the key it acts as; it goes through the same PressKey and ReleaseKey
// calls as the keyboard.
struct ButtonKey {
  SDL_GameControllerButton button;
  Key key;
};

// Buttons not listed here are ignored. The D-pad produces arrow key presses only: the driving axes
// read the real keyboard, the sticks and the triggers, so it does not steer through them.
constexpr ButtonKey kButtonTable[] = {
    {SDL_CONTROLLER_BUTTON_A, Key::Space},
    {SDL_CONTROLLER_BUTTON_B, Key::Escape},
    {SDL_CONTROLLER_BUTTON_X, Key::Return},
    {SDL_CONTROLLER_BUTTON_Y, Key::C},
    {SDL_CONTROLLER_BUTTON_BACK, Key::Escape},
    {SDL_CONTROLLER_BUTTON_START, Key::P},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::Q},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::E},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::UpArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::DownArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::LeftArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::RightArrow},
};

// Sticks rest a little off centre.
constexpr float kDeadZone = 0.15f;
// The tilt keys lean the stand-in this far (in g) to the side.
constexpr float kKeyTilt = 0.5f;

float StickValue(Sint16 raw) {
  const float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
  if (std::fabs(v) < kDeadZone) return 0.0f;
  return (v - std::copysign(kDeadZone, v)) / (1.0f - kDeadZone);
}

// Picks the stronger deflection and keeps its sign; on a tie the first argument wins, which is the
// keyboard's value in UpdateAxes.
float Larger(float a, float b) {
  return std::fabs(a) >= std::fabs(b) ? a : b;
}

}  // namespace

DeviceInput::~DeviceInput() {
  if (gamepad_) SDL_GameControllerClose(gamepad_);
}

// Two scancodes may share one key, as both Enter keys do. Callers skip a scancode that has no
// entry.
std::optional<Key> DeviceInput::KeyForScancode(int scancode) {
  for (const ScancodeKey& e : kKeyTable)
    if (e.scancode == scancode) return e.key;
  return std::nullopt;
}

std::optional<Key> DeviceInput::KeyForGamepadButton(int button) {
  for (const ButtonKey& e : kButtonTable)
    if (e.button == button) return e.key;
  return std::nullopt;
}

// Takes a device index, as the added event carries, not an instance id. While one gamepad is open,
// further ones are ignored.
void DeviceInput::OpenGamepad(int deviceIndex) {
  if (gamepad_ || !SDL_IsGameController(deviceIndex)) return;
  gamepad_ = SDL_GameControllerOpen(deviceIndex);
  if (gamepad_) {
    Log::Info("Gamepad connected: {}", SDL_GameControllerName(gamepad_));
  } else {
    Log::Warning("Gamepad {} cannot be opened: {}", deviceIndex, SDL_GetError());
  }
}

void DeviceInput::HandleEvent(const SDL_Event& e, InputState& input, int windowWidth,
                              int windowHeight, int drawableWidth, int drawableHeight) {
  // A window without a size falls back to a scale of 1 rather than dividing by zero.
  const float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1.0f;
  const float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / windowHeight : 1.0f;
  // Scales window units to drawable pixels and flips y. With an 800x600 window on a 1600x1200
  // drawable, (100, 150) becomes (200, 900).
  auto toPixels = [&](float x, float y) { return Vector2(x * sx, drawableHeight - y * sy); };
  switch (e.type) {
    case SDL_KEYDOWN:
      // Holding a key makes the system send further key-down events; only the first counts as a
      // press.
      if (e.key.repeat) break;
      if (auto key = KeyForScancode(e.key.keysym.scancode)) input.PressKey(*key);
      break;
    case SDL_KEYUP:
      if (auto key = KeyForScancode(e.key.keysym.scancode)) input.ReleaseKey(*key);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events; SDL's mouse copies of them are skipped.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // All mouse buttons act as one pointer with id -1: the first one pressed sends Down and the
      // last one released sends Up. Pressing right while left is held only raises the count to 2.
      if (mouseButtons_++ == 0)
        input.PushPointer({-1, PointerEvent::Phase::Down, toPixels(e.button.x, e.button.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      // A release whose press was not counted is dropped, so the count cannot go below zero.
      if (e.button.which == SDL_TOUCH_MOUSEID || mouseButtons_ == 0) break;
      if (--mouseButtons_ == 0)
        input.PushPointer({-1, PointerEvent::Phase::Up, toPixels(e.button.x, e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // Several motion events can arrive in one frame, so they are summed until UpdateAxes. SDL's
      // y grows downwards, hence the subtraction that makes up positive.
      mouseDx_ += e.motion.xrel * sx;
      mouseDy_ -= e.motion.yrel * sy;
      // The pointer moves only while a button is down, as a finger does; plain hovering reaches
      // the game just through the mouse axes.
      if (mouseButtons_ > 0)
        input.PushPointer({-1, PointerEvent::Phase::Move, toPixels(e.motion.x, e.motion.y)});
      break;
    case SDL_MOUSEWHEEL:
      scroll_ += static_cast<float>(e.wheel.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const PointerEvent::Phase phase = e.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
                                        : e.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                                                 : PointerEvent::Phase::Move;
      // Finger coordinates are 0..1 of the window.
      const Vector2 p(e.tfinger.x * drawableWidth, (1.0f - e.tfinger.y) * drawableHeight);
      // Finger ids are small non-negative numbers, never the mouse's -1.
      input.PushPointer({static_cast<int>(e.tfinger.fingerId & 0x7fffffff), phase, p});
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenGamepad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Here the event carries an instance id, unlike the device index of the added event, so it
      // is compared with the open gamepad's own id. Removing another device leaves the open one
      // alone.
      if (gamepad_ &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gamepad_)) == e.cdevice.which) {
        SDL_GameControllerClose(gamepad_);
        gamepad_ = nullptr;
        Log::Info("Gamepad disconnected");
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (auto key = KeyForGamepadButton(e.cbutton.button)) input.PressKey(*key);
      break;
    case SDL_CONTROLLERBUTTONUP:
      if (auto key = KeyForGamepadButton(e.cbutton.button)) input.ReleaseKey(*key);
      break;
    default:
      break;
  }
}

// Steering and the forward/back axis run both ways, while the pedals and handbrake stop at 0. The
// handbrake is clamped once and written under two names, which keeps them equal.
void DeviceInput::WriteDrivingAxes(const DrivingAxes& axes, InputState& input) {
  input.SetAxis(kHorizontal, std::clamp(axes.horizontal, -1.0f, 1.0f));
  input.SetAxis(kVertical, std::clamp(axes.vertical, -1.0f, 1.0f));
  input.SetAxis(kThrottle, std::clamp(axes.throttle, 0.0f, 1.0f));
  input.SetAxis(kBrake, std::clamp(axes.brake, 0.0f, 1.0f));
  const float handbrake = std::clamp(axes.handbrake, 0.0f, 1.0f);
  input.SetAxis(kHandbrake, handbrake);
  input.SetAxis(kJump, handbrake);
}

void DeviceInput::UpdateAxes(InputState& input) {
  // SDL owns this array and brings it up to date as events are pumped, so it shows the state after
  // the frame's event loop.
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  auto held = [&](SDL_Scancode a, SDL_Scancode b) { return (keys[a] || keys[b]) ? 1.0f : 0.0f; };
  // Opposite keys held together cancel to 0.
  float horizontal =
      held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) - held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT);
  float vertical = held(SDL_SCANCODE_W, SDL_SCANCODE_UP) - held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN);
  // W or Up therefore sets both the vertical axis and the throttle; S or Down likewise sets the
  // brake.
  float throttle = held(SDL_SCANCODE_W, SDL_SCANCODE_UP);
  float brake = held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN);
  float handbrake = keys[SDL_SCANCODE_SPACE] ? 1.0f : 0.0f;
  float tilt = (keys[SDL_SCANCODE_E] ? kKeyTilt : 0.0f) - (keys[SDL_SCANCODE_Q] ? kKeyTilt : 0.0f);
  // The gamepad is merged, not added: the stronger input wins, so a held key and a stick together
  // do not exceed full deflection.
  if (gamepad_) {
    horizontal = Larger(horizontal,
                        StickValue(SDL_GameControllerGetAxis(gamepad_, SDL_CONTROLLER_AXIS_LEFTX)));
    // SDL reports a stick pushed forward as negative y, so the sign is turned to make forward
    // positive.
    vertical = Larger(vertical,
                      -StickValue(SDL_GameControllerGetAxis(gamepad_, SDL_CONTROLLER_AXIS_LEFTY)));
    // Triggers rest at 0 and run to 32767, so the same conversion yields 0..1 for them.
    throttle =
        std::max(throttle,
                 StickValue(SDL_GameControllerGetAxis(gamepad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
    brake = std::max(
        brake, StickValue(SDL_GameControllerGetAxis(gamepad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
    // This button also presses Space through the button table, matching the key that works the
    // handbrake above.
    if (SDL_GameControllerGetButton(gamepad_, SDL_CONTROLLER_BUTTON_A)) handbrake = 1.0f;
    tilt =
        Larger(tilt, StickValue(SDL_GameControllerGetAxis(gamepad_, SDL_CONTROLLER_AXIS_RIGHTX)));
  }
  WriteDrivingAxes({horizontal, vertical, throttle, brake, handbrake}, input);
  input.SetAxis(kMouseX, mouseDx_);
  input.SetAxis(kMouseY, mouseDy_);
  input.SetAxis(kMouseScroll, scroll_);
  // The sums cover one frame; left standing, they would report the same motion again in the next.
  mouseDx_ = mouseDy_ = scroll_ = 0.0f;
  // A phone tilted sideways by `tilt` g: gravity moves from -z towards x.
  tilt = std::clamp(tilt, -1.0f, 1.0f);
  // Keeps gravity at length 1: a tilt of 0.5 gives (0.5, 0, -0.866). The clamp above keeps the
  // root's argument from going negative.
  input.SetAcceleration({tilt, 0.0f, -std::sqrt(1.0f - tilt * tilt)});
}

}  // namespace wh
