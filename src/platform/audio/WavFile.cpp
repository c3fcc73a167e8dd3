// The RIFF layout: "RIFF" size "WAVE", a 16-byte "fmt " chunk, then "data" size samples.
#include "platform/audio/WavFile.h"

#include <cerrno>
#include <cstring>

namespace wh {
namespace {

// Writes 16-bit PCM WAV files as a stream and reads them back whole. Create puts a header with
// zero sizes at the front, Append adds samples behind it and counts them, and Flush goes back and
// rewrites the header from that count, so the sizes on disk are those of the last Flush, which the
// destructor also runs. ReadWav loads the whole file, then walks its chunks until it reaches the
// samples.
void Put32(std::ofstream& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.write(b, 4);
}
void Put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
uint32_t Get32(const unsigned char* p) {
  // The top byte is widened to unsigned before its shift, since a value of 0x80 or more would
  // otherwise reach the sign bit of an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Get16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Takes 44 bytes whatever the sizes are, so a rewrite never touches the samples behind it.
// `samples` counts every channel: 100 stereo frames are 200 samples, giving 400 data bytes and a
// RIFF size of 436.
void WriteHeader(std::ofstream& out, int rate, int channels, uint64_t samples) {
  const uint32_t data = static_cast<uint32_t>(samples * 2);
  out.write("RIFF", 4);
  Put32(out, 36 + data);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate * channels * 2));
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, data);
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::Create(const std::filesystem::path& path, int sampleRate,
                                             int channels, std::string* error) {
  std::unique_ptr<WavWriter> w(new WavWriter(path, sampleRate, channels));
  if (!w->out_) {
    if (error) *error = "cannot create '" + path.string() + "': " + std::strerror(errno);
    return nullptr;
  }
  WriteHeader(w->out_, sampleRate, channels, 0);
  return w;
}

WavWriter::WavWriter(std::filesystem::path path, int sampleRate, int channels)
    : path_(std::move(path)),
      out_(path_, std::ios::binary | std::ios::trunc),
      sampleRate_(sampleRate),
      channels_(channels) {}

WavWriter::~WavWriter() {
  Flush();
}

void WavWriter::Append(std::span<const int16_t> samples) {
  // WAV is little-endian, as are the machines we build for.
  out_.write(reinterpret_cast<const char*>(samples.data()),
             static_cast<std::streamsize>(samples.size_bytes()));
  samples_ += samples.size();
}

void WavWriter::Flush() {
  const auto end = out_.tellp();
  out_.seekp(0);
  WriteHeader(out_, sampleRate_, channels_, samples_);
  // Back to the old end; otherwise the next Append would overwrite the first samples.
  out_.seekp(end);
  out_.flush();
}

std::optional<WavData> ReadWav(const std::filesystem::path& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<WavData> {
    if (error) *error = path.string() + ": " + why;
    return std::nullopt;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be read");
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail("not a WAV file");
  WavData wav;
  bool format = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    const uint32_t size = Get32(chunk + 4);
    const size_t body = at + 8;
    // A chunk that claims more than the file holds is cut to what is there: 1000 claimed with 600
    // left gives 300 samples.
    const size_t available = std::min<size_t>(size, bytes.size() - body);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
      if (Get16(chunk + 8) != 1 || Get16(chunk + 22) != 16) return fail("not 16-bit PCM");
      wav.channels = Get16(chunk + 10);
      wav.sampleRate = static_cast<int>(Get32(chunk + 12));
      format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!format) return fail("data before its format");
      wav.samples.resize(available / 2);
      std::memcpy(wav.samples.data(), bytes.data() + body, wav.samples.size() * 2);
      return wav;
    }
    // Chunks start on even offsets, so an odd size is followed by a pad byte: size 5 moves on by 8
    // + 5 + 1 = 14.
    at = body + size + (size & 1);
  }
  return fail("no data chunk");
}

}  // namespace wh
