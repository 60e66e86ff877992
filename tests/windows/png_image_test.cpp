// The PNG reader that draws the face at twice its size: small images as zlib
// writes them, with every row filter, read to the pixel; the face's own
// drawing, pixel for pixel as ImageMagick reads it; and damaged, foreign or
// cut files refused, never read past their end.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "win32/png_image.h"

namespace nimbrel::win32 {
namespace {

// 6 x 5 pixels of (40x, 60y, 13xy mod 256), row y filtered with filter type
// y (None, Sub, Up, Average, Paeth); the RGBA one has alpha 128 throughout.
// Written by Python's zlib at level 0 (a stored block), with the fixed code
// (Z_FIXED) and with a dynamic code (Z_HUFFMAN_ONLY).
std::vector<unsigned char> FromHex(std::string_view hex) {
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

// clang-format off
const std::vector<unsigned char> kStoredRgb = FromHex("89504e470d0a1a0a0000000d4948445200000006000000050802000000e93a0ab10000006a494441547801015f00a0ff00000000280000500000780000a00000c8000001003c0028000d28000d28000d28000d28000d02003c00003c0d003c1a003c27003c34003c4103007800141e1a141e21141e27141e2e141e3404003c0000000d00001a000027000034000034c3ac08fb5a9d8e930000000049454e44ae426082");
const std::vector<unsigned char> kFixedRgba = FromHex("89504e470d0a1a0a0000000d494844520000000600000005080600000066589de6000000584944415478016360606068d000e20020ae00e205407c028819196c4012bc0ce8980928c1c060c30bc45240ac0ec42640ecc8c0cc50c1e0202227c52022a708c4ea40ac07c4260c2c601d40ad0c0c401d0c401d0c26600c00dedb0cbbe011ef2b0000000049454e44ae426082");
const std::vector<unsigned char> kDynamicRgb = FromHex("89504e470d0a1a0a0000000d4948445200000006000000050802000000e93a0ab10000004c49444154780105c1a111c3300c00c06f532a2664e0bb200b15198a64838e93713a4ec7ea3f141f6ebefc7868254a942851e2a9e9d0432fbdf575b8e51c39cf9c2be73be77e690483c566ff01c3ac08fb8d789b3b0000000049454e44ae426082");
// clang-format on

// A copy of bytes that ends where readable memory ends: a reader that looks
// one byte past them faults, and the test with it.
class AtTheEndOfMemory {
 public:
  explicit AtTheEndOfMemory(std::span<const unsigned char> bytes) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const std::size_t page = system.dwPageSize;
    const std::size_t readable = (bytes.size() + page - 1) / page * page;
    base_ =
        static_cast<unsigned char*>(VirtualAlloc(nullptr, readable + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (base_ == nullptr) throw std::runtime_error("VirtualAlloc failed");
    DWORD previous = 0;
    if (!VirtualProtect(base_ + readable, page, PAGE_NOACCESS, &previous)) {
      throw std::runtime_error("VirtualProtect failed");
    }
    unsigned char* copy = base_ + readable - bytes.size();
    std::copy(bytes.begin(), bytes.end(), copy);
    bytes_ = {copy, bytes.size()};
  }
  ~AtTheEndOfMemory() { VirtualFree(base_, 0, MEM_RELEASE); }
  AtTheEndOfMemory(const AtTheEndOfMemory&) = delete;
  AtTheEndOfMemory& operator=(const AtTheEndOfMemory&) = delete;

  std::span<const unsigned char> Bytes() const { return bytes_; }

 private:
  unsigned char* base_ = nullptr;
  std::span<const unsigned char> bytes_;
};

PngImage Decode(std::span<const unsigned char> bytes) { return DecodePng(AtTheEndOfMemory(bytes).Bytes()); }

std::vector<unsigned char> ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(std::string("cannot open ") + path);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::uint32_t Expected(int x, int y) {
  return (std::uint32_t(x * 40) << 16) | (std::uint32_t(y * 60) << 8) | std::uint32_t((x * y * 13) & 255);
}

struct SmallImage {
  const char* name;
  std::span<const unsigned char> bytes;
};

class PngSmallImage : public testing::TestWithParam<SmallImage> {};

TEST_P(PngSmallImage, ReadsEveryPixel) {
  const PngImage image = Decode(GetParam().bytes);
  ASSERT_EQ(image.width, 6);
  ASSERT_EQ(image.height, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(image.pixels[y * 6 + x], Expected(x, y)) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, PngSmallImage,
                         testing::Values(SmallImage{"stored", kStoredRgb}, SmallImage{"fixed", kFixedRgba},
                                         SmallImage{"dynamic", kDynamicRgb}),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr std::size_t kIhdr = 8;                 // the IHDR chunk's start
constexpr std::size_t kIdat = kIhdr + 12 + 13;   // the IDAT chunk's start
constexpr std::size_t kDeflate = kIdat + 8 + 2;  // the IDAT's deflate data, after the zlib header

std::uint32_t ReadBigEndian(const std::vector<unsigned char>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
         bytes[at + 3];
}

void WriteBigEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<unsigned char>(value >> (24 - 8 * k));
}

// What is made right again after a byte is changed, so that the damage
// reaches the check behind: nothing, the chunk's CRC, or the zlib stream's
// Adler-32 (of the one stored block's data) and then the CRC.
enum class Mend { Nothing, Crc, AdlerAndCrc };

void MendChunk(std::vector<unsigned char>& png, std::size_t chunk, Mend mend) {
  const std::size_t length = ReadBigEndian(png, chunk);
  if (mend == Mend::AdlerAndCrc) {
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = kDeflate + 5; i < chunk + 8 + length - 4; ++i) {
      a = (a + png[i]) % 65521;
      b = (b + a) % 65521;
    }
    WriteBigEndian(png, chunk + 8 + length - 4, (b << 16) | a);
  }
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = chunk + 4; i < chunk + 8 + length; ++i) {
    crc ^= png[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  WriteBigEndian(png, chunk + 8 + length, crc ^ 0xFFFFFFFFu);
}

struct Damage {
  const char* name;
  const std::vector<unsigned char>* original;
  std::size_t at;      // the byte changed
  unsigned char flip;  // the bits of it flipped
  Mend mend;           // of the chunk starting at `chunk`
  std::size_t chunk;
};

class PngDamage : public testing::TestWithParam<Damage> {};

TEST_P(PngDamage, IsRefusedWithAReason) {
  const Damage& damage = GetParam();
  std::vector<unsigned char> png = *damage.original;
  png.at(damage.at) ^= damage.flip;
  if (damage.mend != Mend::Nothing) MendChunk(png, damage.chunk, damage.mend);
  try {
    Decode(png);
    FAIL() << "read as an image";
  } catch (const PngError& error) {
    EXPECT_STRNE(error.what(), "");
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, PngDamage, testing::Values(
    Damage{"not_png", &kStoredRgb, 0, 0xFF, Mend::Nothing, 0},
    // A header that no longer fits the image data behind it.
    Damage{"sixteen_bits", &kStoredRgb, kIhdr + 16, 8 ^ 16, Mend::Crc, kIhdr},
    Damage{"palette_without_one", &kStoredRgb, kIhdr + 17, 2 ^ 3, Mend::Crc, kIhdr},
    Damage{"huge", &kStoredRgb, kIhdr + 8, 0x7F, Mend::Crc, kIhdr},
    Damage{"taller_than_its_data", &kStoredRgb, kIhdr + 15, 5 ^ 6, Mend::Crc, kIhdr},
    Damage{"stored_length", &kStoredRgb, kDeflate + 1, 0xFF, Mend::Crc, kIdat},
    // The first row's filter type, after the stored block's header.
    Damage{"unknown_filter", &kStoredRgb, kDeflate + 5, 7, Mend::AdlerAndCrc, kIdat},
    // Block type 1 made 3.
    Damage{"bad_block_type", &kFixedRgba, kDeflate, 0x04, Mend::Crc, kIdat}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(PngCut, WithoutItsEndIsRefused) {
  std::vector<unsigned char> png = kStoredRgb;
  png.resize(png.size() - 12);  // no IEND
  EXPECT_THROW(Decode(png), PngError);
}

// The face drawn at twice its size, as the program carries it, against its
// pixels as ImageMagick reads them (8-bit RGB, row by row from the top); cut
// short anywhere (from nothing on), it is refused, and nothing is read beyond
// its end.
TEST(PngFace, ReadsTheFaceAndRefusesItCutShort) {
  const std::vector<unsigned char> png = ReadFile(NIMBREL_FACE2X_PNG);
  const std::vector<unsigned char> rgb = ReadFile(NIMBREL_FACE2X_RGB);
  const PngImage image = Decode(png);
  ASSERT_EQ(image.width, 1008);
  ASSERT_EQ(image.height, 836);
  ASSERT_EQ(rgb.size(), 3 * image.pixels.size());
  std::size_t differing = 0, first = 0;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const std::uint32_t expected =
        (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
    if (image.pixels[i] != expected && differing++ == 0) first = i;
  }
  EXPECT_EQ(differing, 0u) << "first at " << first % 1008 << "," << first / 1008;
  for (std::size_t length = 0; length < png.size(); length += 4099) {
    EXPECT_THROW(Decode(std::span(png).first(length)), PngError) << "cut at " << length;
  }
}

}  // namespace
}  // namespace nimbrel::win32
