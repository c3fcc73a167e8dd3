// Short conversations between a passenger and the driver, shown line by line in the display's
// dialogue box while the bus drives between stops. Each line stays up for a time that grows with
// its length; conversations are a few seconds apart and each is shown at most once per level.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class Text;

class PassengerDriverDialogueSystem : public Behaviour {
 public:
  // One conversation: driver line i answers passenger line i; the longer list's extra lines
  // play alone.
  struct Dialogues {
    std::vector<std::string> PassengerDialgue;
    std::vector<std::string> DriverResopnse;
  };
  static constexpr double kSecondsPerCharacter = 0.125;
  // The pause before each conversation is a whole number of seconds in this range.
  static constexpr int kMinPauseSeconds = 4;
  static constexpr int kMaxPauseSeconds = 7;
  static constexpr const char* kPassengerPrefix = "<color=#FFB737>PASSENGER:</color> ";
  static constexpr const char* kDriverPrefix = "<color=#FFB737>DRIVER:</color> ";

  std::vector<Dialogues> _dialogues;
  // Its parent object is the dialogue box.
  Ref<Text> _dialogueText;

  // Starts the conversations afresh, after a pause (the bus has left a stop with passengers).
  void StartDialogue();
  // Stops them and hides the box at once (the bus has stopped at a stop).
  void EndDialogue();

  const std::vector<int>& AlreadyShown() const { return _alreadyShownDialogueSet; }
  bool IsRunning() const { return IsRoutineRunning(_dialogueCo); }
  // How long `line` stays on screen.
  static double LineSeconds(const std::string& line);

 private:
  Routine DialogueRoutine();
  void ShowLine(const char* prefix, const std::string& line);
  void SetBoxShown(bool shown);
  bool HasBeenShown(int index) const;

  std::vector<int> _alreadyShownDialogueSet;
  RoutineHandle _dialogueCo;
};

}  // namespace wh
