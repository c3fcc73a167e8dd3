// Layout: "WHRP", u16 version, u32 length of the body unpacked, then the body packed with zlib
// (whose own check catches a damaged file). The body (little-endian; varints are LEB128, signed
// ones zigzagged):
//   'H' header: strings, numbers, the store's entries,
//   'T' frame times as runs: count, then (frames, f64 length) per run,
//   'E' events: the names used, then per event the frames since the last one, the phase, the
//       name's index, a mask of the fields that differ from the last event of that name and
//       those fields (floats as the change of their bit pattern, which is small for a value
//       that moves a little, as a steering input does from step to step),
//   'F' footer: frames, the bus's pose, the store's digest and entries.
// Events repeat a lot (a pedal held frame after frame), which zlib packs to almost nothing.
#include "platform/core/ReplayFile.h"

#include <fmt/format.h>
#include <zlib.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace wh {
namespace {

using Entry = KeyValueStore::Entry;

// Each bit in an event's mask says that the field was written after it. kAllFields is the sum
// 1+2+4+8+16, and ReadEvents refuses a mask with a bit outside it, so a new field needs its own
// bit and a larger sum.
enum FieldBit : uint8_t { kA = 1, kB = 2, kZ = 4, kC = 8, kText = 16, kAllFields = 31 };

// Puts the sign in the lowest bit, so small negatives stay short as varints: 0, -1, 1, -2 become
// 0, 1, 2, 3. The right shift gives all ones for a negative value and zero otherwise.
uint64_t ZigZag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
// For 3: 3 >> 1 is 1, the low bit turns the second operand into -1 (all ones), and 1 ^ -1 is -2.
int64_t UnZigZag(uint64_t v) {
  return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

class Writer {
 public:
  void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
  void Raw(std::string_view bytes) { out_.append(bytes); }
  // Shifting puts the low byte first whatever the machine's own byte order; bits above the asked
  // width are dropped.
  void Fixed(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Seven bits go in each byte, low ones first, with the high bit set while more follow. 300 is
  // written as AC 02: its low seven bits are 2C, plus 80, and 300 >> 7 is 2.
  void Varint(uint64_t v) {
    while (v >= 0x80) {
      Byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<uint8_t>(v));
  }
  void Signed(int64_t v) { Varint(ZigZag(v)); }
  // The bit pattern is stored, not a decimal text, so the value read back is exactly the one
  // written.
  void Double(double v) { Fixed(std::bit_cast<uint64_t>(v), 8); }
  void Float(float v) { Fixed(std::bit_cast<uint32_t>(v), 4); }
  void String(std::string_view s) {
    Varint(s.size());
    Raw(s);
  }
  void Entries(const std::vector<Entry>& entries) {
    Varint(entries.size());
    for (const Entry& e : entries) {
      String(e.key);
      Byte(static_cast<uint8_t>(e.type));
      String(e.text);
    }
  }
  void Files(const std::vector<std::pair<std::string, std::string>>& files) {
    Varint(files.size());
    for (const auto& [name, bytes] : files) {
      String(name);
      String(bytes);
    }
  }
  // Not const, so that Encode can move the finished string out.
  std::string& Bytes() { return out_; }

 private:
  std::string out_;
};

// Reads until the first fault, then reads nothing more; the fault names its byte.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) {}

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  size_t Offset() const { return at_; }
  // Cannot wrap below zero: each step forward is checked against it first, and Fail moves at_
  // exactly to the end.
  size_t Left() const { return in_.size() - at_; }

  // Only the first message is kept, since later faults merely follow from it. Callers may
  // therefore read on and check Ok() once at the end.
  void Fail(size_t at, std::string what) {
    if (Ok()) error_ = fmt::format("byte {}: {}", at, what);
    at_ = in_.size();
  }
  bool Need(size_t bytes, std::string_view what) {
    if (Ok() && Left() >= bytes) return true;
    if (Ok()) Fail(in_.size(), fmt::format("it ends in {}", what));
    return false;
  }
  // Returns 0 on a fault, which is also a valid value; only Ok() tells the two apart.
  uint64_t Fixed(int bytes, std::string_view what) {
    if (!Need(static_cast<size_t>(bytes), what)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      // Through uint8_t first: where char is signed, a byte of 80 or more would otherwise spread
      // its sign over the higher bits.
      v |= static_cast<uint64_t>(static_cast<uint8_t>(in_[at_ + i])) << (8 * i);
    }
    at_ += static_cast<size_t>(bytes);
    return v;
  }
  uint8_t Byte(std::string_view what) { return static_cast<uint8_t>(Fixed(1, what)); }
  uint64_t Varint(std::string_view what) {
    const size_t start = at_;
    uint64_t v = 0;
    // Shifts 0, 7, ... 63 allow ten bytes, enough for 64 bits. If the tenth still says that more
    // follow, the fault is placed at the number's first byte.
    for (int shift = 0; shift < 64; shift += 7) {
      if (!Need(1, what)) return 0;
      const auto b = static_cast<uint8_t>(in_[at_++]);
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail(start, fmt::format("{} is not a number (more than 10 bytes long)", what));
    return 0;
  }
  int64_t Signed(std::string_view what) { return UnZigZag(Varint(what)); }
  double Double(std::string_view what) { return std::bit_cast<double>(Fixed(8, what)); }
  float Float(std::string_view what) {
    return std::bit_cast<float>(static_cast<uint32_t>(Fixed(4, what)));
  }
  // A count of items of at least `itemBytes` each, which the rest of the file must hold, and of
  // at most `most`, so a damaged count cannot ask for more memory than a real run takes.
  uint64_t Count(std::string_view what, size_t itemBytes = 1, uint64_t most = UINT64_MAX) {
    const size_t start = at_;
    const uint64_t n = Varint(what);
    // Dividing what is left, rather than multiplying n, keeps a huge count from overflowing the
    // test. With 100 bytes left and items of 9, at most 11 pass.
    if (Ok() && (n > Left() / itemBytes || n > most)) {
      Fail(start, fmt::format("{} says {}, more than {}", what, n,
                              n > most ? fmt::format("a replay holds ({})", most)
                                       : std::string("the file holds")));
      return 0;
    }
    return n;
  }
  std::string String(std::string_view what) {
    // Count has checked the length against the bytes left, so the substr and the step over it stay
    // inside the input.
    const uint64_t n = Count(what);
    if (!Ok()) return {};
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  void Tag(char tag, std::string_view section) {
    const size_t start = at_;
    // When the input ends here, Byte has already recorded that fault, so the section message is
    // only for a byte that is present but different.
    if (Byte(section) != static_cast<uint8_t>(tag) && Ok()) {
      Fail(start, fmt::format("the {} does not start here (the file is damaged)", section));
    }
  }
  std::vector<std::pair<std::string, std::string>> Files(std::string_view what) {
    // An item takes at least 2 bytes, one length byte for each of two empty strings. After a fault
    // the loop still runs to its end, filling in empty strings.
    std::vector<std::pair<std::string, std::string>> files(Count(what, 2, 1000));
    for (auto& [name, bytes] : files) {
      name = String(what);
      bytes = String(what);
    }
    return files;
  }
  std::vector<Entry> Entries(std::string_view what) {
    constexpr uint64_t kMostEntries = 100'000;
    // The least an entry takes is 3 bytes: the key's length, the type and the text's length.
    std::vector<Entry> entries(Count(what, 3, kMostEntries));
    for (Entry& e : entries) {
      e.key = String(what);
      // Kept so that an unknown type is reported at its own byte, not at the one after it.
      const size_t typeAt = at_;
      const uint8_t type = Byte(what);
      if (type > static_cast<uint8_t>(Entry::Type::String) && Ok()) {
        Fail(typeAt, fmt::format("a value of {} has the unknown type {}", what, type));
      }
      e.type = static_cast<Entry::Type>(type);
      e.text = String(what);
    }
    return entries;
  }

 private:
  std::string_view in_;
  size_t at_ = 0;
  std::string error_;
};

// Fields carry no names or tags, so their order here is the format. ReadHeader must take them in
// the same order and widths, and a change to either makes existing files unreadable unless
// kVersion tells them apart.
void WriteHeader(Writer& w, const ReplayFile::Header& h) {
  w.Byte('H');
  w.String(h.gameVersion);
  w.Fixed(h.contentHash, 8);
  w.String(h.mode);
  w.Signed(h.level);
  w.String(h.weather);
  w.String(h.timeOfDay);
  w.Fixed(h.seed, 8);
  w.String(h.ads);
  w.String(h.scene);
  w.Byte(h.offline ? 1 : 0);
  w.String(h.agent);
  w.String(h.consent);
  w.Files(h.dataFiles);
  w.Entries(h.store);
}

void ReadHeader(Reader& r, ReplayFile::Header& h) {
  r.Tag('H', "header");
  h.gameVersion = r.String("the header");
  h.contentHash = r.Fixed(8, "the header");
  h.mode = r.String("the header");
  h.level = static_cast<int32_t>(r.Signed("the header"));
  h.weather = r.String("the header");
  h.timeOfDay = r.String("the header");
  h.seed = r.Fixed(8, "the header");
  h.ads = r.String("the header");
  h.scene = r.String("the header");
  h.offline = r.Byte("the header") != 0;
  h.agent = r.String("the header");
  h.consent = r.String("the header");
  h.dataFiles = r.Files("the data files as the run began");
  h.store = r.Entries("the store as the run began");
}

void WriteFrameTimes(Writer& w, const std::vector<double>& times) {
  w.Byte('T');
  std::vector<std::pair<uint64_t, double>> runs;
  for (double t : times) {
    if (!runs.empty() &&
        std::bit_cast<uint64_t>(runs.back().second) == std::bit_cast<uint64_t>(t)) {
      ++runs.back().first;
    } else {
      runs.emplace_back(1, t);
    }
  }
  w.Varint(runs.size());
  for (const auto& [count, t] : runs) {
    w.Varint(count);
    w.Double(t);
  }
}

void ReadFrameTimes(Reader& r, std::vector<double>& times) {
  r.Tag('T', "frame times");
  // A run takes at least 9 bytes: one for its count and eight for the length.
  const uint64_t runs = r.Count("the frame times", 9);
  // Runs may stand for many frames each: the total is bounded too (two days at 60 a second).
  constexpr uint64_t kMostFrames = 10'000'000;
  for (uint64_t i = 0; i < runs && r.Ok(); ++i) {
    const size_t at = r.Offset();
    const uint64_t count = r.Varint("the frame times");
    const double t = r.Double("the frame times");
    if (!r.Ok()) break;
    // The range test is negated as a whole so that NaN, which fails every comparison, is refused
    // too. An empty run is refused because WriteFrameTimes never makes one.
    if (count == 0 || times.size() + count > kMostFrames || !(t >= 0.0 && t <= 10.0)) {
      r.Fail(at, fmt::format("a run of {} frames of {} s is not a frame time", count, t));
      break;
    }
    times.insert(times.end(), count, t);
  }
}

// Goes over the events twice: first to number the names in order of appearance, then to write each
// event as its difference from the last one of the same name. Frames must not go backwards from
// one event to the next, as the gap is written unsigned.
void WriteEvents(Writer& w, const std::vector<ReplayFile::Event>& events) {
  w.Byte('E');
  // The views point into the names held by `events`, which stays unchanged during the call.
  std::map<std::string_view, size_t> index;
  std::vector<std::string_view> names;
  for (const auto& e : events) {
    // The emplace succeeds only for a new name, so the number it stores is the place the name then
    // takes in `names`.
    if (index.emplace(e.name, names.size()).second) names.push_back(e.name);
  }
  w.Varint(names.size());
  for (std::string_view n : names) w.String(n);
  w.Varint(events.size());
  // Starts as default events, so a name's first event is compared with zeros and empty text.
  // ReadEvents starts from the same state, and the two must agree.
  std::vector<ReplayFile::Event> last(names.size());
  int64_t frame = 0;
  for (const auto& e : events) {
    const size_t i = index[e.name];
    ReplayFile::Event& prev = last[i];
    uint8_t mask = 0;
    // Compared as bits: a change from 0.0 to -0.0 is kept, and a repeated NaN costs nothing.
    if (std::bit_cast<uint32_t>(e.a) != std::bit_cast<uint32_t>(prev.a)) mask |= kA;
    if (std::bit_cast<uint32_t>(e.b) != std::bit_cast<uint32_t>(prev.b)) mask |= kB;
    if (std::bit_cast<uint32_t>(e.z) != std::bit_cast<uint32_t>(prev.z)) mask |= kZ;
    if (e.c != prev.c) mask |= kC;
    if (e.text != prev.text) mask |= kText;
    w.Varint(static_cast<uint64_t>(e.frame - frame));
    w.Varint(e.phase);
    w.Varint(i);
    w.Byte(mask);
    // The subtraction wraps in 32 bits and is then read as signed. From 1.0 (3F800000) to the next
    // float up (3F800001) the change is 1, which Signed writes as a single byte; the step back
    // down is -1 and just as short.
    auto delta = [](float now, float before) {
      return static_cast<int64_t>(
          static_cast<int32_t>(std::bit_cast<uint32_t>(now) - std::bit_cast<uint32_t>(before)));
    };
    if (mask & kA) w.Signed(delta(e.a, prev.a));
    if (mask & kB) w.Signed(delta(e.b, prev.b));
    if (mask & kZ) w.Signed(delta(e.z, prev.z));
    // Widened first, as the difference of two 32-bit values may not fit in 32 bits.
    if (mask & kC) w.Signed(static_cast<int64_t>(e.c) - prev.c);
    if (mask & kText) w.String(e.text);
    prev = e;
    frame = e.frame;
  }
}

void ReadEvents(Reader& r, std::vector<ReplayFile::Event>& events) {
  r.Tag('E', "events");
  // About thirty names exist; the parking bot makes some eight million calls in half a day.
  constexpr uint64_t kMostNames = 1000;
  constexpr uint64_t kMostEvents = 8'000'000;
  std::vector<std::string> names(r.Count("the event names", 1, kMostNames));
  for (std::string& n : names) n = r.String("the event names");
  // Gap, phase, name index and mask take at least one byte each, hence 4.
  const uint64_t count = r.Count("the events", 4, kMostEvents);
  std::vector<ReplayFile::Event> last(names.size());
  int64_t frame = 0;
  // Undoes `delta`: the cast keeps the low 32 bits and the sum wraps, so -1 becomes FFFFFFFF and
  // takes 3F800001 back to 3F800000.
  auto undelta = [](float before, int64_t change) {
    return std::bit_cast<float>(std::bit_cast<uint32_t>(before) + static_cast<uint32_t>(change));
  };
  // Grown as events are read, so memory follows what the file really holds.
  for (uint64_t k = 0; k < count && r.Ok(); ++k) {
    const size_t at = r.Offset();
    const uint64_t gap = r.Varint("an event");
    const uint64_t phase = r.Varint("an event");
    const uint64_t i = r.Varint("an event");
    const uint8_t mask = r.Byte("an event");
    if (!r.Ok()) break;
    // Must come before last[i] and names[i] are used. The gap's limit also keeps the running frame
    // within 64 bits: 8,000,000 events of 2^40 frames come to about 8.8e18, under the limit of
    // 9.2e18.
    if (gap > (1ull << 40) || phase > (1u << 16) || i >= names.size() || (mask & ~kAllFields)) {
      r.Fail(at, fmt::format("event {} is damaged (frame gap {}, phase {}, name {} of {}, fields "
                             "{:#x})",
                             k + 1, gap, phase, i, names.size(), mask));
      break;
    }
    // Starting from the last event of that name gives every field without a mask bit its value;
    // frame and phase are always written anew.
    ReplayFile::Event e = last[i];
    frame += static_cast<int64_t>(gap);
    e.frame = frame;
    e.phase = static_cast<uint32_t>(phase);
    e.name = names[i];
    if (mask & kA) e.a = undelta(e.a, r.Signed("an event"));
    if (mask & kB) e.b = undelta(e.b, r.Signed("an event"));
    if (mask & kZ) e.z = undelta(e.z, r.Signed("an event"));
    if (mask & kC) e.c = static_cast<int32_t>(e.c + r.Signed("an event"));
    if (mask & kText) e.text = r.String("an event");
    // Copied before the move below empties `e`.
    last[i] = e;
    if (r.Ok()) events.push_back(std::move(e));
  }
}

void WriteFooter(Writer& w, const ReplayFile::Footer& f) {
  w.Byte('F');
  w.Varint(static_cast<uint64_t>(f.frames));
  w.Byte(f.hasBus ? 1 : 0);
  // Seven floats, 28 bytes, are written even when there is no bus, so the footer's layout does not
  // depend on hasBus. ReadFooter lists the same fields in the same order.
  for (float v : {f.busPosition.x, f.busPosition.y, f.busPosition.z, f.busRotation.x,
                  f.busRotation.y, f.busRotation.z, f.busRotation.w}) {
    w.Float(v);
  }
  w.Fixed(f.storeDigest, 8);
  w.Fixed(f.randomState, 8);
  w.Entries(f.store);
  w.Files(f.dataFiles);
}

void ReadFooter(Reader& r, ReplayFile::Footer& f) {
  r.Tag('F', "footer");
  f.frames = static_cast<int64_t>(r.Varint("the footer"));
  f.hasBus = r.Byte("the footer") != 0;
  for (float* v : {&f.busPosition.x, &f.busPosition.y, &f.busPosition.z, &f.busRotation.x,
                   &f.busRotation.y, &f.busRotation.z, &f.busRotation.w}) {
    *v = r.Float("the footer");
  }
  f.storeDigest = r.Fixed(8, "the footer");
  f.randomState = r.Fixed(8, "the footer");
  f.store = r.Entries("the store as the run ended");
  f.dataFiles = r.Files("the data files as the run ended");
}

}  // namespace

// The seed is the running state, so hashing a text in two parts, with the first result as the
// second's seed, equals hashing it whole. Empty input returns the seed.
uint64_t ReplayFile::Hash(std::string_view bytes, uint64_t seed) {
  uint64_t h = seed;
  for (char c : bytes) {
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// Hashes the written form, whose lengths keep the pair "ab", "c" apart from "a", "bc". The order
// of the entries counts, so two stores compare equal only when listed in the same order.
uint64_t ReplayFile::StoreDigest(const std::vector<KeyValueStore::Entry>& entries) {
  Writer w;
  w.Entries(entries);
  return Hash(w.Bytes());
}

namespace {

// Magic, version and body length: 4 + 2 + 4 = 10 bytes.
constexpr size_t kHeadBytes = ReplayFile::kMagic.size() + 2 + 4;
// A day of the bot's driving unpacks to some 15 MB; a length far beyond is a damaged file.
constexpr uint32_t kMostBodyBytes = 32u << 20;

// Unpacks the body; on a fault `error` names the byte of the file where it was found.
bool Unpack(std::string_view packed, uint32_t length, std::string& body, std::string* error) {
  // Allocates the whole declared length at once, so the caller must have bounded it.
  body.resize(length);
  // Zeroed, so zlib uses its own default allocators.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    *error = "cannot unpack: zlib would not start";
    return false;
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(body.data());
  z.avail_out = static_cast<uInt>(body.size());
  // All input and all room for output are given at once, so one call with Z_FINISH is enough.
  // Z_STREAM_END also means that zlib's checksum matched.
  int rc = inflate(&z, Z_FINISH);
  // The totals are taken before inflateEnd releases the stream. Adding the head turns a place in
  // the packed data into one in the file: 90 bytes consumed means byte 100.
  const size_t at = kHeadBytes + z.total_in;
  const size_t out = z.total_out;
  const size_t left = z.avail_in;
  inflateEnd(&z);
  if (rc == Z_STREAM_END && out == length && left == 0) return true;
  // The cases run from the most specific to the rest: bytes after a complete stream, a length that
  // disagrees with the head, input that ran out, and finally damaged data.
  if (rc == Z_STREAM_END && left > 0) {
    *error = fmt::format("byte {}: {} bytes follow the end of the replay", at, left);
  } else if (rc == Z_STREAM_END || (rc == Z_BUF_ERROR && z.avail_out == 0 && left > 0)) {
    *error = fmt::format(
        "byte {}: the packed body does not unpack to the {} bytes the file "
        "says (the file is damaged)",
        at, length);
  } else if (left == 0 && rc != Z_DATA_ERROR) {
    *error =
        fmt::format("byte {}: the file ends in the middle of its packed body (cut short?)", at);
  } else {
    *error = fmt::format("byte {}: the packed body is damaged ({})", at,
                         z.msg ? z.msg : "zlib cannot unpack it");
  }
  return false;
}

}  // namespace

std::string ReplayFile::Encode() const {
  Writer body;
  WriteHeader(body, header);
  WriteFrameTimes(body, frameTimes);
  WriteEvents(body, events);
  WriteFooter(body, footer);
  const std::string& bytes = body.Bytes();
  // compressBound gives the worst case; compress2 then sets packedSize to the real size. The
  // resize below must cut the rest off, or Unpack would report the padding as bytes after the end.
  uLongf packedSize = compressBound(bytes.size());
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), Z_BEST_COMPRESSION);
  packed.resize(packedSize);
  Writer w;
  w.Raw(kMagic);
  w.Fixed(kVersion, 2);
  w.Fixed(bytes.size(), 4);
  w.Raw(packed);
  // Bytes() returns a reference, so without the move the whole file would be copied.
  return std::move(w.Bytes());
}

std::optional<ReplayFile> ReplayFile::Decode(std::string_view bytes, std::string* error) {
  std::string why;
  auto fail = [&](std::string text) -> std::optional<ReplayFile> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  // substr shortens itself for a small input. A file holding just "WH", or nothing, is thus
  // reported as cut short, and one with other bytes as not a replay.
  const std::string_view start = bytes.substr(0, kMagic.size());
  if (start != kMagic) {
    if (kMagic.starts_with(start)) {
      return fail(fmt::format("byte {}: the file ends in its magic number", bytes.size()));
    }
    return fail(fmt::format("byte 0: not a replay (it does not start with \"{}\")", kMagic));
  }
  // Reads from the start of the file, so its offsets are file offsets; the magic is read again
  // only to step over it.
  Reader head(bytes.substr(0, kHeadBytes));
  head.Fixed(static_cast<int>(kMagic.size()), "the magic number");
  const auto version = static_cast<uint16_t>(head.Fixed(2, "the version"));
  // Checked before anything after it is read, since another version may lay out the rest
  // differently. Ok() keeps a file cut off here from being reported as version 0.
  if (head.Ok() && version != kVersion) {
    return fail(fmt::format("byte {}: a replay of version {}; this game reads version {}",
                            kMagic.size(), version, kVersion));
  }
  const auto length = static_cast<uint32_t>(head.Fixed(4, "the body's length"));
  if (!head.Ok()) return fail(head.Error());
  // Must stay ahead of Unpack, which allocates this many bytes before it looks at the data.
  if (length > kMostBodyBytes) {
    return fail(fmt::format("byte {}: a body of {} bytes is more than a replay holds",
                            kHeadBytes - 4, length));
  }
  std::string body;
  // The head was read in full, so there are at least kHeadBytes bytes and substr cannot throw.
  if (!Unpack(bytes.substr(kHeadBytes), length, body, &why)) return fail(why);

  Reader r(body);
  ReplayFile file;
  // The sections run in the order Encode writes them, without checks between: after a fault the
  // later ones read nothing and the first message stands.
  ReadHeader(r, file.header);
  ReadFrameTimes(r, file.frameTimes);
  ReadEvents(r, file.events);
  ReadFooter(r, file.footer);
  if (r.Ok() && r.Left() > 0) r.Fail(r.Offset(), fmt::format("{} bytes follow", r.Left()));
  if (!r.Ok()) return fail(fmt::format("unpacked body, {}", r.Error()));
  if (file.footer.frames != static_cast<int64_t>(file.frameTimes.size())) {
    return fail(fmt::format("the footer counts {} frames, the frame times {}", file.footer.frames,
                            file.frameTimes.size()));
  }
  // Looking at the last event is enough, because ReadEvents only ever adds to the frame.
  if (!file.events.empty() && file.events.back().frame > file.footer.frames) {
    return fail(fmt::format("an event at frame {} comes after the last frame {}",
                            file.events.back().frame, file.footer.frames));
  }
  return file;
}

bool ReplayFile::Save(const std::filesystem::path& file, std::string* error) const {
  std::filesystem::path temporary = file;
  temporary += ".part";
  {
    // The inner block closes the stream before the rename, so the file is complete when it takes
    // its final name.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const std::string bytes = Encode();
    // Flushed here because a failure while the destructor writes out the buffer would go
    // unnoticed.
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        !out.flush()) {
      if (error)
        *error = fmt::format("cannot write {}: {}", temporary.string(), std::strerror(errno));
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  // Replaces a file already at that path; until this succeeds, the earlier one is untouched.
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    if (error) *error = fmt::format("cannot write {}: {}", file.string(), ec.message());
    // Reuses `ec`, so the message above has to be built first.
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::optional<ReplayFile> ReplayFile::Load(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  // Asked first because some systems let a directory be opened and fail only on reading. A missing
  // path gives false here and is reported by the open below.
  if (std::filesystem::is_directory(file, ec)) {
    if (error) *error = "is a directory, not a replay";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = fmt::format("cannot read it: {}", std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return Decode(bytes.str(), error);
}

}  // namespace wh
