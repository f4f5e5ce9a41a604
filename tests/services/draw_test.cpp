/*
 * Checks the drawing routines by the pixels they leave behind. The tests draw into their own
 * Framebuffer, then read single pixels, count the pixels of one colour, or measure the box a
 * colour covers. The counts rely on a new framebuffer holding colour 0 everywhere, so another
 * colour found there was put there by the test. Outlines are drawn before the fills they have to
 * stop, and sprites are grabbed before they are put back.
 */
#include "services/draw.hpp"

#include <gtest/gtest.h>

#include "support/screen_reader.hpp"

namespace tavek {
namespace {

using testing::Bounds;
using testing::colour_bounds;
using testing::count_colour;
using testing::region_matches;

TEST(DrawLine, IncludesBothEndPointsInEitherDirection) {
  const struct {
    int x1, y1, x2, y2;
  } cases[] = {{10, 10, 20, 10}, {20, 10, 15, 5}, {20, 10, 15, 15}, {5, 50, 5, 40}, {0, 0, 7, 3}};
  for (const auto& c : cases) {
    Framebuffer fb;
    draw_line(fb, c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(fb.at(c.x1, c.y1), 9);
    EXPECT_EQ(fb.at(c.x2, c.y2), 9);
    // For (0, 0) to (7, 3) the longer distance is 7, so 8 pixels are expected. Doubling a pixel
    // where the line changes row would raise the count.
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(count_colour(fb, 9), steps + 1) << "one pixel per step along the major axis";
  }
}

TEST(DrawLine, IsClippedAtTheScreenEdges) {
  Framebuffer fb;
  draw_line(fb, 160, 57, 320, 57, 4);
  // Columns 160 to 319 make 160 pixels. The end at 320 is one past the last column and must be
  // dropped, not wrapped onto the next row.
  EXPECT_EQ(count_colour(fb, 4), 160);
  const Bounds b = colour_bounds(fb, 4);
  EXPECT_EQ(b.x1, 160);
  EXPECT_EQ(b.x2, 319);

  Framebuffer corner;
  draw_line(corner, -50, -50, 400, 400, 1);
  EXPECT_EQ(corner.at(0, 0), 1);
  EXPECT_EQ(corner.at(199, 199), 1);
  // The diagonal passes through (0, 0) and leaves the screen after (199, 199), since the 200 rows
  // run out before the columns do.
  EXPECT_EQ(count_colour(corner, 1), 200);
}

TEST(DrawBox, OutlinesAndFillsWithCornersInAnyOrder) {
  Framebuffer outline;
  // The corners come bottom right first. The box covers x 0 to 3 and y 0 to 4, so the fifth column
  // and sixth row of the picture stay empty.
  draw_box(outline, 3, 4, 0, 0, 2);
  EXPECT_TRUE(
      region_matches(outline, 0, 0, {"2222.", "2..2.", "2..2.", "2..2.", "2222.", "....."}));

  Framebuffer filled;
  fill_box(filled, 3, 0, 1, 2, 5);
  EXPECT_TRUE(region_matches(filled, 0, 0, {".555.", ".555.", ".555.", "....."}));

  Framebuffer clipped;
  fill_box(clipped, -10, 195, 330, 400, 7);
  // Of the box only rows 195 to 199 are on the screen, at full width.
  EXPECT_EQ(count_colour(clipped, 7), 320 * 5);
}

TEST(DrawCircle, SizesFollowTheRadiusAndAspect) {
  // A size is twice the rounded radius plus one for the centre pixel: 20 gives 41 wide, and 17
  // gives 35 high. With aspect 2.0 the width shrinks instead: 10 / 2 = 5 gives 11.
  const struct {
    double radius;
    double aspect;
    int width, height;
  } cases[] = {
      {20, kDefaultAspect, 41, 35},  // 20 * 213 / 256 = 16.6, so 17
      {2, kDefaultAspect, 5, 5},     // 1.66 rounds to 2
      {12, kDefaultAspect, 25, 21},
      {18, 10.0 / 17.0, 37, 23},  // 10.6 rounds to 11
      {17, 11.0 / 17.0, 35, 23},  // 11
      {10, 2.0, 11, 21},          // above 1: the radius is vertical
      {10, 1.0, 21, 21},
      {9.6, kDefaultAspect, 21, 17},  // the radius rounds to 10
  };
  for (const auto& c : cases) {
    Framebuffer fb;
    ASSERT_TRUE(draw_circle(fb, 100, 100, c.radius, 3, c.aspect));
    const Bounds b = colour_bounds(fb, 3);
    EXPECT_EQ(b.width(), c.width) << "radius " << c.radius << " aspect " << c.aspect;
    EXPECT_EQ(b.height(), c.height) << "radius " << c.radius << " aspect " << c.aspect;
    // Equal reach on both sides of 100 makes the edges add up to 200, as 80 + 120 does for radius
    // 20.
    EXPECT_EQ(b.x1 + b.x2, 200) << "centred";
    EXPECT_EQ(b.y1 + b.y2, 200) << "centred";
  }
}

TEST(DrawCircle, OutlineIsClosedAndOneRadiusZeroIsAPoint) {
  Framebuffer fb;
  // A radius of 0.4 rounds to 0 and still succeeds, unlike the negative radius below.
  ASSERT_TRUE(draw_circle(fb, 50, 50, 0.4, 6));
  EXPECT_EQ(count_colour(fb, 6), 1);
  EXPECT_EQ(fb.at(50, 50), 6);

  // A closed outline: a fill from the centre stays inside it.
  Framebuffer ring;
  draw_circle(ring, 100, 100, 30, 1);
  flood_fill(ring, 100, 100, 1, 1);
  EXPECT_EQ(ring.at(0, 0), 0);
  EXPECT_EQ(ring.at(100, 100), 1);

  Framebuffer clipped;
  EXPECT_TRUE(draw_circle(clipped, 0, 0, 10, 4));
  EXPECT_EQ(clipped.at(10, 0), 4);

  Framebuffer untouched;
  EXPECT_FALSE(draw_circle(untouched, 10, 10, -1, 4));
  EXPECT_EQ(count_colour(untouched, 0), kScreenBytes);
}

TEST(FloodFill, FillsUpToTheBorderColour) {
  // A shape outlined in the fill colour, as every fill of the game is.
  Framebuffer fb;
  draw_box(fb, 10, 10, 20, 15, 6);
  fb.plot(12, 12, 3);  // a pixel of another colour inside is filled over
  flood_fill(fb, 15, 12, 6, 6);
  // The outline counts too: x 10 to 20 is 11 columns and y 10 to 15 is 6 rows.
  EXPECT_EQ(count_colour(fb, 6), 11 * 6);
  EXPECT_EQ(fb.at(9, 12), 0);
  EXPECT_EQ(fb.at(21, 12), 0);

  // Filling black over a drawing on black takes the drawing away, and only
  // the connected part of it.
  Framebuffer erase;
  fill_box(erase, 10, 10, 20, 20, 5);
  draw_line(erase, 15, 10, 15, 40, 3);
  draw_line(erase, 100, 0, 100, 50, 5);
  flood_fill(erase, 12, 12, 0, 0);
  // The line in colour 3 crosses the box and hangs out below it, so it is joined to the start
  // point and goes too. The line at x 100 touches neither and keeps its 51 pixels.
  EXPECT_EQ(count_colour(erase, 3), 0);
  EXPECT_EQ(count_colour(erase, 5), 51);
}

TEST(FloodFill, StartOnTheBorderOrOffTheScreenChangesNothing) {
  Framebuffer fb;
  draw_box(fb, 10, 10, 20, 20, 6);
  const Pixels before = fb.pixels();
  // This point lies on the box's left side; the next two are one step past the left and bottom
  // screen edges.
  flood_fill(fb, 10, 15, 6, 6);
  flood_fill(fb, -1, 15, 6, 6);
  flood_fill(fb, 15, 200, 6, 6);
  EXPECT_EQ(fb.pixels(), before);
}

TEST(FloodFill, FillsAWholeSpiralAndTheWholeScreen) {
  // Rings one pixel wide, each opening into the next through a gap on
  // alternate sides: the fill has to wind all the way in, seeding as it
  // goes, far more than a small fixed stack would hold.
  Framebuffer fb;
  // k runs from 0 to 48. The last ring spans rows 96 to 103, so row 100 crosses the side walls of
  // every ring and can hold all the gaps.
  for (int k = 0; 4 * k < 200 - 4; ++k) {
    const int x1 = 2 * k, y1 = 2 * k, x2 = 319 - 2 * k, y2 = 199 - 2 * k;
    draw_box(fb, x1, y1, x2, y2, 2);
    if (k > 0) fb.plot(k % 2 ? x1 : x2, 100, 0);
  }
  const int walls = count_colour(fb, 2);
  flood_fill(fb, 1, 1, 7, 2);
  EXPECT_EQ(count_colour(fb, 7) + walls, kScreenBytes);
  EXPECT_EQ(fb.at(160, 100), 7);

  Framebuffer empty;
  // With no border drawn, the screen edges alone must stop the fill.
  flood_fill(empty, 160, 100, 9, 9);
  EXPECT_EQ(count_colour(empty, 9), kScreenBytes);
}

TEST(FloodFill, AFillColourOtherThanTheBorderStillEnds) {
  Framebuffer fb;
  draw_box(fb, 0, 0, 30, 30, 4);
  // Pixels already filled with 9 do not count as border 4, so the fill has to recognise its own
  // colour or it would revisit them for ever. Inside the walls lie x and y 1 to 29.
  flood_fill(fb, 5, 5, 9, 4);
  EXPECT_EQ(count_colour(fb, 9), 29 * 29);
}

TEST(Sprite, GrabRecordsSizeAndPutCombines) {
  Framebuffer fb;
  draw_line(fb, 10, 10, 20, 10, 9);
  Sprite sprite;
  ASSERT_TRUE(grab_sprite(fb, 10, 5, 20, 15, sprite));
  EXPECT_EQ(sprite.width, 11);
  EXPECT_EQ(sprite.height, 11);

  fill_box(fb, 0, 100, 319, 199, 0x0F);
  const Pixels before = fb.pixels();
  ASSERT_TRUE(put_sprite(fb, 300, 180, sprite, PixelAction::Xor));
  // The line on screen row 10 was grabbed from y 5, so it is sprite row 5 and lands on 180 + 5.
  EXPECT_EQ(fb.at(300, 185), 0x0F ^ 9);
  ASSERT_TRUE(put_sprite(fb, 300, 180, sprite, PixelAction::Xor));
  EXPECT_EQ(fb.pixels(), before) << "XOR twice restores the screen";

  ASSERT_TRUE(put_sprite(fb, 0, 100, sprite, PixelAction::And));
  EXPECT_EQ(fb.at(0, 105), 0x0F & 9);
  // Sprite pixels of colour 0 clear the background under And, and Copy below overwrites it with
  // them as well.
  EXPECT_EQ(fb.at(0, 100), 0);
  ASSERT_TRUE(put_sprite(fb, 0, 120, sprite, PixelAction::Copy));
  EXPECT_EQ(fb.at(5, 120), 0);
  EXPECT_EQ(fb.at(5, 125), 9);
}

TEST(Sprite, MustLieWhollyOnTheScreen) {
  Framebuffer fb;
  Sprite sprite;
  ASSERT_TRUE(grab_sprite(fb, 0, 0, 10, 10, sprite));
  // The sprite is 11 pixels each way, so 309 + 10 = 319 and 189 + 10 = 199 just fit. One step
  // further is refused, not clipped as lines and boxes are.
  EXPECT_TRUE(put_sprite(fb, 309, 189, sprite, PixelAction::Xor));
  EXPECT_FALSE(put_sprite(fb, 310, 189, sprite, PixelAction::Xor));
  EXPECT_FALSE(put_sprite(fb, 0, 190, sprite, PixelAction::Copy));
  EXPECT_FALSE(put_sprite(fb, -1, 0, sprite, PixelAction::Copy));
  EXPECT_FALSE(grab_sprite(fb, 315, 0, 320, 5, sprite));
}

}  // namespace
}  // namespace tavek
