#include "app/InputFuzzer.h"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>

#include "app/ObjectPath.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "state/GameScenes.h"

namespace wh {
namespace {

// The keys the level answers to: driving, gears, indicators and hazards, doors, view, reset,
// control scheme, horn and the vehicle pause. Escape (pause) has an event of its own.
constexpr Key kGameKeys[] = {
    Key::W,         Key::S,          Key::A,      Key::D,   Key::UpArrow, Key::DownArrow,
    Key::LeftArrow, Key::RightArrow, Key::P,      Key::R,   Key::F,       Key::Q,
    Key::E,         Key::Z,          Key::X,      Key::H,   Key::O,       Key::C,
    Key::G,         Key::Backspace,  Key::Return, Key::Tab, Key::Space};
constexpr int kGameKeyCount = sizeof(kGameKeys) / sizeof(kGameKeys[0]);

// Relative weights of the kinds, in the order of InputFuzzer::Kind.
constexpr int kWeights[] = {40, 30, 10, 14, 3, 3};

const char* KindName(InputFuzzer::Kind kind) {
  switch (kind) {
    case InputFuzzer::Kind::Press:
      return "press";
    case InputFuzzer::Kind::Key:
      return "key";
    case InputFuzzer::Kind::Pause:
      return "pause";
    case InputFuzzer::Kind::Camera:
      return "camera";
    case InputFuzzer::Kind::Restart:
      return "restart";
    case InputFuzzer::Kind::Menu:
      return "menu";
  }
  return "?";
}

bool IsWithin(const GameObject* object, const GameObject* ancestor) {
  for (const Transform* t = object ? object->transform : nullptr; t; t = t->Parent()) {
    if (t->gameObject == ancestor) return true;
  }
  return false;
}

}  // namespace

InputFuzzer::InputFuzzer(Engine& engine, Options options, std::ostream& log)
    : engine_(engine),
      options_(options),
      log_(log),
      rng_(options.seed),
      mode_(MainMenuManager::SelectedMode),
      levelNo_(MainMenuManager::LevelNo),
      weather_(MainMenuManager::SelectedWeather),
      cycle_(MainMenuManager::SelectedDayNightCycle) {
  buttons_.reserve(64);
  nextAt_ = rng_.Range(static_cast<float>(options_.minGap), static_cast<float>(options_.maxGap));
}

void InputFuzzer::BeginFrame() {
  const double now = engine_.GetClock().UnscaledTime();
  const int64_t frame = engine_.GetClock().FrameCount();
  ReleaseDue(frame);
  if (!KeepLevelInPlay(now)) return;
  GamePlayManager* level = level_.Get();
  // However the level came to be paused (the pause event, a pressed button, a burst of
  // Escapes), it is resumed a little later, or the bot could never finish.
  if (!level->IsPaused()) {
    resumeAt_ = -1.0;
  } else if (resumeAt_ < 0.0) {
    resumeAt_ = now + rng_.Range(0.3f, 3.0f);
  } else if (now >= resumeAt_) {
    resumeAt_ = now + 1.0;  // again, should this Escape go unanswered
    Log("resume: Escape");
    Hold(Key::Escape, 1);
  }
  if (burst_.left > 0 && frame >= burst_.nextFrame) {
    --burst_.left;
    burst_.nextFrame = frame + burst_.gapFrames;
    Fire(burst_.action);
  }
  if (now >= nextAt_) {
    nextAt_ =
        now + rng_.Range(static_cast<float>(options_.minGap), static_cast<float>(options_.maxGap));
    StartEvent();
  }
}

bool InputFuzzer::KeepLevelInPlay(double now) {
  GamePlayManager* current = GamePlayManager::Instance();
  if (current && current != level_.Get()) {
    // A level (re)started: by us, by a pressed button, or the first one of the run.
    level_ = current;
    entries_ = SelectionChanged() ? 1 : entries_ + 1;
    KeepSelection();
    burst_.left = 0;
    resumeAt_ = -1.0;
    if (entries_ > 1)
      Log(fmt::format("level entered again ({} of {})", entries_, 1 + options_.maxRestarts));
  }
  if (current) return true;
  if (!options_.leavesForMenu || engine_.Scenes().HasPendingLoads() || entries_ == 0) {
    return false;
  }
  // In the menu: no presses there (they would choose another level), just go back in.
  if (reenterAt_ < 0.0) {
    reenterAt_ = now + rng_.Range(1.0f, 4.0f);
  } else if (now >= reenterAt_) {
    reenterAt_ = -1.0;
    MainMenuManager::SelectedMode = mode_;
    MainMenuManager::LevelNo = levelNo_;
    MainMenuManager::SelectedWeather = weather_;
    MainMenuManager::SelectedDayNightCycle = cycle_;
    Log("enter the level from the menu");
    engine_.Scenes().LoadSceneAsync(GameScenes::kGamePlayScenesManager);
  }
  return false;
}

bool InputFuzzer::SelectionChanged() const {
  return mode_ != MainMenuManager::SelectedMode || levelNo_ != MainMenuManager::LevelNo ||
         weather_ != MainMenuManager::SelectedWeather ||
         cycle_ != MainMenuManager::SelectedDayNightCycle;
}

void InputFuzzer::KeepSelection() {
  mode_ = MainMenuManager::SelectedMode;
  levelNo_ = MainMenuManager::LevelNo;
  weather_ = MainMenuManager::SelectedWeather;
  cycle_ = MainMenuManager::SelectedDayNightCycle;
}

void InputFuzzer::ReleaseDue(int64_t frame) {
  for (HeldKey& held : held_) {
    if (held.key != Key::None && frame >= held.releaseFrame) {
      engine_.GetInput().ReleaseKey(held.key);
      held.key = Key::None;
    }
  }
  if (pointerDown_) {
    engine_.GetInput().PushPointer({-1, PointerEvent::Phase::Up, pointerAt_});
    pointerDown_ = false;
    // The release is routed next frame, after this system; what its click opens is seen the
    // frame after, and only then may the next press look for its target.
    pointerFreeFrom_ = frame + 2;
  }
}

void InputFuzzer::StartEvent() {
  int total = 0;
  for (int w : kWeights) total += w;
  int roll = rng_.Range(0, total);
  int index = 0;
  while (roll >= kWeights[index]) roll -= kWeights[index++];
  Action action;
  if (!Choose(static_cast<Kind>(index), action)) return;
  Fire(action);
  // One event in five comes again a few times in quick succession.
  if (action.kind != Kind::Restart && action.kind != Kind::Menu && rng_.Value() < 0.2f) {
    // A press takes three frames: down, up, and what the click opened showing.
    const int gap = std::max(action.kind == Kind::Press ? 3 : 1, rng_.Range(1, 10));
    burst_ = {action, rng_.Range(1, 5), gap, engine_.GetClock().FrameCount() + gap};
    Log(fmt::format("  and {} times more, every {} frames", burst_.left, burst_.gapFrames));
  }
}

bool InputFuzzer::Choose(Kind kind, Action& action) {
  action.kind = kind;
  switch (kind) {
    case Kind::Press:
      return PickButton(action);
    case Kind::Key:
      action.key = kGameKeys[rng_.Range(0, kGameKeyCount)];
      // Mostly taps; now and then held for up to a second.
      action.holdFrames = rng_.Value() < 0.8f ? rng_.Range(1, 4) : rng_.Range(4, 60);
      return true;
    case Kind::Camera:
      action.key = Key::C;
      return true;
    case Kind::Pause:
      action.key = Key::Escape;
      return !level_->IsPaused();
    case Kind::Menu:
      if (!options_.leavesForMenu) return false;
      [[fallthrough]];
    case Kind::Restart: {
      // Only when the pause panel could offer it: not while the level loads or after its end.
      const GameObject* loading = level_->_loadingScreen.Get();
      return RestartsLeft() && !level_->IsLevelFinished() && !(loading && loading->ActiveSelf());
    }
  }
  return false;
}

void InputFuzzer::Fire(const Action& action) {
  switch (action.kind) {
    case Kind::Press: {
      GameObject* button = action.button.Get();
      auto* rect = button ? button->GetComponent<RectTransform>() : nullptr;
      if (!rect || !button->ActiveInHierarchy()) {
        Log("press: the button is gone");
        return;
      }
      if (pointerDown_ || engine_.GetClock().FrameCount() < pointerFreeFrom_) {
        Log(fmt::format("press '{}': the last press is still going on", ObjectPath(*button)));
        return;
      }
      pointerAt_ = rect->ScreenRect().Center();
      // A repeat finds the button where it was; something opened over it takes no press.
      if (UiSystem* ui = UiSystem::Find(); !ui || !IsWithin(ui->Raycast(pointerAt_), button)) {
        Log(fmt::format("press '{}': covered now", ObjectPath(*button)));
        return;
      }
      Log(fmt::format("press '{}' at ({:.0f}, {:.0f})", ObjectPath(*button), pointerAt_.x,
                      pointerAt_.y));
      engine_.GetInput().PushPointer({-1, PointerEvent::Phase::Down, pointerAt_});
      pointerDown_ = true;
      return;
    }
    case Kind::Key:
    case Kind::Camera:
    case Kind::Pause:
      Log(fmt::format("{} {} for {} frames", KindName(action.kind), KeyName(action.key),
                      action.holdFrames));
      Hold(action.key, action.holdFrames);
      return;
    case Kind::Restart:
      Log("restart the level");
      level_->UIClick("Retry");
      return;
    case Kind::Menu:
      Log("back to the menu");
      level_->UIClick("Home");
      return;
  }
}

bool InputFuzzer::PickButton(Action& action) {
  CollectButtons();
  // Once the restarts are spent, or when the level must not be left, the pause panel's buttons
  // (retry, home) are left alone.
  if (buttons_.empty() || ((!RestartsLeft() || !options_.leavesForMenu) && level_->IsPaused())) {
    return false;
  }
  action.button = buttons_[rng_.Range(0, static_cast<int>(buttons_.size()))];
  return true;
}

// Every button a player could press now: active, interactable, on screen and not covered.
void InputFuzzer::CollectButtons() {
  buttons_.clear();
  UiSystem* ui = UiSystem::Find();
  if (!ui) return;
  const float width = static_cast<float>(engine_.GetInput().ScreenWidth());
  const float height = static_cast<float>(engine_.GetInput().ScreenHeight());
  ui->ForEachNode([&](const UiSystem::Node& node) {
    auto* button = node.object->GetComponent<Button>();
    if (!button || !button->IsInteractable() || node.alpha <= 0.01f) return;
    const Vector2 at = node.screenRect.Center();
    if (at.x < 0.0f || at.y < 0.0f || at.x > width || at.y > height) return;
    if (IsWithin(ui->Raycast(at), node.object)) buttons_.push_back(node.object);
  });
}

void InputFuzzer::Hold(Key key, int frames) {
  const int64_t release = engine_.GetClock().FrameCount() + 1 + frames;
  for (HeldKey& held : held_) {
    if (held.key == key || held.key == Key::None) {
      held = {key, release};
      engine_.GetInput().PressKey(key);
      return;
    }
  }
}

void InputFuzzer::Log(const std::string& what) {
  log_ << fmt::format("fuzz: frame {} t {:.2f}: {}\n", engine_.GetClock().FrameCount(),
                      engine_.GetClock().UnscaledTime(), what);
  // Whole lines, so that a log shared with the game's other output stays readable.
  log_.flush();
}

}  // namespace wh
