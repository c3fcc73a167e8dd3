/*
 * Plays a recorded tape back as two streams. The constructor splits its events by phase: device
 * input and pauses go to the engine before the frame that latched them, and control calls wait
 * until ReplayHand reaches the same frame and phase. Check must pass first, since the conversions
 * below take its checks for granted. Each stream has a cursor that only moves forward, so the
 * events have to be in frame order. A control call whose moment has passed is noted as a miss and
 * not made.
 */
#include "app/InputReplayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace wh {
namespace {

constexpr std::array<std::string_view, 7> kDeviceNames = {"key.down", "key.up", "axis",     "tilt",
                                                          "pointer",  "screen", "app.pause"};
bool IsDeviceName(std::string_view name) {
  return std::find(kDeviceNames.begin(), kDeviceNames.end(), name) != kDeviceNames.end();
}

bool IsDevice(const ReplayFile::Event& e) {
  return e.phase == ReplayFile::kBeforeFrame;
}

// Fixed steps come first in a frame, then the updates, then the late updates.
uint64_t Ordinal(uint32_t phase) {
  // Steps keep their own number, and the other phases are lifted by 2^32, above any 32-bit step:
  // step 3 gives 3, kUpdate gives 2^32 + kUpdate. Compare phases through this, since the raw
  // values put steps last.
  if (phase >= ReplayFile::kFixedStep) return phase - ReplayFile::kFixedStep;
  return (1ull << 32) + phase;
}

InputFeed FeedOf(const ReplayFile::Event& e) {
  InputFeed feed;
  if (e.name == "key.down" || e.name == "key.up") {
    feed.kind = e.name == "key.down" ? InputFeed::Kind::KeyDown : InputFeed::Kind::KeyUp;
    feed.key = KeyFromName(e.text).value_or(Key::None);
  } else if (e.name == "axis") {
    feed.kind = InputFeed::Kind::Axis;
    feed.axis = e.text;
    feed.value = e.a;
  } else if (e.name == "tilt") {
    feed.kind = InputFeed::Kind::Tilt;
    feed.tilt = Vector3(e.a, e.b, e.z);
  } else if (e.name == "pointer") {
    feed.kind = InputFeed::Kind::Pointer;
    // The recorder carries the pointer's phase as a float in z and its id in c. Check has made
    // sure that z is a whole number from 0 to 2.
    feed.pointer = {e.c, static_cast<PointerEvent::Phase>(static_cast<int>(e.z)),
                    Vector2(e.a, e.b)};
  } else {
    // Whatever is left is taken as a screen size, so app.pause must be handled before this is
    // called.
    feed.kind = InputFeed::Kind::ScreenSize;
    feed.width = e.c;
    feed.height = static_cast<int>(e.a);
  }
  return feed;
}

std::string Describe(size_t index, const ReplayFile::Event& e) {
  return fmt::format("event {} (frame {}, {})", index + 1, e.frame, e.name);
}

}  // namespace

bool InputReplayer::Check(const ReplayFile& tape, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  for (size_t i = 0; i < tape.events.size(); ++i) {
    const ReplayFile::Event& e = tape.events[i];
    // The recorder stamps device input with the frame count plus one, so the earliest input
    // belongs to frame 1.
    if (e.frame < 1) return fail(fmt::format("{}: frames count from 1", Describe(i, e)));
    if (IsDevice(e)) {
      if (!IsDeviceName(e.name)) {
        return fail(fmt::format("{}: no device gives such input", Describe(i, e)));
      }
      if ((e.name == "key.down" || e.name == "key.up") && !KeyFromName(e.text)) {
        return fail(fmt::format("{}: unknown key '{}'", Describe(i, e), e.text));
      }
      const auto phase = static_cast<int>(e.z);
      // A fraction fails the comparison: 1.5 truncates to 1, which is not 1.5.
      if (e.name == "pointer" && !(e.z == static_cast<float>(phase) && phase >= 0 && phase <= 2)) {
        return fail(fmt::format("{}: a pointer phase of {}", Describe(i, e), e.z));
      }
      // Written as a negated range so that a NaN height is refused too. The upper bound keeps the
      // height within what FeedOf can cast to int.
      if (e.name == "screen" && !(e.c >= 1 && e.a >= 1.0f && e.a <= 1e6f)) {
        return fail(fmt::format("{}: a screen of {} by {}", Describe(i, e), e.c, e.a));
      }
    } else if (!ControlTape::IsKnown(e.name)) {
      return fail(fmt::format("{}: the controls have no such call", Describe(i, e)));
    } else if (e.phase != ReplayFile::kUpdate && e.phase != ReplayFile::kLateUpdate &&
               e.phase < ReplayFile::kFixedStep) {
      return fail(fmt::format("{}: unknown phase {}", Describe(i, e), e.phase));
    }
  }
  return true;
}

InputReplayer::InputReplayer(const ReplayFile& tape) : events_(tape.events) {
  // Both lists point into the tape's own events, so the tape must outlive the replayer and its
  // events must stay unchanged.
  for (const ReplayFile::Event& e : events_) (IsDevice(e) ? devices_ : controls_).push_back(&e);
}

void InputReplayer::FeedBeforeFrame(Engine& engine, int64_t frame) {
  while (nextDevice_ < devices_.size() && devices_[nextDevice_]->frame <= frame) {
    const ReplayFile::Event& e = *devices_[nextDevice_++];
    if (e.name == "app.pause") {
      engine.App().NotifyPause(e.c != 0);
    } else {
      engine.GetInput().Feed(FeedOf(e));
    }
  }
}

void InputReplayer::PerformDue(int64_t frame, uint32_t phase) {
  const uint64_t now = Ordinal(phase);
  while (nextControl_ < controls_.size()) {
    const ReplayFile::Event& e = *controls_[nextControl_];
    // The first call still to come ends the walk, while calls that share this moment are all made
    // in one visit, in recorded order.
    if (e.frame > frame || (e.frame == frame && Ordinal(e.phase) > now)) return;
    // Moved on before the call is tried, so one that finds nothing to act on is not tried again.
    ++nextControl_;
    if (e.frame < frame || Ordinal(e.phase) < now) {
      misses_.push_back(fmt::format("{} at frame {} phase {} came too late (frame {} phase {})",
                                    e.name, e.frame, e.phase, frame, phase));
      continue;
    }
    const ControlAction action{e.name, e.a, e.b, e.c};
    if (!ControlTape::Perform(action)) {
      misses_.push_back(fmt::format("{} at frame {} found nothing to act on", e.name, e.frame));
    }
  }
}

void ReplayHand::FixedUpdate() {
  const Clock& clock = Engine::Current().GetClock();
  if (replayer) {
    // The phase is built as the recorder builds it, so a call recorded in the second step of a
    // frame waits for that step.
    replayer->PerformDue(clock.FrameCount(),
                         ReplayFile::kFixedStep + static_cast<uint32_t>(clock.StepInFrame()));
  }
}

void ReplayHand::Update() {
  if (replayer) replayer->PerformDue(Time::FrameCount(), ReplayFile::kUpdate);
}

void ReplayHand::LateUpdate() {
  if (replayer) replayer->PerformDue(Time::FrameCount(), ReplayFile::kLateUpdate);
}

}  // namespace wh
