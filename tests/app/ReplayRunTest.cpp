// Recording a bot's level and playing it back, from outside: the replay ends where the run did
// (the bus within a millimetre, the same store), a changed input makes it end elsewhere and
// says how, and a file that cannot be played is refused with exit 2. Replays never open the
// player's store.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/core/ReplayFile.h"
#include "platform/store/KeyValueStore.h"
#include "support/CommandRun.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace wh {
namespace {

using test::Execute;
using test::Quote;

std::string Game() {
  return Quote(WHEELHAVEN_BINARY);
}

// A replay with the data directories pointed at `home`, which must stay empty.
test::CommandRun Replay(const test::TempDir& home, const std::filesystem::path& file) {
  return Execute(fmt::format("HOME={0} XDG_DATA_HOME={0} {1} --replay {2} --expect-final",
                             Quote(home.Path()), Game(), Quote(file)));
}

// Nothing was made where the player's progress lives.
bool NoStoreIn(const test::TempDir& home) {
  return !std::filesystem::exists(home / "wheelhaven") &&
         !std::filesystem::exists(home / ".local" / "share" / "wheelhaven");
}

// A person at the keys, in free drive: gas, a turn, the brake, reverse.
constexpr const char* kKeysScript = R"(wait-real 2
press W
wait 3
press D
wait 1
release D
wait 1
release W
press S
wait 2
release S
tap R
press W
wait 2
release W
)";

struct Level {
  const char* name;
  const char* mode;
  // How the run is played (the bot, or a script of keys) and more of its command line.
  const char* args;
  // The player's store as the run begins: a rich player, and for the parking bot the steering
  // buttons instead of the wheel (1 = "TouchScreen").
  int controls;
  int exitCode;
  bool completes;
  // The recorded call that the changed replay plays otherwise, how, and what then differs.
  const char* changed;
  double at;  // which of those calls, as a share of them
  void (*change)(ReplayFile::Event&);
  const char* difference;
};

void PrintTo(const Level& level, std::ostream* out) {
  *out << level.name;
}

class ReplayRunTest : public testing::TestWithParam<Level> {};

TEST_P(ReplayRunTest, ReplaysToTheRecordedEndAndAChangedInputEndsElsewhere) {
  const Level& level = GetParam();
  test::TempDir dir, home;
  const auto file = dir / "run.whr";
  const auto data = dir / "data";
  {
    auto before = KeyValueStore::OpenFile(data / KeyValueStore::kFileName);
    before->SetInt("TotalCash", 5000);
    before->SetInt("Controls", level.controls);
  }
  test::WriteFile(dir / "keys.whs", kKeysScript);
  std::string args = level.args;
  if (size_t at = args.find("SCRIPT"); at != std::string::npos) {
    args.replace(at, 6, Quote(dir / "keys.whs"));
  }
  const test::CommandRun recorded =
      Execute(fmt::format("{} --headless --data-dir {} --mode {} --ads off {} --record {}", Game(),
                          Quote(data), level.mode, args, Quote(file)));
  ASSERT_EQ(recorded.exitCode, level.exitCode) << recorded.output;

  std::string error;
  std::optional<ReplayFile> tape = ReplayFile::Load(file, &error);
  ASSERT_TRUE(tape) << error;
  // The footer holds the store the run left behind, with a lent bus (`--bus`) still lent: the
  // player's own choice comes back after the last frame, outside the run.
  auto store = KeyValueStore::OpenFile(data / KeyValueStore::kFileName);
  if (args.find("--bus 1") != std::string::npos) {
    EXPECT_EQ(store->GetInt("SelectedVehicle"), 0);
    store->SetInt("SelectedVehicle", 1);
  }
  EXPECT_EQ(tape->footer.store, store->Entries());
  if (level.completes) EXPECT_EQ(store->GetInt(std::string(level.mode) + "Levels"), 1);
  EXPECT_TRUE(tape->footer.hasBus);

  const test::CommandRun replayed = Replay(home, file);
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_NE(replayed.output.find("replay: ends as recorded"), std::string::npos);
  for (const auto& entry : store->Entries()) {
    EXPECT_NE(replayed.output.find(fmt::format("replay: store {} = {}\n", entry.key, entry.text)),
              std::string::npos)
        << entry.key;
  }

  // One call of the run, played otherwise.
  std::vector<ReplayFile::Event*> calls;
  for (auto& e : tape->events) {
    if (e.name == level.changed) calls.push_back(&e);
  }
  ASSERT_FALSE(calls.empty());
  level.change(*calls[static_cast<size_t>(level.at * static_cast<double>(calls.size()))]);
  ASSERT_TRUE(tape->Save(dir / "changed.whr", &error)) << error;
  const test::CommandRun changed = Replay(home, dir / "changed.whr");
  EXPECT_EQ(changed.exitCode, 1) << changed.output;
  EXPECT_NE(changed.output.find(fmt::format("wheelhaven: --replay: differs: {}", level.difference)),
            std::string::npos)
      << changed.output;
  EXPECT_TRUE(NoStoreIn(home));
}

