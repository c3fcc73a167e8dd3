// A press and a release inside one frame still show as "down" and "up" in that frame.
#include "platform/core/Input.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace wh {
namespace {

// Collects device events into per-frame input state and translates keys to names and back. Key and
// pointer events wait in pending buffers until BeginFrame moves them into the state that the key
// and pointer getters read, so that state holds still between two calls. Axes, tilt and screen
// size bypass the buffers and change at once. Each feeding method tells the listener before it
// changes anything, and Feed sends a recorded event back through those same methods.
const std::vector<std::string>& KeyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n(static_cast<size_t>(Key::Count));
    n[0] = "None";
    // The letters are consecutive in Key, so i serves as both slot offset and letter: i = 2 puts
    // "C" in the slot of Key::C.
    for (int i = 0; i < 26; ++i) n[static_cast<size_t>(Key::A) + i] = std::string(1, char('A' + i));
    for (int i = 0; i < 10; ++i)
      n[static_cast<size_t>(Key::Alpha0) + i] = "Alpha" + std::to_string(i);
    const char* rest[] = {"Space",     "Return",     "Escape",      "Backspace",    "Tab",
                          "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
                          "RightAlt",  "UpArrow",    "DownArrow",   "LeftArrow",    "RightArrow",
                          "PageUp",    "PageDown",   "Home",        "End"};
    // The names are placed by position alone, so the list must follow the enum's order from Space
    // to End. A key added to one but not the other shifts the names after it.
    size_t at = static_cast<size_t>(Key::Space);
    for (const char* r : rest) n[at++] = r;
    for (int i = 1; i <= 12; ++i) n[static_cast<size_t>(Key::F1) + i - 1] = "F" + std::to_string(i);
    return n;
  }();
  return names;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values other than EOF, and char may be signed,
           // hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string_view KeyName(Key key) {
  // A negative key becomes a huge index here, so the single upper bound check below covers both
  // ends.
  size_t i = static_cast<size_t>(key);
  return i < KeyNames().size() ? std::string_view(KeyNames()[i]) : std::string_view("None");
}

std::optional<Key> KeyFromName(std::string_view name) {
  const auto& names = KeyNames();
  // Starting at 1 keeps "None" from being found as a key; it yields nullopt.
  for (size_t i = 1; i < names.size(); ++i) {
    if (EqualsIgnoreCase(names[i], name)) return static_cast<Key>(i);
  }
  // Digits may be written plainly.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    // "7" becomes Alpha0 + 7, the same key that "Alpha7" gives.
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
  }
  return std::nullopt;
}

void InputState::PressKey(Key key) {
  if (listener_) {
    InputFeed feed;
    feed.key = key;
    listener_->OnFeed(feed);
  }
  size_t i = Index(key);
  // Only a press of a key not yet held counts as down, so auto-repeat presses do not fire it
  // again.
  if (!pendingHeld_[i]) pendingDown_[i] = true;
  pendingHeld_[i] = true;
}

void InputState::ReleaseKey(Key key) {
  if (listener_) {
    InputFeed feed;
    feed.kind = InputFeed::Kind::KeyUp;
    feed.key = key;
    listener_->OnFeed(feed);
  }
  size_t i = Index(key);
  // A release with no press before it is dropped and reports no key up.
  if (pendingHeld_[i] || pendingDown_[i]) pendingUp_[i] = true;
  pendingHeld_[i] = false;
}

void InputState::SetAxis(std::string_view name, float value) {
  auto it = axes_.find(name);
  // The first value given to an axis counts as a change, even 0, which GetAxis already returned
  // for the unknown name.
  const bool changed = it == axes_.end() || it->second != value;
  if (listener_ && changed) {
    InputFeed feed;
    feed.kind = InputFeed::Kind::Axis;
    feed.axis = name;
    feed.value = value;
    listener_->OnFeed(feed);
  }
  if (it == axes_.end()) {
    axes_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

void InputState::SetAcceleration(const Vector3& tilt) {
  if (listener_ &&
      !(tilt.x == acceleration_.x && tilt.y == acceleration_.y && tilt.z == acceleration_.z)) {
    InputFeed feed;
    feed.kind = InputFeed::Kind::Tilt;
    feed.tilt = tilt;
    listener_->OnFeed(feed);
  }
  acceleration_ = tilt;
}

void InputState::PushPointer(const PointerEvent& event) {
  if (listener_) {
    InputFeed feed;
    feed.kind = InputFeed::Kind::Pointer;
    feed.pointer = event;
    listener_->OnFeed(feed);
  }
  pendingPointers_.push_back(event);
}

void InputState::SetScreenSize(int width, int height) {
  if (listener_ && (width != screenWidth_ || height != screenHeight_)) {
    InputFeed feed;
    feed.kind = InputFeed::Kind::ScreenSize;
    feed.width = width;
    feed.height = height;
    listener_->OnFeed(feed);
  }
  screenWidth_ = width;
  screenHeight_ = height;
}

void InputState::Feed(const InputFeed& feed) {
  switch (feed.kind) {
    case InputFeed::Kind::KeyDown:
      PressKey(feed.key);
      break;
    case InputFeed::Kind::KeyUp:
      ReleaseKey(feed.key);
      break;
    case InputFeed::Kind::Axis:
      SetAxis(feed.axis, feed.value);
      break;
    case InputFeed::Kind::Tilt:
      SetAcceleration(feed.tilt);
      break;
    case InputFeed::Kind::Pointer:
      PushPointer(feed.pointer);
      break;
    case InputFeed::Kind::ScreenSize:
      SetScreenSize(feed.width, feed.height);
      break;
  }
}

float InputState::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void InputState::BeginFrame() {
  // For a press and release between two calls, down_ and up_ become true and held_ false; GetKey
  // still reports the key because it also checks down_.
  down_ = pendingDown_;
  up_ = pendingUp_;
  held_ = pendingHeld_;
  // pendingHeld_ is not cleared with these two: a key stays held over many frames, while down and
  // up last for one.
  pendingDown_.fill(false);
  pendingUp_.fill(false);
  // After the swap the pending list holds the previous frame's events, so it must be cleared.
  // Swapping lets both vectors keep their capacity.
  pointers_.swap(pendingPointers_);
  pendingPointers_.clear();
}

bool InputState::AnyKeyDown() const {
  // Slot 0 is Key::None and does not count as a key.
  return std::any_of(down_.begin() + 1, down_.end(), [](bool d) { return d; });
}

}  // namespace wh
