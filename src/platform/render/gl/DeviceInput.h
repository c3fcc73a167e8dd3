// The mapping from devices to the engine's input state, kept in one place (the README lists
// it): keyboard keys, mouse and touches as pointer events, gamepad sticks, triggers and
// buttons, named axes, and the tilt stand-in.
#pragma once

#include <optional>

#include "platform/core/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace wh {

class DeviceInput {
 public:
  // Axis names the game can read with Input::GetAxis.
  static constexpr const char* kHorizontal = "Horizontal";  // -1 left .. 1 right
  static constexpr const char* kVertical = "Vertical";      // -1 back .. 1 forward
  static constexpr const char* kThrottle = "Throttle";      // 0 .. 1
  static constexpr const char* kBrake = "Brake";            // 0 .. 1
  static constexpr const char* kHandbrake = "Handbrake";    // 0 .. 1
  // The same handbrake under the name the bus's vehicle input reads it by.
  static constexpr const char* kJump = "Jump";       // 0 .. 1
  static constexpr const char* kMouseX = "Mouse X";  // pixels moved this frame
  static constexpr const char* kMouseY = "Mouse Y";  // pixels moved this frame, up positive
  static constexpr const char* kMouseScroll = "Mouse ScrollWheel";

  // The driving axes of one frame, as the devices give them.
  struct DrivingAxes {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    float throttle = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;
  };
  // Writes them, clamped, under every name the game reads them by.
  static void WriteDrivingAxes(const DrivingAxes& axes, InputState& input);

  DeviceInput() = default;
  ~DeviceInput();
  DeviceInput(const DeviceInput&) = delete;
  DeviceInput& operator=(const DeviceInput&) = delete;

  // The engine key for an SDL scancode, if it has one.
  static std::optional<Key> KeyForScancode(int scancode);
  // The engine key a gamepad button (SDL_GameControllerButton) acts as.
  static std::optional<Key> KeyForGamepadButton(int button);

  // Feeds one event; `drawableWidth/Height` and `windowWidth/Height` convert window
  // coordinates into drawable pixels with the origin bottom-left.
  void HandleEvent(const SDL_Event& event, InputState& input, int windowWidth, int windowHeight,
                   int drawableWidth, int drawableHeight);
  // Once per frame, before the engine's frame: the axes and the tilt from what is held.
  void UpdateAxes(InputState& input);

 private:
  void OpenGamepad(int deviceIndex);
  _SDL_GameController* gamepad_ = nullptr;
  float mouseDx_ = 0.0f, mouseDy_ = 0.0f, scroll_ = 0.0f;
  int mouseButtons_ = 0;
};

}  // namespace wh
