#pragma once

#include "tests/picture/asset_paths.h"
#include "tests/picture/asset_reader.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace picture_test {

// The face, decoded once for all the region tests.
class FaceTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { face = std::make_unique<Bmp24>(readBytes(assetPaths().face)); }
  static void TearDownTestSuite() { face.reset(); }
  static Rgb at(int x, int y) { return face->at(x, y); }

  static inline std::unique_ptr<Bmp24> face;
};

inline int distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

inline bool near(Rgb pixel, Rgb want, int tolerance) { return distance(pixel, want) <= tolerance; }

// The ground's yellow-to-orange, swirls included: full red, little blue.
inline bool isGround(Rgb c) { return c.r >= 235 && c.g >= 100 && c.b <= c.g - 40; }

// The body's pink and everything painted over it that stays pink: its own
// outline and rim, the keys' shadows.
inline bool isPinkFamily(Rgb c) { return c.r >= c.g + 60 && c.b >= c.g + 30; }

// The display glass, its shading and glint included.
inline bool isTurquoiseFamily(Rgb c) { return c.g > 150 && c.b > 140 && c.g >= c.r + 40; }

constexpr Rgb kBodyPink{255, 88, 176};
constexpr Rgb kDisplayTurquoise{64, 209, 192};
constexpr Rgb kDigitBlue{27, 117, 253};
constexpr Rgb kOperatorOrange{255, 181, 36};
constexpr Rgb kEqualsGreen{98, 242, 49};

}  // namespace picture_test
