// Where the face paints what, checked by sampling its pixels.
#include "tests/picture/face_fixture.h"

#include "face/layout.h"

namespace picture_test {
namespace {

using nimbrel::face::Box;
using nimbrel::face::kStoredOrder;
using nimbrel::face::StoredIndex;

TEST_F(FaceTest, IsTheWholeWindowPicture) {
  // One column wider than the window's client area, which shows none of its
  // own grey.
  EXPECT_EQ(face->width(), nimbrel::face::kFaceWidth + 1);
  EXPECT_EQ(face->height(), nimbrel::face::kFaceHeight);
}

TEST_F(FaceTest, GroundShadesFromYellowAtTheTopToOrangeAtTheBottom) {
  // The strip right of the body and the bottom edge show only ground.
  for (int y = 0; y < face->height(); ++y)
    for (int x = 460; x < face->width(); ++x) ASSERT_TRUE(isGround(at(x, y))) << x << "," << y << " " << at(x, y);
  for (int y = 406; y < face->height(); ++y)
    for (int x = 0; x < face->width(); ++x) ASSERT_TRUE(isGround(at(x, y))) << x << "," << y << " " << at(x, y);

  const auto meanGreen = [&](int y) {
    int sum = 0;
    for (int x = 460; x < face->width(); ++x) sum += at(x, y).g;
    return sum / (face->width() - 460);
  };
  EXPECT_GE(meanGreen(1), 235) << "yellow at the top";
  EXPECT_LE(meanGreen(face->height() - 2), 150) << "orange at the bottom";
}

TEST_F(FaceTest, GroundCarriesLighterSwirls) {
  // Lighter than the plain gradient: more blue than the ground's own
  // shading ever has, here and there across the strip.
  int lighter = 0;
  for (int y = 0; y < face->height(); ++y)
    for (int x = 460; x < face->width(); ++x) lighter += at(x, y).b >= 40 ? 1 : 0;
  EXPECT_GE(lighter, 300);
}

// Walks from (x, y) by (dx, dy) and gives the moving coordinate of the first
// pixel where `hit` holds, or -1 past the edge.
template <typename Pred>
int firstWhere(const Bmp24 &face, int x, int y, int dx, int dy, Pred hit) {
  for (; x >= 0 && y >= 0 && x < face.width() && y < face.height(); x += dx, y += dy)
    if (hit(face.at(x, y))) return dx != 0 ? x : y;
  return -1;
}

template <typename Pred>
int scanRow(const Bmp24 &face, int y, int fromX, int step, Pred hit) {
  return firstWhere(face, fromX, y, step, 0, hit);
}

template <typename Pred>
int scanColumn(const Bmp24 &face, int x, int fromY, int step, Pred hit) {
  return firstWhere(face, x, fromY, 0, step, hit);
}

const auto notGround = [](Rgb c) { return !isGround(c); };
const auto pink = [](Rgb c) { return near(c, kBodyPink, 30); };

TEST_F(FaceTest, BodyFillsItsBoundsWithItsRimAlongRightAndBottom) {
  // The outline ripples, so each edge is checked at several places: the
  // body begins within a few pixels of its bound and never beyond it.
  for (int y : {60, 230, 300, 360}) {
    SCOPED_TRACE("row " + std::to_string(y));
    const int left = scanRow(*face, y, 94, 1, notGround);
    EXPECT_GE(left, 98);
    EXPECT_LE(left, 104);
    const int right = scanRow(*face, y, face->width() - 1, -1, notGround);
    EXPECT_GE(right, 451) << "the rim shows right of the pink";
    EXPECT_LE(right, 457);
    const int rightPink = scanRow(*face, y, face->width() - 1, -1, pink);
    EXPECT_GE(rightPink, 440);
    EXPECT_LE(rightPink, 450);
    for (int x = rightPink + 5; x < right - 1; ++x) EXPECT_LE(at(x, y).g, 60) << "rim is dark at " << x;
  }
  for (int x : {130, 200, 300, 420}) {
    SCOPED_TRACE("column " + std::to_string(x));
    const int bottom = scanColumn(*face, x, face->height() - 1, -1, notGround);
    EXPECT_GE(bottom, 399);
    EXPECT_LE(bottom, 405);
    const int bottomPink = scanColumn(*face, x, face->height() - 1, -1, pink);
    EXPECT_GE(bottomPink, 388);
    EXPECT_LE(bottomPink, 397);
  }
  // The top reaches y 18 at the lobes at either end.
  for (int x : {140, 420}) {
    const int top = scanColumn(*face, x, 0, 1, notGround);
    EXPECT_GE(top, 17) << "column " << x;
    EXPECT_LE(top, 23) << "column " << x;
  }
  // Plain pink where nothing is painted on the body.
  for (auto [x, y] :
       {std::pair{118, 200}, {118, 380}, {276, 168}, {220, 385}, {432, 200}, {432, 380}, {200, 40}, {340, 45}})
    EXPECT_TRUE(near(at(x, y), kBodyPink, 6)) << x << "," << y << " " << at(x, y);
}

TEST_F(FaceTest, ExitAreaIsPlainBodyPink) {
  // The Exit word is a label drawn by the window: the picture must not
  // letter it, or the two would show doubled. Its label and its hotspot.
  for (const Box &area : {kStoredOrder[StoredIndex("Label4")].bounds, kStoredOrder[StoredIndex("Image19")].bounds})
    for (int y = area.y; y < area.Bottom(); ++y)
      for (int x = area.x; x < area.Right(); ++x)
        ASSERT_TRUE(near(at(x, y), kBodyPink, 6)) << x << "," << y << " " << at(x, y);
}

TEST_F(FaceTest, DisplayWindowIsTurquoiseWithinItsCurvedBounds) {
  struct Span {
    int y, left, right;
  };
  // Arched top and bottom, sides drawn slightly in at mid height.
  const Span spans[] = {{83, 131, 420}, {111, 142, 408}, {143, 131, 422}};
  for (const Span &s : spans) {
    SCOPED_TRACE("row " + std::to_string(s.y));
    const auto notTurquoise = [](Rgb c) { return !isTurquoiseFamily(c); };
    const int left = scanRow(*face, s.y, 276, -1, notTurquoise) + 1;
    const int right = scanRow(*face, s.y, 276, 1, notTurquoise) - 1;
    EXPECT_NEAR(left, s.left, 2);
    EXPECT_NEAR(right, s.right, 2);
  }
  const auto turquoise = [](Rgb c) { return isTurquoiseFamily(c); };
  EXPECT_NEAR(scanColumn(*face, 276, 0, 1, turquoise), 55, 2) << "top of the arch";
  EXPECT_NEAR(scanColumn(*face, 276, face->height() - 1, -1, turquoise), 156, 2) << "bottom of the arch";

  // The display label's whole rectangle lies on the glass...
  const Box display = kStoredOrder[StoredIndex("Label1")].bounds;
  for (int y = display.y; y < display.Bottom(); ++y)
    for (int x = display.x; x < display.Right(); ++x)
      ASSERT_TRUE(isTurquoiseFamily(at(x, y))) << x << "," << y << " " << at(x, y);
  // ...and behind its digits the glass is its plain colour, so they read.
  for (int y = 80; y <= 145; y += 5)
    for (int x = 160; x <= 395; x += 5)
      EXPECT_TRUE(near(at(x, y), kDisplayTurquoise, 8)) << x << "," << y << " " << at(x, y);
}

TEST_F(FaceTest, FigureStandsLeftOfTheBody) {
  // Under the figure's click area the picture shows mostly the figure, and
  // it stands from head (y 95) to feet (y 405).
  int painted = 0, total = 0;
  for (int y = 96; y <= 400; ++y)
    for (int x = 20; x <= 96; ++x, ++total) painted += isGround(at(x, y)) ? 0 : 1;
  EXPECT_GE(painted * 100 / total, 40);

  int top = face->height(), bottom = -1;
  for (int x = 20; x <= 96; ++x) {
    const int t = scanColumn(*face, x, 93, 1, notGround);
    const int b = scanColumn(*face, x, 410, -1, notGround);
    if (t >= 0) top = std::min(top, t);
    bottom = std::max(bottom, b);
  }
  EXPECT_NEAR(top, 95, 4);
  EXPECT_NEAR(bottom, 404, 2);
}

TEST_F(FaceTest, LogoAtTheTopLeftIsLetteredInYellowBlueAndLightBlue) {
  int blue = 0, lightBlue = 0, yellowInside = 0;
  for (int y = 12; y <= 90; ++y) {
    for (int x = 13; x <= 82; ++x) {
      const Rgb c = at(x, y);
      blue += (c.b >= 150 && c.r <= 60 && c.g <= 110) ? 1 : 0;
      lightBlue += (c.b >= 220 && c.g >= 170 && c.r >= 90 && c.r <= 200) ? 1 : 0;
    }
  }
  // Yellow lettering on the blue badge, away from the yellow ground.
  for (int y = 30; y <= 58; ++y)
    for (int x = 34; x <= 62; ++x) yellowInside += (at(x, y).r >= 230 && at(x, y).g >= 200 && at(x, y).b <= 80) ? 1 : 0;
  EXPECT_GE(blue, 400);
  EXPECT_GE(lightBlue, 100);
  EXPECT_GE(yellowInside, 150);
}

}  // namespace
}  // namespace picture_test
