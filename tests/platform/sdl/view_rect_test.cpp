#include "platform/sdl/view_rect.hpp"

#include <gtest/gtest.h>

namespace tavek {

void PrintTo(const ViewRect& v, std::ostream* out) {
  *out << v.w << " x " << v.h << " at (" << v.x << "," << v.y << ")";
}

namespace {

TEST(ViewRect, LargestRectangleOfTheScreensShapeCentredWithBars) {
  struct Case {
    int w, h;
    PixelAspect aspect;
    ViewRect view;
  };
  const Case cases[] = {
      {960, 720, PixelAspect::Crt, {0, 0, 960, 720}},        // exactly 4:3
      {1920, 1080, PixelAspect::Crt, {240, 0, 1440, 1080}},  // bars left and right
      {1280, 1024, PixelAspect::Crt, {0, 32, 1280, 960}},    // bars above and below
      {2880, 1800, PixelAspect::Crt, {240, 0, 2400, 1800}},  // a HiDPI drawable
      {1001, 700, PixelAspect::Crt, {34, 0, 933, 700}},      // odd sizes round
      {640, 400, PixelAspect::Square, {0, 0, 640, 400}},     // exactly 16:10
      {1920, 1080, PixelAspect::Square, {96, 0, 1728, 1080}},
      {1280, 1024, PixelAspect::Square, {0, 112, 1280, 800}},
      {1, 1, PixelAspect::Crt, {0, 0, 1, 1}},
      {0, 720, PixelAspect::Crt, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view_rect(c.w, c.h, c.aspect), c.view) << c.w << " x " << c.h;
  }
}

TEST(ViewRect, PrescaleIsTheWholeFactorThatCoversTheView) {
  EXPECT_EQ(prescale_factor({0, 0, 320, 240}), 2);  // 240 rows need 2 x 200
  EXPECT_EQ(prescale_factor({0, 0, 960, 720}), 4);  // 3.6 rows each, so 4
  EXPECT_EQ(prescale_factor({0, 0, 1600, 1200}), 6);
  EXPECT_EQ(prescale_factor({0, 0, 1280, 800}), 4);  // square pixels at exactly 4 x
  EXPECT_EQ(prescale_factor({0, 0, 100, 75}), 1);
  EXPECT_EQ(prescale_factor({0, 0, 7680, 5760}), 8);  // no texture beyond 2560 x 1600
}

TEST(ViewRect, StartSizeFitsTheScreen) {
  int w = 0, h = 0;
  start_window_size(1728, 1036, PixelAspect::Crt, w, h);
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 720);
  start_window_size(1152, 691, PixelAspect::Crt, w, h);
  EXPECT_EQ(w, 920);
  EXPECT_EQ(h, 690);
  start_window_size(1728, 1036, PixelAspect::Square, w, h);
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 600);
  start_window_size(200, 100, PixelAspect::Crt, w, h);  // never below the screen itself
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);

  // A scale asks for each pixel that many pixels wide, as far as the display allows.
  start_window_size(1728, 1036, PixelAspect::Crt, w, h, 2);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  start_window_size(1728, 1036, PixelAspect::Square, w, h, 5);
  EXPECT_EQ(w, 1600);
  EXPECT_EQ(h, 1000);
  start_window_size(1728, 1036, PixelAspect::Crt, w, h, 5);  // 1600 x 1200 would not fit
  EXPECT_EQ(w, 1380);
  EXPECT_EQ(h, 1035);
}

}  // namespace
}  // namespace tavek
