#pragma once
// Little-endian numbers in byte buffers, the order RIFF WAVE, BMP and ICO
// files all keep them in: read from the clips, written by the player's
// composed sequences and by the tools that make the clips and pictures.

#include <cstddef>
#include <cstdint>
#include <span>

namespace nimbrel {

inline std::uint16_t Le16(std::span<const unsigned char> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

inline std::uint32_t Le32(std::span<const unsigned char> b, std::size_t at) {
  return std::uint32_t{Le16(b, at)} | std::uint32_t{Le16(b, at + 2)} << 16;
}

// Appends `value` lowest byte first to `out`, any buffer of bytes with
// push_back (std::vector<unsigned char>, QByteArray).
template <typename Bytes>
void PutLe16(Bytes& out, std::uint16_t value) {
  using Byte = typename Bytes::value_type;
  out.push_back(static_cast<Byte>(value & 0xFF));
  out.push_back(static_cast<Byte>(value >> 8));
}

template <typename Bytes>
void PutLe32(Bytes& out, std::uint32_t value) {
  PutLe16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  PutLe16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace nimbrel
