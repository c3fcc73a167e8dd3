// Input state the game reads each frame: keys (down this frame, held, up this frame), named
// axes and the device tilt. The window front end, the script harness and tests feed it.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace wh {

enum class Key : int {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  PageUp,
  PageDown,
  Home,
  End,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

// "A", "Space", "UpArrow", "F12", "Alpha1" ... and back; lookups ignore case.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

// A touch or mouse button in screen pixels (origin bottom-left, y up). Each finger keeps its
// id from Down to Up; the mouse is pointer -1.
struct PointerEvent {
  enum class Phase { Down, Move, Up };
  int pointerId = -1;
  Phase phase = Phase::Down;
  Vector2 position;
};

// One thing a device fed in, as a recorder sees it and a replay feeds it again.
struct InputFeed {
  enum class Kind { KeyDown, KeyUp, Axis, Tilt, Pointer, ScreenSize };
  Kind kind = Kind::KeyDown;
  Key key = Key::None;
  std::string_view axis;  // valid during the call only
  float value = 0.0f;
  Vector3 tilt;
  PointerEvent pointer;
  int width = 0;
  int height = 0;
};

class InputState {
 public:
  // Events from devices, applied at the start of the next frame.
  void PressKey(Key key);
  void ReleaseKey(Key key);
  void SetAxis(std::string_view name, float value);
  void SetAcceleration(const Vector3& tilt);
  void PushPointer(const PointerEvent& event);
  // The window's size in pixels, for whoever lays out screen-space content.
  void SetScreenSize(int width, int height);
  // Any of the above, as a listener was told of it.
  void Feed(const InputFeed& feed);

  // Told of every key, pointer and change of an axis, the tilt or the screen's size as it is fed
  // in (a recorder); null for none.
  class FeedListener {
   public:
    virtual ~FeedListener() = default;
    virtual void OnFeed(const InputFeed& feed) = 0;
  };
  void SetFeedListener(FeedListener* listener) { listener_ = listener; }

  // Latches queued events into this frame's state. Called by the engine first in each frame.
  void BeginFrame();

  bool GetKey(Key key) const { return held_[Index(key)] || down_[Index(key)]; }
  bool GetKeyDown(Key key) const { return down_[Index(key)]; }
  bool GetKeyUp(Key key) const { return up_[Index(key)]; }
  bool AnyKeyDown() const;
  float GetAxis(std::string_view name) const;
  // Device tilt in units of g: x to the right, y up the screen, z out of it.
  const Vector3& Acceleration() const { return acceleration_; }
  // Pointer events that arrived before this frame, in order; the interface routes them.
  const std::vector<PointerEvent>& PointerEvents() const { return pointers_; }
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }

 private:
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);

  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> down_{};
  std::array<bool, kKeys> up_{};
  std::array<bool, kKeys> pendingDown_{};
  std::array<bool, kKeys> pendingUp_{};
  std::array<bool, kKeys> pendingHeld_{};
  std::map<std::string, float, std::less<>> axes_;
  Vector3 acceleration_{0.0f, 0.0f, -1.0f};
  std::vector<PointerEvent> pointers_;
  std::vector<PointerEvent> pendingPointers_;
  int screenWidth_ = 1920;
  int screenHeight_ = 1080;
  FeedListener* listener_ = nullptr;
};

}  // namespace wh
