// The passenger–driver conversations: line timing, each conversation once per level, the stop
// at a stop, and the dialogue files with their faults.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "transport/DialogueLibrary.h"
#include "transport/PassengerDriverDialogueSystem.h"

namespace wh {
namespace {

using Dialogues = PassengerDriverDialogueSystem::Dialogues;

// Plays conversations between passenger and driver on a small display and watches what the text
// box shows, frame by frame. A test fills _dialogues, calls StartDialogue and then steps the
// engine through WaitForLine, which measures time, or LinesUntilDone, which collects text. The
// box's active state counts as much as the text, because a line may remain in the text object
// while the box is hidden. The last two tests leave playback aside and check how dialogue
// documents are read.
class PassengerDriverDialogueSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Engine::WakeDeferral building(engine);
    GameObject* root = GameObject::Create("Display");
    dialogue = root->AddComponent<PassengerDriverDialogueSystem>();
    box = GameObject::Create("DialogueBox", root->transform);
    dialogue->_dialogueText = GameObject::Create("Line", box->transform)->AddComponent<Text>();
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  // A reference to the live text: it changes as frames run, so a caller who needs the old line has
  // to copy it.
  const std::string& Line() const { return dialogue->_dialogueText->text; }
  // Frames of 0.02 s until the box shows a line other than `after`, at most `seconds`; the
  // seconds waited, or -1.
  double WaitForLine(std::string after, double seconds) {
    for (int frame = 1; frame <= static_cast<int>(seconds / 0.02); ++frame) {
      engine.RunFrame(0.02);
      // `after` is taken by value because callers pass Line(); a reference would follow the live
      // text and never differ from it. A hidden box does not count as a line.
      if (box->ActiveSelf() && Line() != after) return frame * 0.02;
    }
    return -1.0;
  }
  // Every line shown until the routine ends, at most `seconds`.
  std::vector<std::string> LinesUntilDone(double seconds) {
    std::vector<std::string> shown;
    for (int frame = 0; frame < static_cast<int>(seconds / 0.02) && dialogue->IsRunning();
         ++frame) {
      engine.RunFrame(0.02);
      // A line spans many frames, so it is added just when it differs from the one before; the
      // same text twice in a row would count once.
      if (box->ActiveSelf() && (shown.empty() || shown.back() != Line())) shown.push_back(Line());
    }
    return shown;
  }

