// The painted keys against the window's click rectangles laid over them.
#include "tests/picture/face_fixture.h"

#include "face/layout.h"

#include <algorithm>
#include <climits>

namespace picture_test {
namespace {

enum class LegendInk { WhiteWithDarkEdge, Blue };

// A hotspot of the window, found in its layout by its stored name (a name
// that is not there does not build), and the key that must be painted under
// it.
struct Hotspot {
  std::size_t stored;
  const char *name;
  Rgb colour;
  LegendInk legend;

  const nimbrel::face::Box &bounds() const { return nimbrel::face::kStoredOrder[stored].bounds; }
  int left() const { return bounds().x; }
  int top() const { return bounds().y; }
  int right() const { return bounds().Right() - 1; }
  int bottom() const { return bounds().Bottom() - 1; }
  int centreX() const { return left() + bounds().width / 2; }
  int centreY() const { return top() + bounds().height / 2; }
  friend std::ostream &operator<<(std::ostream &out, const Hotspot &h) { return out << h.name; }
};

constexpr auto W = LegendInk::WhiteWithDarkEdge;
using nimbrel::face::StoredIndex;

// The window's hotspots, placed where its layout places them.
constexpr Hotspot kHotspots[] = {
    {StoredIndex("Image2"), "clear", kOperatorOrange, LegendInk::Blue},
    {StoredIndex("Image4"), "nine", kDigitBlue, W},
    {StoredIndex("Image5"), "eight", kDigitBlue, W},
    {StoredIndex("Image6"), "seven", kDigitBlue, W},
    {StoredIndex("Image27"), "equals", kEqualsGreen, W},
    {StoredIndex("Image28"), "zero", kDigitBlue, W},
    {StoredIndex("Image29"), "subtract", kOperatorOrange, W},
    {StoredIndex("Image30"), "add", kOperatorOrange, W},
    {StoredIndex("Image31"), "three", kDigitBlue, W},
    {StoredIndex("Image32"), "two", kDigitBlue, W},
    {StoredIndex("Image33"), "one", kDigitBlue, W},
    {StoredIndex("Image34"), "divide", kOperatorOrange, W},
    {StoredIndex("Image35"), "multiply", kOperatorOrange, W},
    {StoredIndex("Image36"), "six", kDigitBlue, W},
    {StoredIndex("Image37"), "five", kDigitBlue, W},
    {StoredIndex("Image38"), "four", kDigitBlue, W},
};

class KeyUnderHotspot : public FaceTest, public testing::WithParamInterface<Hotspot> {};

TEST_P(KeyUnderHotspot, KeyOfItsColourFillsTheRectangle) {
  const Hotspot &h = GetParam();
  int keyPaint = 0, keyColour = 0, total = 0;
  for (int y = h.top(); y <= h.bottom(); ++y) {
    for (int x = h.left(); x <= h.right(); ++x, ++total) {
      keyPaint += isPinkFamily(at(x, y)) ? 0 : 1;
      keyColour += near(at(x, y), h.colour, 30) ? 1 : 0;
    }
  }
  // An oval covers about four fifths of the rectangle around it.
  EXPECT_GE(keyPaint * 100 / total, 72) << "key paint under the hotspot";
  EXPECT_GE(keyColour * 100 / total, 35) << "the key's own colour";

  // Either side of the legend, level with it, the key shows its colour.
  for (int dx : {-22, -21, 21, 22})
    EXPECT_TRUE(near(at(h.centreX() + dx, h.centreY()), h.colour, 30))
        << "beside the legend at dx " << dx << ": " << at(h.centreX() + dx, h.centreY());
}

TEST_P(KeyUnderHotspot, LegendSitsInTheMiddle) {
  const Hotspot &h = GetParam();
  int white = 0, dark = 0, blue = 0;
  for (int y = h.centreY() - 11; y <= h.centreY() + 11; ++y) {
    for (int x = h.centreX() - 16; x <= h.centreX() + 16; ++x) {
      const Rgb c = at(x, y);
      white += (c.r >= 240 && c.g >= 240 && c.b >= 240) ? 1 : 0;
      dark += (c.r + c.g + c.b <= 200) ? 1 : 0;
      blue += (c.b >= 170 && c.r <= 90) ? 1 : 0;
    }
  }
  if (h.legend == LegendInk::WhiteWithDarkEdge) {
    EXPECT_GE(white, 50) << "white legend";
    EXPECT_GE(dark, 40) << "its dark edge";
  } else {
    EXPECT_GE(blue, 80) << "blue legend";
    EXPECT_EQ(white, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Keypad, KeyUnderHotspot, testing::ValuesIn(kHotspots),
                         [](const testing::TestParamInfo<Hotspot> &info) { return std::string(info.param.name); });

// The middle of the gap between each pair of neighbouring rows (or
// columns) of hotspots, in one direction: `low` and `high` give a hotspot's
// extent, `group` its row (or column) from 0 to 3.
template <typename Low, typename High, typename Group>
std::vector<int> gapMiddles(Low low, High high, Group group) {
  std::vector<std::pair<int, int>> extent(4, {INT_MAX, INT_MIN});
  for (const Hotspot &h : kHotspots) {
    auto &[first, last] = extent.at(size_t(group(h)));
    first = std::min(first, low(h));
    last = std::max(last, high(h));
  }
  std::vector<int> middles;
  for (size_t g = 1; g < extent.size(); ++g) middles.push_back((extent[g - 1].second + extent[g].first) / 2);
  return middles;
}

TEST_F(FaceTest, NoKeyPaintBetweenTheHotspots) {
  // The middle lines of each gap between neighbouring keys show only the
  // body (its pink, shaded by the keys' shadows): no key's oval reaches
  // towards the next key's rectangle.
  const std::vector<int> betweenColumns =
      gapMiddles([](const Hotspot &h) { return h.left(); }, [](const Hotspot &h) { return h.right(); },
                 [](const Hotspot &h) { return (h.left() - 134) / 70; });
  const std::vector<int> betweenRows =
      gapMiddles([](const Hotspot &h) { return h.top(); }, [](const Hotspot &h) { return h.bottom(); },
                 [](const Hotspot &h) { return (h.top() - 170) / 50; });

  for (int middle : betweenColumns)
    for (int x = middle - 1; x <= middle + 1; ++x)
      for (int y = 172; y <= 372; ++y) ASSERT_TRUE(isPinkFamily(at(x, y))) << x << "," << y << " " << at(x, y);
  for (int middle : betweenRows)
    for (int y = middle - 1; y <= middle + 1; ++y)
      for (int x = 128; x <= 422; ++x) ASSERT_TRUE(isPinkFamily(at(x, y))) << x << "," << y << " " << at(x, y);
}

}  // namespace
}  // namespace picture_test