// A completed pick-and-drop level ends with the bus parked by the stop's approach, whatever
// way it came: a nudge of the steering on the way ends in the same bay, so the changed call
// is a door press, and the level never completes. Cut short, the run ends on the road, where
// one step of other steering on the last leg shows in the pose (by some 15 cm).
// The parking run goes at 80 frames a second, which its replay must follow.
// The free-drive bot picks its places at random, from numbers of its own: the game's draw the
// same without it.
INSTANTIATE_TEST_SUITE_P(
    Levels, ReplayRunTest,
    testing::Values(
        Level{"City", "CityPickDrop", "--level 0 --autoplay", 0, 0, true, "button.door", 0.4,
              [](ReplayFile::Event& e) { e.name = "button.camera"; },
              "store CityPickDropLevels: recorded 1, replayed (none)"},
        Level{"CityCutShort", "CityPickDrop", "--level 0 --autoplay --autoplay-limit 50", 0, 1,
              false, "drive", 0.6, [](ReplayFile::Event& e) { e.a += 0.5f; }, "the bus ended"},
        Level{"Parking", "BusParking", "--level 0 --autoplay --frame-time 0.0125", 1, 0, true,
              "press.gas", 0.3, [](ReplayFile::Event& e) { e.a = e.a == 0.0f ? 1.0f : 0.0f; },
              "the bus ended"},
        Level{"FreeDrive", "OffroadFreeDrive", "--autoplay --free-drive-time 40 --bus 1", 0, 0,
              false, "drive", 0.5, [](ReplayFile::Event& e) { e.a += 0.5f; }, "the bus ended"},
        Level{"Keys", "CityFreeDrive", "--scene GamePlayScenesManager --script SCRIPT", 0, 0, false,
              "key.down", 0.0, [](ReplayFile::Event& e) { e.text = "Q"; }, "the bus ended"}),
    [](const testing::TestParamInfo<Level>& info) { return std::string(info.param.name); });

// The player's stored consent lives beside the store: the replay plays with it (the menu comes
// without the form), and without it the form asks and no answer is stored.
TEST(ReplayRunTest, TheDataDirectoryAsItBeganTravelsWithTheRun) {
  test::TempDir dir, home;
  const std::string refused = R"({"ads":false,"analytics":false})";
  test::WriteFile(dir / "data" / "consent.json", refused);
  test::WriteFile(dir / "menu.whs", "wait-real 8\nexpect-active MainMenu true\n");
  const auto file = dir / "menu.whr";
  const test::CommandRun recorded =
      Execute(fmt::format("{} --headless --data-dir {} --consent stored --script {} --record {}",
                          Game(), Quote(dir / "data"), Quote(dir / "menu.whs"), Quote(file)));
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  std::string error;
  std::optional<ReplayFile> tape = ReplayFile::Load(file, &error);
  ASSERT_TRUE(tape) << error;
  EXPECT_EQ(tape->header.consent, "stored");
  ASSERT_EQ(tape->header.dataFiles.size(), 1u);
  EXPECT_EQ(tape->header.dataFiles[0], std::pair(std::string("consent.json"), refused));

  const test::CommandRun replayed = Replay(home, file);
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_NE(replayed.output.find("the player's choice is known"), std::string::npos);

  tape->header.dataFiles.clear();
  ASSERT_TRUE(tape->Save(dir / "forgotten.whr", &error)) << error;
  const test::CommandRun forgotten = Replay(home, dir / "forgotten.whr");
  EXPECT_EQ(forgotten.exitCode, 1) << forgotten.output;
  EXPECT_NE(
      forgotten.output.find(fmt::format(
          "differs: data file consent.json: recorded {} bytes, replayed none", refused.size())),
      std::string::npos)
      << forgotten.output;
  EXPECT_TRUE(NoStoreIn(home));
}

