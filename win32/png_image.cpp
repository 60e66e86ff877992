/*
 * Turns an 8-bit RGB or RGBA PNG held in memory into 0x00RRGGBB pixels, top row first, with an
 * inflater of its own. DecodePng walks the chunks, joins the IDAT data, has Inflate expand it,
 * then undoes the row filters and packs the pixels. Inflate hands one BitReader and one output
 * vector from block to block, because a block starts at whatever bit the last one ended on and may
 * copy from bytes that earlier blocks wrote. Malformed data found on the way is thrown as
 * PngError, so no partial image is returned.
 */
#include "win32/png_image.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

namespace nimbrel::win32 {

namespace {

// Deflate's blocks, read least significant bit first.
class BitReader {
 public:
  explicit BitReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  // The next `count` bits (at most 25) without taking them; past the end of
  // the data they read as zeros, which Take then refuses.
  unsigned Peek(int count) {
    // Whole bytes are added above the bits already held. With count at most 25, a byte is added
    // only while 24 or fewer bits are held, so it fits the 32-bit buffer.
    while (held_ < count && next_ < bytes_.size()) {
      buffer_ |= std::uint32_t{bytes_[next_++]} << held_;
      held_ += 8;
    }
    return buffer_ & ((1u << count) - 1);
  }

  void Skip(int count) {
    // Peek pads with zeros at the end of the data, so the last code can be looked up with fewer
    // than kFastBits bits left; the shortage counts only here, when more bits are taken than are
    // held.
    if (held_ < count) throw PngError("the compressed image data ends early");
    buffer_ >>= count;
    held_ -= count;
  }

  // Bits(0) gives 0 and takes nothing, which the length and distance codes without extra bits rely
  // on. From a first byte of 0x05, Bits(1) gives 1 and then Bits(2) gives 2.
  unsigned Bits(int count) {
    const unsigned value = Peek(count);
    Skip(count);
    return value;
  }

  // A stored block and the stream's end start on a byte: the bits left of
  // this one are dropped, and whole bytes held are given back.
  void SkipToByte() {
    // With 21 bits held, 5 are dropped and next_ steps back over the 2 whole bytes that remain.
    Skip(held_ % 8);
    next_ -= static_cast<std::size_t>(held_ / 8);
    buffer_ = 0;
    held_ = 0;
  }

