#include "menu/MenuKeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "menu/MainMenuFlow.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

namespace wh {
namespace {

Vector2 CentreOf(const Selectable* s) {
  auto* rect = s->gameObject->GetComponent<RectTransform>();
  return rect ? rect->ScreenRect().Center() : Vector2{};
}

// Brings a button of a scrolled list into view: the list's content is the button's parent.
void ScrollIntoView(Selectable* s) {
  Transform* parent = s->transform->Parent();
  if (!parent || !parent->Parent()) return;
  auto* scroll = parent->Parent()->gameObject->GetComponent<ScrollRect>();
  if (!scroll) return;
  const int count = parent->ChildCount();
  if (count < 2) return;
  const float t = static_cast<float>(s->transform->GetSiblingIndex()) / (count - 1);
  scroll->SetNormalizedPosition({t, scroll->NormalizedPosition().y});
}

}  // namespace

GameObject* MenuKeyboardFocus::OpenPrompt() const {
  for (const Ref<GameObject>& prompt : prompts) {
    if (prompt && prompt->ActiveInHierarchy()) return prompt.Get();
  }
  return nullptr;
}

GameObject* MenuKeyboardFocus::Scope() const {
  if (!menu) return nullptr;
  if (menu->_quitPanel && menu->_quitPanel->ActiveSelf()) return menu->_quitPanel.Get();
  if (GameObject* prompt = OpenPrompt()) return prompt;
  return menu->TopPanel();
}

std::vector<Selectable*> MenuKeyboardFocus::Candidates(bool withIcons) const {
  std::vector<Selectable*> all;
  GameObject* scope = Scope();
  if (!scope || !scope->ActiveInHierarchy()) return all;
  scope->GetComponentsInChildren<Selectable>(all);
  if (withIcons && scope == menu->TopPanel()) {
    for (const Ref<GameObject>& extra : alwaysFocusable) {
      if (extra && extra->ActiveInHierarchy()) extra->GetComponentsInChildren<Selectable>(all);
    }
  }
  std::erase_if(all, [](Selectable* s) { return !s->IsInteractable(); });
  // Screen y grows upwards: the top row first, each row left to right.
  std::stable_sort(all.begin(), all.end(), [](Selectable* a, Selectable* b) {
    const Vector2 pa = CentreOf(a), pb = CentreOf(b);
    if (std::abs(pa.y - pb.y) > 20.0f) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  return all;
}

void MenuKeyboardFocus::Update() {
  if (!menu) return;
  // The consent SDK's form over the menu takes the keys while it is up.
  if (auto* consent = consent::ConsentSdk::Find(); consent && consent->FormShowing()) return;
  // Behind the loading screen the choice is made: no key steps back out of it.
  if (menu->_loadingScreen && menu->_loadingScreen->ActiveInHierarchy()) return;
  // A mouse or a finger at work hides the frame; the next key shows it again where it was.
  if (!Engine::Current().GetInput().PointerEvents().empty()) {
    keysInUse_ = false;
    ShowFrame(false);
  }
  if (Input::GetKeyDown(Key::Escape)) {
    if (GameObject* prompt = OpenPrompt()) {
      prompt->SetActive(false);
    } else {
      menu->BackKey();
    }
    return;
  }
  // A focus left behind on a panel that went moves to the first element of the panel that came,
  // so a player on the keys goes on without a key press to find it.
  if (focused_) {
    std::vector<Selectable*> now = Candidates();
    if (std::find(now.begin(), now.end(), focused_.Get()) == now.end()) {
      Focus(nullptr);
      std::vector<Selectable*> own = Candidates(false);
      if (!own.empty()) Focus(own.front());
    }
  }
  const bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
  auto* slider = dynamic_cast<Slider*>(focused_.Get());
  if (Input::GetKeyDown(Key::Tab)) {
    MoveFocus(shift ? Move::Previous : Move::Next);
  } else if (Input::GetKeyDown(Key::UpArrow)) {
    MoveFocus(Move::Up);
  } else if (Input::GetKeyDown(Key::DownArrow)) {
    MoveFocus(Move::Down);
  } else if (Input::GetKeyDown(Key::LeftArrow)) {
    if (slider)
      slider->SetValue(slider->Value() - sliderStep);
    else
      MoveFocus(Move::Left);
  } else if (Input::GetKeyDown(Key::RightArrow)) {
    if (slider)
      slider->SetValue(slider->Value() + sliderStep);
    else
      MoveFocus(Move::Right);
  } else if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space)) {
    Press();
  }
}

void MenuKeyboardFocus::MoveFocus(Move move) {
  std::vector<Selectable*> candidates = Candidates();
  if (candidates.empty()) return;
  Selectable* current = focused_.Get();
  if (!keysInUse_) {
    keysInUse_ = true;
    if (current) {
      ShowFrame(true);
      return;
    }
  }
  auto at = std::find(candidates.begin(), candidates.end(), current);
  // The first key press only shows where the focus is.
  if (at == candidates.end()) {
    Focus(candidates.front());
    return;
  }
  const auto n = static_cast<long>(candidates.size());
  const long i = at - candidates.begin();
  if (move == Move::Next) return Focus(candidates[static_cast<size_t>((i + 1) % n)]);
  if (move == Move::Previous) return Focus(candidates[static_cast<size_t>((i + n - 1) % n)]);
  const Vector2 dir = move == Move::Up     ? Vector2{0, 1}
                      : move == Move::Down ? Vector2{0, -1}
                      : move == Move::Left ? Vector2{-1, 0}
                                           : Vector2{1, 0};
  // The nearest element that way, a sideways step counting double.
  const Vector2 from = CentreOf(current);
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* c : candidates) {
    if (c == current) continue;
    const Vector2 d = CentreOf(c) - from;
    const float along = d.x * dir.x + d.y * dir.y;
    const float across = std::abs(d.x * dir.y - d.y * dir.x);
    // Only what lies within 45 degrees of the arrow's way: left of the first card is nothing,
    // not the icon up in the corner.
    if (along <= 1.0f || across > along) continue;
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  if (best) Focus(best);
}

void MenuKeyboardFocus::Focus(Selectable* target) {
  focused_ = target;
  if (target) ScrollIntoView(target);
  ShowFrame(target != nullptr);
}

void MenuKeyboardFocus::ShowFrame(bool show) {
  if (frame) frame->SetActive(show && keysInUse_ && focused_);
}

void MenuKeyboardFocus::LateUpdate() {
  // The frame stays a child of the canvas (a child of the button would change what the button's
  // children mean) and is laid over the focused element's rectangle each frame.
  if (!frame || !focused_) return;
  auto* target = focused_->gameObject->GetComponent<RectTransform>();
  auto* rect = frame->GetComponent<RectTransform>();
  if (!target || !rect) return;
  const Rect screen = target->ScreenRect();
  const float scale = std::max(rect->ScaleFactor(), 1e-3f);
  rect->sizeDelta = screen.Size() / scale + Vector2{16.0f, 16.0f};
  rect->SetScreenPosition(screen.Center());
}

void MenuKeyboardFocus::Press() {
  auto* button = dynamic_cast<Button*>(focused_.Get());
  if (button && button->IsInteractable()) button->onClick.Invoke();
}

}  // namespace wh