// In a window frames last as long as drawing them takes: the replay steps each one as long.
TEST(ReplayRunTest, AWindowRunWithItsUnevenFramesReplaysToItsEnd) {
  if (!test::HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir dir, home;
  const auto file = dir / "window.whr";
  const test::CommandRun recorded = Execute(fmt::format(
      "timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' {} --data-dir {} --mode BusParking "
      "--level 1 --autoplay --ads off --seconds 6 --width 640 --height 360 --record {}",
      Game(), Quote(dir / "data"), Quote(file)));
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  std::string error;
  const std::optional<ReplayFile> tape = ReplayFile::Load(file, &error);
  ASSERT_TRUE(tape) << error;
  const auto [shortest, longest] =
      std::minmax_element(tape->frameTimes.begin(), tape->frameTimes.end());
  EXPECT_LT(*shortest, *longest) << "frames of one length: not a window's";
  const test::CommandRun replayed = Replay(home, file);
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_NE(replayed.output.find("replay: ends as recorded"), std::string::npos);
}

TEST(ReplayRunTest, AFileThatCannotBePlayedIsRefusedWithExit2) {
  test::TempDir dir, home;
  ReplayFile good;
  good.header = {WHEELHAVEN_VERSION, 0,         "BusParking", 0, "Dry", "Day", 0, "off", "", false,
                 "autoplay",         "granted", {},           {}};
  good.frameTimes.assign(3, 1.0 / 60);
  good.footer.frames = 3;
  const std::string bytes = good.Encode();
  auto withEvent = [&](std::string name, std::string text) {
    ReplayFile f = good;
    f.events.push_back({1, name.starts_with("key") ? 0u : 1u, name, 0, 0, 0, 0, text});
    return f.Encode();
  };
  ReplayFile unknownMode = good;
  unknownMode.header.mode = "Skydiving";
  std::string damaged = bytes;
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x40);
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty", "", "byte 0: the file ends in its magic number"},
      {"foreign", "SQLite format 3", "byte 0: not a replay"},
      {"newer", std::string(bytes).replace(4, 1, "\x05"), "a replay of version 5"},
      {"cut", bytes.substr(0, bytes.size() / 2), "the file ends in the middle of its packed body"},
      {"damaged", damaged, "byte "},
      {"unknown call", withEvent("button.eject", ""),
       "event 1 (frame 1, button.eject): the controls have no such call"},
      {"unknown key", withEvent("key.down", "Hyper"), "unknown key 'Hyper'"},
      {"unknown level", unknownMode.Encode(), "mode 'Skydiving'"},
  };
  for (const Case& c : cases) {
    const auto file = dir / fmt::format("{}.whr", c.what);
    test::WriteFile(file, c.bytes);
    const test::CommandRun run = Replay(home, file);
    EXPECT_EQ(run.exitCode, 2) << c.what << ": " << run.output;
    EXPECT_NE(run.output.find(fmt::format("--replay {}: ", file.string())), std::string::npos)
        << c.what << ": " << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << ": " << run.output;
  }
  const test::CommandRun missing = Replay(home, dir / "absent.whr");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.output.find("cannot read it: No such file or directory"), std::string::npos)
      << missing.output;
  EXPECT_TRUE(NoStoreIn(home));
}

}  // namespace
}  // namespace wh
