/*
 * Holds the expected sizes and lengths of the stored clips in id order; the figures in a row
 * depend on one another, so a changed clip needs its whole row redone.
 */
#pragma once
// What each of the twenty stored clips must be, byte counts as stored.

#include <array>
#include <cstddef>
#include <ostream>

namespace nimbrel::clips {

struct ClipRow {
  int id;
  std::size_t resourceBytes;  // the whole stored file
  // Two less than resourceBytes for clips 9 and 13, equal to it for the others.
  std::size_t riffBytes;      // up to the end of the RIFF data
  int bitsPerSample;
  std::size_t dataBytes;
  // dataBytes over the bytes of a two-channel frame: 48852 / 4 = 12213 for clip 1, 14500 / 2 =
  // 7250 for the 8-bit clip 7.
  std::size_t frames;
  double seconds;
};

inline constexpr std::array<ClipRow, 20> kClipTable{{
    {1, 48'898, 48'898, 16, 48'852, 12'213, 1.108},  {2, 37'490, 37'490, 16, 37'444, 9'361, 0.849},
    {3, 38'166, 38'166, 16, 38'120, 9'530, 0.864},   {4, 37'270, 37'270, 16, 37'224, 9'306, 0.844},
    {5, 42'634, 42'634, 16, 42'588, 10'647, 0.966},  {6, 27'426, 27'426, 16, 27'380, 6'845, 0.621},
    {7, 14'546, 14'546, 8, 14'500, 7'250, 0.658},    {8, 19'798, 19'798, 8, 19'752, 9'876, 0.896},
    {9, 14'140, 14'138, 8, 14'092, 7'046, 0.639},    {10, 31'870, 31'870, 16, 31'824, 7'956, 0.722},
    {11, 44'230, 44'230, 16, 44'184, 11'046, 1.002}, {12, 68'838, 68'838, 16, 68'792, 17'198, 1.560},
    {13, 11'588, 11'586, 8, 11'540, 5'770, 0.523},   {14, 38'678, 38'678, 16, 38'632, 9'658, 0.876},
    {15, 44'594, 44'594, 16, 44'548, 11'137, 1.010}, {16, 379'974, 379'974, 16, 379'928, 94'982, 8.615},
    {17, 30'918, 30'918, 16, 30'872, 7'718, 0.700},  {18, 30'918, 30'918, 16, 30'872, 7'718, 0.700},
    {19, 30'918, 30'918, 16, 30'872, 7'718, 0.700},  {20, 30'918, 30'918, 16, 30'872, 7'718, 0.700},
}};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ClipRow's namespace.
inline void PrintTo(const ClipRow& row, std::ostream* os) { *os << "clip " << row.id; }

}  // namespace nimbrel::clips
