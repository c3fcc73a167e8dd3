/*
 * Plays scripted exchanges in a coroutine: hide the box, pause, draw an unused conversation, then
 * alternate passenger and driver lines, each held for its reading time. StartDialogue and
 * EndDialogue control it through one routine handle. The list of used indices survives a stop and
 * restart, so a conversation cut short by EndDialogue is not drawn again.
 */
#include "transport/PassengerDriverDialogueSystem.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Random.h"
#include "platform/ui/Text.h"

namespace wh {
namespace {

std::string UpperCase(std::string text) {
  // std::toupper is undefined for negative values, so each character passes through unsigned char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

double PassengerDriverDialogueSystem::LineSeconds(const std::string& line) {
  // At 0.125 seconds per character, a 40-character line stays up for 5 seconds.
  return kSecondsPerCharacter * static_cast<double>(line.size());
}

void PassengerDriverDialogueSystem::StartDialogue() {
  RestartRoutine(_dialogueCo, DialogueRoutine());
}

void PassengerDriverDialogueSystem::EndDialogue() {
  StopRoutine(_dialogueCo);
  SetBoxShown(false);
}

void PassengerDriverDialogueSystem::SetBoxShown(bool shown) {
  Text* text = _dialogueText.Get();
  Transform* box = text ? text->transform->Parent() : nullptr;
  if (box) box->gameObject->SetActive(shown);
}

bool PassengerDriverDialogueSystem::HasBeenShown(int index) const {
  return std::find(_alreadyShownDialogueSet.begin(), _alreadyShownDialogueSet.end(), index) !=
         _alreadyShownDialogueSet.end();
}

void PassengerDriverDialogueSystem::ShowLine(const char* prefix, const std::string& line) {
  SetBoxShown(false);
  if (_dialogueText) _dialogueText->text = prefix + UpperCase(line);
  SetBoxShown(true);
}

Routine PassengerDriverDialogueSystem::DialogueRoutine() {
  const int count = static_cast<int>(_dialogues.size());
  for (;;) {
    SetBoxShown(false);
    co_await WaitForSeconds(Random::Range(kMinPauseSeconds, kMaxPauseSeconds + 1));
    // Tested before drawing, because with every index used the search below would never finish. An
    // empty list gives 0 >= 0 and ends here too.
    if (static_cast<int>(_alreadyShownDialogueSet.size()) >= count) {
      // Every conversation has been shown: the routine ends with the box hidden.
      SetBoxShown(false);
      co_return;
    }
    int index = Random::Range(0, count);
    co_await NextFrame();
    // Repeats are redrawn one per frame, so an unlucky run of draws does not hold up a frame.
    while (HasBeenShown(index)) {
      index = Random::Range(0, count);
      co_await NextFrame();
    }
    _alreadyShownDialogueSet.push_back(index);
    // A copy, so that a list the scene replaces mid-conversation cannot leave it dangling.
    const Dialogues conversation = _dialogues[static_cast<size_t>(index)];
    const size_t lines =
        std::max(conversation.PassengerDialgue.size(), conversation.DriverResopnse.size());
    // Three passenger lines and one driver line play as passenger, driver, passenger, passenger.
    for (size_t i = 0; i < lines; ++i) {
      if (i < conversation.PassengerDialgue.size()) {
        ShowLine(kPassengerPrefix, conversation.PassengerDialgue[i]);
        co_await WaitForSeconds(LineSeconds(conversation.PassengerDialgue[i]));
      }
      if (i < conversation.DriverResopnse.size()) {
        ShowLine(kDriverPrefix, conversation.DriverResopnse[i]);
        co_await WaitForSeconds(LineSeconds(conversation.DriverResopnse[i]));
      }
    }
  }
}

}  // namespace wh
