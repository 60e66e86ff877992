/*
 * Turns the bytes of a RIFF WAVE file into a WaveClip and back, and widens 8-bit samples. ReadWave
 * checks the container, then walks its chunks, has ReadFormat check the format and keeps a view of
 * the samples; each refusal leaves through Fail as a WaveError. No sample is copied on reading, so
 * the file's bytes must outlive the clip.
 */
#include "sound/wave.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "sound/le_bytes.h"

namespace nimbrel {
namespace {

constexpr std::size_t kChunkHeader = 8;
constexpr std::uint16_t kFormatPcm = 1;
// The layout the stored clips have and WaveFileOf writes: an 18-byte "fmt "
// chunk (PCM and an empty extension), the samples from byte 46.
constexpr std::uint32_t kStoredFormat = 18;
// The RIFF header with its WAVE tag, then the format chunk and the header of the data chunk: 12 +
// 8 + 18 + 8 = 46.
constexpr std::size_t kStoredHeader = 12 + kChunkHeader + kStoredFormat + kChunkHeader;

// Does not check bounds: the caller makes sure that four bytes follow `at`.
std::string_view Tag(std::span<const unsigned char> b, std::size_t at) {
  return {reinterpret_cast<const char*>(b.data() + at), 4};
}

// Chunk ids are meant to be printable, but a damaged file may hold anything.
std::string Printable(std::string_view tag) {
  std::string out;
  for (char c : tag) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  return '"' + out + '"';
}

[[noreturn]] void Fail(const std::string& why) { throw WaveError("WAVE file: " + why); }

struct Format {
  int channels;
  int sampleRate;
  int bitsPerSample;
};

// `at` serves only the error message. Bytes past the first 16, such as an extension, are accepted
// unread.
Format ReadFormat(std::span<const unsigned char> body, std::size_t at) {
  if (body.size() < 16) {
    Fail("\"fmt \" chunk at byte " + std::to_string(at) + " is " + std::to_string(body.size()) +
         " bytes, fewer than the 16 of a PCM format");
  }
  const std::uint16_t tag = Le16(body, 0);
  const std::uint16_t channels = Le16(body, 2);
  const std::uint32_t rate = Le32(body, 4);
  const std::uint16_t blockAlign = Le16(body, 12);
  const std::uint16_t bits = Le16(body, 14);
  if (tag != kFormatPcm) {
    Fail("unsupported format tag " + std::to_string(tag) + " (only PCM, tag 1, is played)");
  }
  if (channels != 1 && channels != 2) {
    Fail("unsupported channel count " + std::to_string(channels) + " (only 1 or 2)");
  }
  if (bits != 8 && bits != 16) {
    Fail("unsupported " + std::to_string(bits) + " bits per sample (only 8 or 16)");
  }
  if (rate == 0 || rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
    Fail("unusable sample rate " + std::to_string(rate));
  }
  // 16-bit stereo must say 2 * 16 / 8 = 4. Once this holds, ReadWave can work out the frame size
  // from channels and bits alone.
  if (blockAlign != channels * bits / 8) {
    Fail("block alignment " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
         " channels of " + std::to_string(bits) + " bits");
  }
  return {channels, static_cast<int>(rate), bits};
}

}  // namespace

WaveClip ReadWave(std::span<const unsigned char> file) {
  if (file.size() < 12) {
    Fail("only " + std::to_string(file.size()) + " bytes, too short for a RIFF header");
  }
  if (Tag(file, 0) != "RIFF" || Tag(file, 8) != "WAVE") {
    Fail("not a RIFF WAVE file");
  }
  // Held in 64 bits so that adding the 8 header bytes cannot wrap: in 32 bits 0xFFFFFFFF + 8 would
  // be 7 and pass the size check.
  const std::uint64_t riffLength = Le32(file, 4);
  // The length counts from byte 8 and so includes the 4 bytes of "WAVE"; with less, the walk below
  // would start past the end.
  if (riffLength < 4) Fail("RIFF length " + std::to_string(riffLength) + " is too small");
  if (riffLength + kChunkHeader > file.size()) {
    Fail("RIFF length " + std::to_string(riffLength) + " runs past the end of the " + std::to_string(file.size()) +
         " bytes given");
  }
  // Whatever follows the RIFF length is padding of the container, not clip.
  const std::span<const unsigned char> riff = file.first(riffLength + kChunkHeader);

  std::optional<Format> format;
  std::optional<std::span<const unsigned char>> data;
  std::size_t at = 12;
  // When the last chunk has an odd size and no pad byte, `at` ends one past the end, so the test
  // must be `<`, not `!=`.
  while (at < riff.size()) {
    if (riff.size() - at < kChunkHeader) {
      Fail("truncated chunk header at byte " + std::to_string(at));
    }
    const std::string_view id = Tag(riff, at);
    const std::uint64_t size = Le32(riff, at + 4);
    const std::size_t bodyAt = at + kChunkHeader;
    // Compared with what remains, which cannot underflow after the header check above.
    if (size > riff.size() - bodyAt) {
      Fail("chunk " + Printable(id) + " at byte " + std::to_string(at) + " claims " + std::to_string(size) +
           " bytes but only " + std::to_string(riff.size() - bodyAt) + " remain");
    }
    const std::span<const unsigned char> body = riff.subspan(bodyAt, size);
    // Chunks with other ids are stepped over. The order of these two does not matter, as the
    // samples are cut to whole frames only after the walk.
    if (id == "fmt ") {
      if (format) Fail("second \"fmt \" chunk at byte " + std::to_string(at));
      format = ReadFormat(body, at);
    } else if (id == "data") {
      if (data) Fail("second \"data\" chunk at byte " + std::to_string(at));
      data = body;
    }
    // Chunks are word aligned; a final pad byte is often left out, which is harmless.
    at = bodyAt + size + (size & 1);
  }
  if (!format) Fail("no \"fmt \" chunk");
  if (!data) Fail("no \"data\" chunk");

  // A partial frame at the end cannot be played; leave it out.
  const std::size_t frameBytes = static_cast<std::size_t>(format->channels * format->bitsPerSample / 8);
  // For 16-bit stereo, 11 bytes of data give 11 - 11 % 4 = 8, two frames.
  const std::size_t whole = data->size() - data->size() % frameBytes;
  return {format->channels, format->sampleRate, format->bitsPerSample, data->first(whole)};
}

std::vector<unsigned char> WaveFileOf(const WaveClip& clip) {
  // The size fields have 32 bits, so the samples, header and pad together must fit in them.
  const auto data = static_cast<std::uint32_t>(clip.samples.size());
  const std::uint32_t pad = data & 1;  // chunks are word aligned
  const auto blockAlign = static_cast<std::uint16_t>(clip.channels * clip.bitsPerSample / 8);
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
  std::vector<unsigned char> file;
  file.reserve(kStoredHeader + data + pad);
  const auto putTag = [&file](std::string_view tag) { file.insert(file.end(), tag.begin(), tag.end()); };
  putTag("RIFF");
  // Counts everything after the first 8 bytes, the pad too: 5 sample bytes give 38 + 5 + 1 = 44 in
  // a file of 52 bytes.
  PutLe32(file, static_cast<std::uint32_t>(kStoredHeader - kChunkHeader) + data + pad);
  putTag("WAVE");
  putTag("fmt ");
  PutLe32(file, kStoredFormat);
  PutLe16(file, kFormatPcm);
  PutLe16(file, static_cast<std::uint16_t>(clip.channels));
  PutLe32(file, rate);
  PutLe32(file, rate * blockAlign);
  PutLe16(file, blockAlign);
  PutLe16(file, static_cast<std::uint16_t>(clip.bitsPerSample));
  PutLe16(file, 0);  // no extra format bytes
  putTag("data");
  // The pad is not counted here, so ReadWave does not take it for a sample.
  PutLe32(file, data);
  file.insert(file.end(), clip.samples.begin(), clip.samples.end());
  if (pad) file.push_back(0);
  return file;
}

// `out` must not overlap `u8`, since the writes run ahead of the reads.
void WidenU8ToS16le(std::span<const unsigned char> u8, std::span<unsigned char> out) {
  for (std::size_t i = 0; i < u8.size(); ++i) {
    out[2 * i] = 0;
    // Flipping the top bit takes 128 away: 0x90 becomes 0x10, and the pair reads 0x1000, which is
    // (144 - 128) * 256 = 4096.
    out[2 * i + 1] = static_cast<unsigned char>(u8[i] ^ 0x80);  // the high byte, two's complement
  }
}

}  // namespace nimbrel
