// The recorded-run file: what is written reads back the same, and a cut, damaged or foreign file
// is refused with the byte where it goes wrong, never read as a shorter or different run.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <utility>

#include "platform/core/ReplayFile.h"

namespace wh {
namespace {

using Entry = KeyValueStore::Entry;

// Builds one run that exercises every part of the format. The other tests encode it unchanged or
// alter a single thing, so it must itself be consistent: as many frame times as the footer counts,
// and no event after the last frame.
ReplayFile Fixture() {
  ReplayFile f;
  // The values are assigned by position, so their order must follow the header's fields. They
  // include the largest unsigned 64-bit number, an empty file and a string with quotes and a
  // newline.
  f.header = {"1.2.3",
              0x1234abcd5678ef90ull,
              "CityPickDrop",
              3,
              "Rainy",
              "Night",
              18446744073709551615ull,
              "off",
              "GamePlayScenesManager",
              true,
              "autoplay",
              "stored",
              {{"consent.json", "{\"ads\": true}"}, {"empty", ""}},
              {{"Cash", Entry::Type::Int, "-40"},
               {"Volume", Entry::Type::Float, "0.1"},
               {"Name", Entry::Type::String, "a \"bus\"\n"}}};
  // Six entries, matching footer.frames below. Repeated, unequal and zero times are mixed.
  f.frameTimes = {1.0 / 60, 1.0 / 60, 1.0 / 60, 0.031, 0.0, 1.0 / 60};
  // Shortens the event list; the third float of every event made here is 0.
  auto event = [](int64_t frame, uint32_t phase, std::string name, float a, float b, int32_t c,
                  std::string text = "") {
    return ReplayFile::Event{frame, phase, std::move(name), a, b, 0.0f, c, std::move(text)};
  };
  f.events = {
      event(1, ReplayFile::kBeforeFrame, "screen", 720.0f, 0.0f, 1280),
      event(1, ReplayFile::kBeforeFrame, "key.down", 0.0f, 0.0f, 0, "UpArrow"),
      event(2, ReplayFile::kFixedStep, "drive", 0.125f, 1.0f, 1),
      event(2, ReplayFile::kFixedStep + 1, "drive", 0.1250001f, 1.0f, 1),
      // Back down, a sign change and extremes: the deltas of the bit patterns must wrap.
      event(3, ReplayFile::kFixedStep, "drive", -0.5f, std::numeric_limits<float>::max(), 0),
      event(3, ReplayFile::kUpdate, "button.door", 0.0f, 0.0f, 0),
      event(6, ReplayFile::kLateUpdate, "drive", std::numeric_limits<float>::denorm_min(),
            -std::numeric_limits<float>::infinity(), -7),
  };
  f.footer.frames = 6;
  f.footer.hasBus = true;
  f.footer.busPosition = Vector3(-310.0039f, 0.0965f, 1e-7f);
  f.footer.busRotation = Quaternion(-0.001856f, 0.707054f, 0.001856f, 0.707155f);
  f.footer.store = {{"Cash", Entry::Type::Int, "3050"}};
  // The digest is taken from the store assigned just above, so this line must stay after it.
  f.footer.storeDigest = ReplayFile::StoreDigest(f.footer.store);
  // The explicit length keeps the leading NUL; without it the string would end there and be empty.
  f.footer.dataFiles = {{"consent.json", std::string("\0\xff", 2)}};
  return f;
}

TEST(ReplayFileTest, ReadsBackWhatItWrote) {
  const ReplayFile want = Fixture();
  std::string error;
  const std::optional<ReplayFile> got = ReplayFile::Decode(want.Encode(), &error);
  // Stops the test here on failure, since the lines below dereference the result.
  ASSERT_TRUE(got) << error;
  EXPECT_EQ(got->header, want.header);
  EXPECT_EQ(got->frameTimes, want.frameTimes);
  EXPECT_EQ(got->events, want.events);
  EXPECT_EQ(got->footer.frames, want.footer.frames);
  EXPECT_TRUE(got->footer.hasBus);
  // Bit for bit, not within the vectors' own tolerance.
  const auto& [p, q] = std::pair(got->footer.busPosition, got->footer.busRotation);
  // Binding to a const reference keeps the temporary pair alive for as long as the names are used.
  const auto& [wp, wq] = std::pair(want.footer.busPosition, want.footer.busRotation);
  // The arrays compare element by element with exact float equality. The extra parentheses stop
  // the macro from taking the commas inside the braces as separators between its arguments.
  EXPECT_EQ((std::array{p.x, p.y, p.z, q.x, q.y, q.z, q.w}),
            (std::array{wp.x, wp.y, wp.z, wq.x, wq.y, wq.z, wq.w}));
  EXPECT_EQ(got->footer.storeDigest, want.footer.storeDigest);
  EXPECT_EQ(got->footer.store, want.footer.store);
  EXPECT_EQ(got->footer.dataFiles, want.footer.dataFiles);
}

TEST(ReplayFileTest, EveryCutAndEveryDamagingFlipIsRefusedAtAByte) {
  const std::string bytes = Fixture().Encode();
  std::string error;
  // Runs from the empty file to one byte short of the whole, so the intact file is not among the
  // cuts.
  for (size_t n = 0; n < bytes.size(); ++n) {
    error.clear();
    EXPECT_FALSE(ReplayFile::Decode(std::string_view(bytes).substr(0, n), &error)) << n;
    EXPECT_NE(error.find("byte "), std::string::npos) << n << ": " << error;
  }
  // A flipped bit is refused, unless it is one of the packed stream's padding bits, which
  // leaves the run as it was.
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::string damaged = bytes;
    // Flips bit 4 of one byte at a time, for example the leading 'W' (0x57) to 'G' (0x47).
    damaged[i] = static_cast<char>(damaged[i] ^ 0x10);
    error.clear();
    if (const auto read = ReplayFile::Decode(damaged, &error)) {
      // An accepted file must encode to the original bytes again, which proves that the flip
      // changed nothing in the run.
      EXPECT_EQ(read->Encode(), bytes) << "byte " << i;
    } else {
      EXPECT_NE(error.find("byte "), std::string::npos) << i << ": " << error;
    }
  }
}

TEST(ReplayFileTest, NamesWhatIsWrongWithAFile) {
  const std::string good = Fixture().Encode();
  ReplayFile moreFrames = Fixture();
  moreFrames.footer.frames = 7;
  ReplayFile lateEvent = Fixture();
  // Only the last event moves, from frame 6 to 9, so the events stay in order and the frame limit
  // is the one rule broken.
  lateEvent.events.back().frame = 9;
  // Counts are bounded by what a real run could need, not only by the file's size.
  ReplayFile manyNames = Fixture();
  // The fixture already uses four distinct names (screen, key.down, drive, button.door), so 1001
  // new ones make the 1005 expected in the message.
  for (int i = 0; i < 1001; ++i) manyNames.events.push_back({6, 1, std::to_string(i)});
  std::string version2 = good;
  // The version follows the four magic bytes, so index 4 turns version 1 into version 2.
  version2[4] = 2;
  std::string huge = good;
  // Byte 9 belongs to the body length that starts at byte 6; 0x7f there claims a body far larger
  // than the file.
  huge[9] = '\x7f';
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty", "", "byte 0: the file ends in its magic number"},
      {"foreign", "PK\x03\x04 zip", "byte 0: not a replay (it does not start with \"WHRP\")"},
      {"newer", version2, "byte 4: a replay of version 2; this game reads version 1"},
      {"length", huge, "byte 6: a body of"},
      {"cut", good.substr(0, good.size() - 3), "the file ends in the middle of its packed body"},
      {"trailing", good + "x", "1 bytes follow the end of the replay"},
      {"frames", moreFrames.Encode(), "the footer counts 7 frames, the frame times 6"},
      {"late event", lateEvent.Encode(), "an event at frame 9 comes after the last frame 6"},
      {"names", manyNames.Encode(), "the event names says 1005, more than a replay holds (1000)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReplayFile::Decode(c.bytes, &error)) << c.what;
    // Looks for a substring, so a case may give just the telling part of the message.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace wh