  Engine engine;
  PassengerDriverDialogueSystem* dialogue = nullptr;
  GameObject* box = nullptr;
};

TEST_F(PassengerDriverDialogueSystemTest, EachLineStaysUpAnEighthOfASecondPerCharacter) {
  const std::string passenger = "Is this the bus to town?";  // 24 characters
  ASSERT_EQ(passenger.size(), 24u);
  // The answer has 12 characters and so stays up for 1.5 s.
  dialogue->_dialogues = {{{passenger}, {"Yes, hop on!"}}};
  dialogue->StartDialogue();
  const double pause = WaitForLine("", 8.0);
  // The pause before a conversation varies, so the test gives it a range and not a value.
  EXPECT_GE(pause, 4.0);
  EXPECT_LE(pause, 7.1);
  EXPECT_EQ(Line(), "<color=#FFB737>PASSENGER:</color> IS THIS THE BUS TO TOWN?");
  const double held = WaitForLine(Line(), 4.0);
  // 24 characters at an eighth of a second make 3 s. The count is of the raw line, without the
  // coloured speaker prefix, and the tolerance is one 0.02 s frame.
  EXPECT_NEAR(held, 3.0, 0.021);
  EXPECT_EQ(Line(), "<color=#FFB737>DRIVER:</color> YES, HOP ON!");
  // 2 s outlast the answer's 1.5 s, so -1 means nothing followed it.
  EXPECT_NEAR(WaitForLine(Line(), 2.0), -1.0, 0.0) << "the answer is the last line";
  EXPECT_FALSE(box->ActiveSelf()) << "the pause before the next conversation hides the box";
}

TEST_F(PassengerDriverDialogueSystemTest, EveryConversationShowsOnceThenLaterStartsShowNothing) {
  // Lists of equal length, of unequal length and with an empty side: lines are paired by index,
  // and where one side has run out the other speaks alone.
  dialogue->_dialogues = {{{"a"}, {"b"}}, {{"c", "d"}, {"e"}}, {{}, {"f"}}};
  dialogue->StartDialogue();
  std::vector<std::string> shown = LinesUntilDone(60.0);
  EXPECT_FALSE(dialogue->IsRunning()) << "ends at the choice after the last conversation";
  EXPECT_FALSE(box->ActiveSelf());
  // The order of the conversations is not fixed, so both lists are compared sorted.
  std::sort(shown.begin(), shown.end());
  const std::vector<std::string> want = {
      "<color=#FFB737>DRIVER:</color> B",    "<color=#FFB737>DRIVER:</color> E",
      "<color=#FFB737>DRIVER:</color> F",    "<color=#FFB737>PASSENGER:</color> A",
      "<color=#FFB737>PASSENGER:</color> C", "<color=#FFB737>PASSENGER:</color> D"};
  EXPECT_EQ(shown, want) << "each line once; the longer list's extra line plays alone";

  dialogue->StartDialogue();
  // The shown conversations stay marked between starts, so a new start finds nothing left and its
  // routine ends by itself.
  EXPECT_TRUE(LinesUntilDone(10.0).empty());
  EXPECT_FALSE(dialogue->IsRunning());
}

TEST_F(PassengerDriverDialogueSystemTest, ReachingAStopHidesTheBoxAtOnceAndDropsThatConversation) {
  dialogue->_dialogues = {{{"a long line for the road"}, {"b"}}, {{"c"}, {"d"}}};
  dialogue->StartDialogue();
  ASSERT_GT(WaitForLine("", 8.0), 0.0);
  // A copy, since the conversation that comes first may be either of the two and its text must
  // survive the restart.
  const std::string interrupted = Line();
  dialogue->EndDialogue();
  EXPECT_FALSE(box->ActiveSelf());
  EXPECT_FALSE(dialogue->IsRunning());
  // Longer than the longest pause of about 7 s, so a routine that was still running would show a
  // line by now.
  engine.RunFor(10.0);
  EXPECT_FALSE(box->ActiveSelf());

  dialogue->StartDialogue();
  const std::vector<std::string> shown = LinesUntilDone(30.0);
  // A conversation counts as used once it has begun; being cut off does not bring it back.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), interrupted), 0);
  EXPECT_EQ(shown.size(), 2u) << "only the other conversation";
}

TEST_F(PassengerDriverDialogueSystemTest, ABadConversationIsSkippedWithItsFileAndNameTheRestKept) {
  // Each bad entry has one fault of its own. The last one has no name and is still good, so a name
  // is optional.
  const auto document = nlohmann::json::parse(R"({"conversations": [
    {"name": "ok", "passenger": ["Hi!"], "driver": ["Hello!"]},
    {"name": "mute", "passenger": ["Anyone there?"]},
    {"name": "blank", "passenger": ["Hi!"], "driver": [""]},
    {"name": "extra", "passenger": ["Hi!"], "driver": ["Hey"], "mood": "happy"},
    {"name": "nobody", "passenger": [], "driver": ["Hey"]},
    7,
    {"passenger": ["Last one"], "driver": ["Bye"]}
  ]})");
  DialogueLibrary::Result result;
  DialogueLibrary::ReadDocument(document, "dialogue/test.json", result);
  ASSERT_EQ(result.dialogues.size(), 2u);
  // Conversation #7 lands at index 1: skipped entries leave no gap in the result, while the
  // warnings count from 1 over the whole list, bad entries included.
  EXPECT_EQ(result.dialogues[1].PassengerDialgue, std::vector<std::string>{"Last one"});
  const std::vector<std::string> want = {
      "dialogue/test.json: conversation #2 \"mute\" skipped: \"driver\" is missing or has no lines",
      "dialogue/test.json: conversation #3 \"blank\" skipped: \"driver\" line 1 is empty or not "
      "text",
      "dialogue/test.json: conversation #4 \"extra\" skipped: unknown field \"mood\"",
      "dialogue/test.json: conversation #5 \"nobody\" skipped: \"passenger\" is missing or has no "
      "lines",
      "dialogue/test.json: conversation #6 skipped: not an object"};
  EXPECT_EQ(result.warnings, want);

  DialogueLibrary::Result none;
  // A document whose top level is a list has no "conversations" field, so the file as a whole gets
  // one warning.
  DialogueLibrary::ReadDocument(nlohmann::json::array(), "dialogue/list.json", none);
  EXPECT_EQ(none.warnings, std::vector<std::string>{
                               "dialogue/list.json: no \"conversations\" list; file skipped"});
}

TEST_F(PassengerDriverDialogueSystemTest, TheShippedDialogueFilesHoldTwentyGoodConversations) {
  LogCapture log;
  const DialogueLibrary::Result result = DialogueLibrary::LoadAll(engine.Resources());
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
  EXPECT_GE(result.dialogues.size(), 20u);
}

}  // namespace
}  // namespace wh