  // Reads from next_ and ignores bits still in the buffer, so SkipToByte must come first. The span
  // points into the input and copies nothing.
  std::span<const unsigned char> Take(std::size_t count) {
    if (bytes_.size() - next_ < count) throw PngError("the compressed image data ends early");
    const std::span<const unsigned char> taken = bytes_.subspan(next_, count);
    next_ += count;
    return taken;
  }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t next_ = 0;
  std::uint32_t buffer_ = 0;
  int held_ = 0;
};

constexpr int kMaxCodeBits = 15;

// Independent of the 9 in the entries' packing, which is the width of a symbol (at most 287 here).
// No fixed code is longer than 9 bits, so fixed blocks decode from the table alone.
constexpr int kFastBits = 9;

// A canonical Huffman code: how many codes there are of each length, and the
// symbols in code order; and, for the codes of up to kFastBits bits, the
// symbol and length found at once from the next kFastBits bits as read
// (symbol | length << 9; 0 where a longer code starts).
struct Huffman {
  std::array<std::uint16_t, kMaxCodeBits + 1> count{};
  std::vector<std::uint16_t> symbol;
  std::array<std::uint16_t, 1u << kFastBits> fast{};
};

// Builds the code from each symbol's code length (0: no code). Returns how
// many codes are left unused: 0 for a complete code. An over-subscribed set
// of lengths is no code at all.
int Build(Huffman& code, std::span<const std::uint8_t> lengths) {
  code.count.fill(0);
  for (const std::uint8_t length : lengths) ++code.count[length];
  if (code.count[0] == lengths.size()) return 0;  // no codes: complete, but nothing decodes
  // Counts the codes still free at each length: each free one becomes two when a bit is added,
  // then this length's codes are taken off. The lengths {2, 1, 3, 3} leave 1, 1 and 0. The result
  // is in 15-bit codes: 30 codes of 5 bits leave 2, returned as 2048.
  int left = 1;
  for (int length = 1; length <= kMaxCodeBits; ++length) {
    left <<= 1;
    left -= code.count[length];
    if (left < 0) throw PngError("the compressed image data holds an impossible Huffman code");
  }
  std::array<std::uint16_t, kMaxCodeBits + 1> offset{};
  // Symbols are sorted by code length, and by value within a length, which is the canonical order.
  // For the lengths {2, 1, 3, 3} the symbol list becomes {1, 0, 2, 3}, with the codes 10, 0, 110
  // and 111 for symbols 0 to 3.
  for (int length = 1; length < kMaxCodeBits; ++length) offset[length + 1] = offset[length] + code.count[length];
  code.symbol.assign(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    if (lengths[s] != 0) code.symbol[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);
  }
  // Codes are sent from their first bit, which is read first: the table is
  // indexed by the code's bits reversed, every longer index it starts filled.
  code.fast.fill(0);
  unsigned first = 0;
  std::size_t index = 0;
  for (int length = 1; length <= kFastBits; ++length) {
    for (unsigned n = 0; n < code.count[length]; ++n, ++index) {
      unsigned value = first + n, reversed = 0;
      for (int bit = 0; bit < length; ++bit, value >>= 1) reversed = (reversed << 1) | (value & 1);
      // An entry for a real code is never 0, since its length is at least 1; that leaves 0 free to
      // mean a longer or unused code. In the example above, symbol 2 has the code 110, reversed
      // 011, so its entry 2 | 3 << 9 fills the slots 3, 11, 19 and on in steps of 8.
      const auto entry = static_cast<std::uint16_t>(code.symbol[index] | (length << 9));
      for (unsigned fill = reversed; fill < (1u << kFastBits); fill += 1u << length) code.fast[fill] = entry;
    }
    first = (first + code.count[length]) << 1;
  }
  return left;
}

// Returns the next symbol and takes just its code's bits from the reader. Codes longer than
// kFastBits, and bit patterns that are no code, go on to the loop below.
int Decode(BitReader& in, const Huffman& code) {
  if (const std::uint16_t entry = code.fast[in.Peek(kFastBits)]; entry != 0) {
    in.Skip(entry >> 9);
    return entry & 0x1FF;
  }
  // The lookup only peeked, so the loop starts again from the code's first bit. `first` is the
  // lowest code of the current length and `index` the number of symbols with shorter codes; a
  // value less than `count` above `first` is a code of this length.
  int bits = 0, first = 0, index = 0;
  for (int length = 1; length <= kMaxCodeBits; ++length) {
    bits |= static_cast<int>(in.Bits(1));
    const int count = code.count[length];
    if (bits - count < first) return code.symbol[static_cast<std::size_t>(index + (bits - first))];
    index += count;
    first += count;
    first <<= 1;
    bits <<= 1;
  }
  throw PngError("the compressed image data holds a code that means nothing");
}

// Indexed by symbol - 257: symbol 265 is index 8, base 11 with one extra bit, so a length of 11 or
// 12.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                         33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Decodes one block's symbols into `out` until the end-of-block symbol 256. A match is read in a
// fixed order: length code, its extra bits, distance code, its extra bits.
void InflateCodes(BitReader& in, std::vector<unsigned char>& out, const Huffman& lengths, const Huffman& distances) {
  for (;;) {
    int symbol = Decode(in, lengths);
    if (symbol < 256) {
      out.push_back(static_cast<unsigned char>(symbol));
      continue;
    }
    if (symbol == 256) return;
    symbol -= 257;
    // The fixed code also has codes for symbols 286 and 287, which stand for no length and would
    // index past the tables.
    if (symbol >= static_cast<int>(kLengthBase.size())) throw PngError("the compressed image data has a bad length");
    const std::size_t length = kLengthBase[symbol] + in.Bits(kLengthExtra[symbol]);
    const int d = Decode(in, distances);
    if (d >= static_cast<int>(kDistanceBase.size())) throw PngError("the compressed image data has a bad distance");
    const std::size_t distance = kDistanceBase[d] + in.Bits(kDistanceExtra[d]);
    // `out` holds the output of all blocks so far, so a distance may reach into an earlier block,
    // but not before the first byte.
    if (distance > out.size()) throw PngError("the compressed image data reaches back before its start");
    // The copy may overlap what it writes: byte by byte.
    const std::size_t from = out.size() - distance;
    // Distance 1 with length 5 repeats the last byte five times, each copy reading the one before.
    // Indexing rather than keeping a pointer matters, as push_back may move the storage.
    for (std::size_t i = 0; i < length; ++i) out.push_back(out[from + i]);
  }
}

void InflateFixed(BitReader& in, std::vector<unsigned char>& out) {
  // Built once, on the first fixed block, and shared by later ones.
  static const std::array<Huffman, 2> fixed = [] {
    std::array<std::uint8_t, 288> lengths{};
    for (std::size_t s = 0; s < lengths.size(); ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    std::array<std::uint8_t, 30> distances{};
    distances.fill(5);
    std::array<Huffman, 2> codes;
    Build(codes[0], lengths);
    // Build's result is ignored on purpose: 30 of the 32 five-bit codes are used, so this code is
    // incomplete, and Decode throws on the other two.
    Build(codes[1], distances);
    return codes;
  }();
  InflateCodes(in, out, fixed[0], fixed[1]);
}

void InflateDynamic(BitReader& in, std::vector<unsigned char>& out) {
  const unsigned lengthCount = in.Bits(5) + 257;
  const unsigned distanceCount = in.Bits(5) + 1;
  const unsigned codeCount = in.Bits(4) + 4;
  // Five bits can give up to 288 and 32, more than the symbols that have a meaning. The code count
  // cannot pass 19, the size of kOrder.
  if (lengthCount > 286 || distanceCount > 30) throw PngError("the compressed image data has too many codes");

  // The code lengths are themselves Huffman-coded, their code's lengths sent
  // in this order.
  constexpr std::array<std::uint8_t, 19> kOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  std::array<std::uint8_t, 19> codeLengths{};
  for (unsigned i = 0; i < codeCount; ++i) codeLengths[kOrder[i]] = static_cast<std::uint8_t>(in.Bits(3));
  Huffman lengthCode;
  if (Build(lengthCode, codeLengths) != 0) throw PngError("the compressed image data has an incomplete code");

  // Both codes' lengths form one list, because a repeat may run from the end of the literal
  // lengths into the distance lengths.
  std::vector<std::uint8_t> lengths(lengthCount + distanceCount, 0);
  for (std::size_t index = 0; index < lengths.size();) {
    const int symbol = Decode(in, lengthCode);
    if (symbol < 16) {
      lengths[index++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    // Symbol 16 repeats the previous length 3 to 6 times; 17 and 18 write runs of zeros, 3 to 10
    // and 11 to 138 long.
    std::uint8_t repeated = 0;
    unsigned times = 0;
    if (symbol == 16) {
      if (index == 0) throw PngError("the compressed image data repeats a length before the first");
      repeated = lengths[index - 1];
      times = 3 + in.Bits(2);
    } else if (symbol == 17) {
      times = 3 + in.Bits(3);
    } else {
      times = 11 + in.Bits(7);
    }
    if (index + times > lengths.size()) throw PngError("the compressed image data has too many code lengths");
    for (unsigned i = 0; i < times; ++i) lengths[index++] = repeated;
  }
  // Without a code for symbol 256 the block could not end. The index is in range, as there are at
  // least 257 literal lengths.
  if (lengths[256] == 0) throw PngError("the compressed image data has no end-of-block code");

  const std::span<const std::uint8_t> all(lengths);
  Huffman literals, distances;
  // An incomplete code is allowed only when it is a single code.
  const int literalsLeft = Build(literals, all.first(lengthCount));
  if (literalsLeft != 0 && lengthCount - literals.count[0] != 1) {
    throw PngError("the compressed image data has an incomplete code");
  }
  // A block of literals alone may have no distance codes at all: Build returns 0 for it, and
  // Decode throws if a match asks for a distance after all.
  const int distancesLeft = Build(distances, all.subspan(lengthCount));
  if (distancesLeft != 0 && distanceCount - distances.count[0] != 1) {
    throw PngError("the compressed image data has an incomplete code");
  }
  InflateCodes(in, out, literals, distances);
}

void InflateStored(BitReader& in, std::vector<unsigned char>& out) {
  // The length starts on the next byte boundary, and Take needs the bit buffer emptied.
  in.SkipToByte();
  const std::span<const unsigned char> header = in.Take(4);
  const unsigned length = header[0] | (header[1] << 8);
  const unsigned complement = header[2] | (header[3] << 8);
  // The second field is the first with its 16 bits inverted: length 5 goes with 0xFFFA. A length
  // of 0 is valid and adds nothing.
  if (length != (~complement & 0xFFFFu)) throw PngError("the compressed image data has a damaged stored block");
  const std::span<const unsigned char> stored = in.Take(length);
  out.insert(out.end(), stored.begin(), stored.end());
}

// Reads the first four bytes and ignores the rest; callers make sure that four are there.
std::uint32_t BigEndian32(std::span<const unsigned char> bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

std::uint32_t Adler32(std::span<const unsigned char> bytes) {
  // The sums stay within 32 bits for 5552 bytes between reductions.
  constexpr std::size_t kRun = 5552;
  // `b` adds up the successive values of `a`, so the sum depends on the order of the bytes as well
  // as their values. Both are below 65521 after each run and fit in 16 bits each; empty data gives
  // 1.
  std::uint32_t a = 1, b = 0;
  for (std::size_t start = 0; start < bytes.size(); start += kRun) {
    for (const unsigned char byte : bytes.subspan(start, std::min(kRun, bytes.size() - start))) {
      a += byte;
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return (b << 16) | a;
}

std::uint32_t Crc32(std::span<const unsigned char> bytes) {
  // Each entry is the effect of one byte's eight shifts, worked out once, so that the loop below
  // takes a whole byte per step.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Picks the neighbour nearest to left + above - aboveLeft. Ties go to left, then above, and the
// encoder's order must be matched or the pixels drift. For 10, 20 and 15 the estimate is 15, so
// aboveLeft is chosen.
int Paeth(int left, int above, int aboveLeft) {
  const int estimate = left + above - aboveLeft;
  const int toLeft = std::abs(estimate - left);
  const int toAbove = std::abs(estimate - above);
  const int toAboveLeft = std::abs(estimate - aboveLeft);
  if (toLeft <= toAbove && toLeft <= toAboveLeft) return left;
  return toAbove <= toAboveLeft ? above : aboveLeft;
}

// Undoes each row's filter in place; `rows` holds each row after its filter
// type byte. The first row's row above is zeros.
void Unfilter(std::vector<unsigned char>& rows, std::size_t stride, int height, int channels) {
  const std::size_t pitch = stride + 1;
  const std::size_t bpp = static_cast<std::size_t>(channels);
  const std::vector<unsigned char> zeros(stride, 0);
  // Rows go top to bottom and bytes left to right, because each filter refers to neighbours
  // already restored. Sums wrap at 256 through the cast to unsigned char.
  for (int y = 0; y < height; ++y) {
    unsigned char* row = rows.data() + static_cast<std::size_t>(y) * pitch;
    unsigned char* line = row + 1;
    const unsigned char* above = y > 0 ? line - pitch : zeros.data();
    switch (row[0]) {
      case 0:
        break;
      case 1:
        for (std::size_t i = bpp; i < stride; ++i) line[i] = static_cast<unsigned char>(line[i] + line[i - bpp]);
        break;
      case 2:
        for (std::size_t i = 0; i < stride; ++i) line[i] = static_cast<unsigned char>(line[i] + above[i]);
        break;
      case 3:
        // The first pixel has no left neighbour, which counts as 0. For the others the sum is made
        // in int, so it is halved before anything wraps.
        for (std::size_t i = 0; i < bpp; ++i) line[i] = static_cast<unsigned char>(line[i] + above[i] / 2);
        for (std::size_t i = bpp; i < stride; ++i) {
          line[i] = static_cast<unsigned char>(line[i] + (line[i - bpp] + above[i]) / 2);
        }
        break;
      case 4:
        // With left and aboveLeft both 0, Paeth gives above, so the first pixel adds it directly.
        for (std::size_t i = 0; i < bpp; ++i) line[i] = static_cast<unsigned char>(line[i] + above[i]);
        for (std::size_t i = bpp; i < stride; ++i) {
          line[i] = static_cast<unsigned char>(line[i] + Paeth(line[i - bpp], above[i], above[i - bpp]));
        }
        break;
      default:
        throw PngError("row " + std::to_string(y) + " has an unknown filter type " + std::to_string(row[0]));
    }
  }
}

// Larger than any face; it keeps a damaged header from asking for gigabytes.
constexpr std::uint32_t kMaxSide = 16384;

}  // namespace

// Expands a whole zlib stream: two header bytes, deflate blocks, then the Adler-32 of the output.
// `expectedSize` only reserves room; DecodePng compares the real size itself.
std::vector<unsigned char> Inflate(std::span<const unsigned char> zlibStream, std::size_t expectedSize) {
  if (zlibStream.size() < 6) throw PngError("the compressed image data is too short");
  const unsigned method = zlibStream[0], flags = zlibStream[1];
  // The low four bits 8 mean deflate, the high four at most 7 a window of up to 32K, and flag 0x20
  // a preset dictionary, which is not supported. The two bytes together must divide by 31: 0x78
  // 0x9C is 30876, or 31 * 996.
  if ((method & 0x0F) != 8 || (method >> 4) > 7 || (method * 256 + flags) % 31 != 0 || (flags & 0x20) != 0) {
    throw PngError("the image data is not a zlib stream of deflate data");
  }
  BitReader in(zlibStream.subspan(2));
  std::vector<unsigned char> out;
  out.reserve(expectedSize);
  bool last = false;
  while (!last) {
    last = in.Bits(1) == 1;
    switch (in.Bits(2)) {
      case 0:
        InflateStored(in, out);
        break;
      case 1:
        InflateFixed(in, out);
        break;
      case 2:
        InflateDynamic(in, out);
        break;
      default:
        throw PngError("the compressed image data has a block of unknown type");
    }
  }
  // The checksum starts at the next whole byte, and Decode may have read ahead into it, so those
  // bytes are given back first.
  in.SkipToByte();
  if (BigEndian32(in.Take(4)) != Adler32(out)) throw PngError("the image data's Adler-32 does not match: damaged");
  return out;
}

// Checks the container chunk by chunk up to IEND and then builds the pixels. `channels` stays 0
// until IHDR has been read, and so also serves as the sign that it was.
PngImage DecodePng(std::span<const unsigned char> bytes) {
  constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    throw PngError("not a PNG file (no PNG signature)");
  }
  PngImage image;
  int channels = 0;
  std::vector<unsigned char> compressed;
  bool ended = false;
  std::size_t at = kSignature.size();
  while (!ended) {
    // A chunk takes 12 bytes besides its data: length, type and CRC. `at` never passes the end, so
    // comparing with what remains cannot wrap, even for a huge length.
    if (bytes.size() - at < 12) throw PngError("the file ends inside a chunk, before IEND");
    const std::uint32_t length = BigEndian32(bytes.subspan(at, 4));
    if (length > bytes.size() - at - 12) throw PngError("the file ends inside a chunk, before IEND");
    const std::span<const unsigned char> typed = bytes.subspan(at + 4, 4 + length);
    const std::string_view type(reinterpret_cast<const char*>(typed.data()), 4);
    const std::span<const unsigned char> data = typed.subspan(4);
    // The CRC covers the type and the data, but not the length field.
    if (BigEndian32(bytes.subspan(at + 8 + length, 4)) != Crc32(typed)) {
      throw PngError("the chunk " + std::string(type) + " is damaged (its CRC does not match)");
    }
    at += 12 + length;
    if (type == "IHDR") {
      if (length != 13) throw PngError("the IHDR chunk has the wrong length");
      const std::uint32_t width = BigEndian32(data), height = BigEndian32(data.subspan(4));
      if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        throw PngError("the image is " + std::to_string(width) + " x " + std::to_string(height) + ": not read");
      }
      const unsigned depth = data[8], colour = data[9];
      // Colour type 2 is RGB and 6 is RGBA; the three zeros are the compression method, the filter
      // method and no interlacing.
      if (depth != 8 || (colour != 2 && colour != 6) || data[10] != 0 || data[11] != 0 || data[12] != 0) {
        throw PngError("only 8-bit RGB or RGBA images without interlacing are read");
      }
      image.width = static_cast<int>(width);
      image.height = static_cast<int>(height);
      channels = colour == 2 ? 3 : 4;
    } else if (type == "IDAT") {
      if (channels == 0) throw PngError("image data comes before the IHDR chunk");
      // One zlib stream may be cut between IDAT chunks at any byte, so the pieces are joined
      // before inflating.
      compressed.insert(compressed.end(), data.begin(), data.end());
    } else if (type == "IEND") {
      // A capital first letter marks a chunk that a reader must understand; others, such as tEXt,
      // are passed over.
      ended = true;
    } else if ((type[0] & 0x20) == 0) {
      throw PngError("the chunk " + std::string(type) + " is needed to read the image, and is not known here");
    }
  }
  if (channels == 0) throw PngError("the file has no IHDR chunk");

  const std::size_t stride = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(channels);
  // Each row has one filter type byte before its pixels: an RGB image of 3 x 2 has a stride of 9
  // and inflates to 20 bytes. Unfilter relies on the exact size checked next.
  std::vector<unsigned char> rows = Inflate(compressed, (stride + 1) * static_cast<std::size_t>(image.height));
  if (rows.size() != (stride + 1) * static_cast<std::size_t>(image.height)) {
    throw PngError("the image data holds " + std::to_string(rows.size()) + " bytes, not the " +
                   std::to_string((stride + 1) * static_cast<std::size_t>(image.height)) + " of its rows");
  }
  Unfilter(rows, stride, image.height, channels);

  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  std::size_t pixel = 0;
  for (int y = 0; y < image.height; ++y) {
    const unsigned char* line = rows.data() + static_cast<std::size_t>(y) * (stride + 1) + 1;
    for (int x = 0; x < image.width; ++x, line += channels) {
      // The alpha byte of an RGBA pixel is dropped, not blended; `line` still steps over it by
      // `channels`.
      image.pixels[pixel++] = (std::uint32_t{line[0]} << 16) | (std::uint32_t{line[1]} << 8) | line[2];
    }
  }
  return image;
}

}  // namespace nimbrel::win32
