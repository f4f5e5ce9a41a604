#include "art/pictures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "formats/picture_file.hpp"
#include "formats/regular_file.hpp"
#include "services/game_folder.hpp"
#include "services/palette.hpp"
#include "services/picture.hpp"

namespace tavek::art {
namespace {

// The brightest channel of a colour, 0 to 63.
int brightness(std::uint8_t colour) {
  const Rgb6 c = vga_default_palette()[colour];
  return std::max({c.r, c.g, c.b});
}

// Perceived lightness, 0 to 63.
double lightness(std::uint8_t colour) {
  const Rgb6 c = vga_default_palette()[colour];
  return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// The darkest band of the palette reaches 16; the captions and the phrase
// are written over this strip, so nothing in it may be brighter.
constexpr int kDarkest = 16;

const Picture& picture_named(std::string_view name) {
  for (const Picture& picture : all_pictures()) {
    if (picture.file_name == name) return picture;
  }
  throw std::runtime_error("no picture " + std::string(name));
}

class LevelPicture : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    name = "level" + std::to_string(GetParam()) + ".lev";
    fb = paint_picture(picture_named(name));
  }
  // Whether any pixel of the box holds one of the colours.
  bool any_of(int x1, int y1, int x2, int y2, std::initializer_list<int> colours) const {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (std::find(colours.begin(), colours.end(), fb.at(x, y)) != colours.end()) return true;
      }
    }
    return false;
  }
  std::string name;
  Framebuffer fb;
};

TEST(Pictures, TheBuildWritesEveryPictureTheGameLoads) {
  const GameFolder folder(TAVEK_GAME_DIR);
  // The game names some files in two letter cases; one file serves both.
  for (const char* name :
       {"Stars.VKD", "logo.vkd", "Back.vkd", "Back.VKD", "level1.lev", "level2.lev", "level3.lev",
        "level4.lev", "level5.lev", "level6.lev", "Level6.lev", "level7.lev", "level8.lev",
        "level9.lev", "Gameover.vkd", "blam.vkd", "Blam.vkd"}) {
    SCOPED_TRACE(name);
    const auto path = folder.find(name);
    ASSERT_TRUE(path.has_value());
    const auto bytes = read_file_bytes(*path);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(bytes->size(), 7u + 64000u);
    EXPECT_EQ((*bytes)[0], kPictureMarker);
    EXPECT_EQ((*bytes)[5] | ((*bytes)[6] << 8), 64000);
  }
}

TEST(Pictures, TheFilesInTheGameFolderHoldTheDrawingsAsTheyStand) {
  const GameFolder folder(TAVEK_GAME_DIR);
  for (const Picture& picture : all_pictures()) {
    SCOPED_TRACE(picture.file_name);
    const auto path = folder.find(picture.file_name);
    ASSERT_TRUE(path.has_value());
    const auto bytes = read_file_bytes(*path);
    ASSERT_TRUE(bytes.has_value());
    Framebuffer loaded;
    ASSERT_TRUE(load_picture_bytes(loaded, *bytes));
    EXPECT_TRUE(loaded.pixels() == paint_picture(picture).pixels());
  }
}

TEST(Pictures, EachIsAFullDrawingInManyColours) {
  for (const Picture& picture : all_pictures()) {
    SCOPED_TRACE(picture.file_name);
    const Framebuffer fb = paint_picture(picture);
    const std::set<int> colours(fb.pixels().begin(), fb.pixels().end());
    EXPECT_GE(colours.size(), 12u);
    EXPECT_TRUE(std::any_of(colours.begin(), colours.end(), [](int c) { return c >= 32; }));
  }
}

TEST_P(LevelPicture, LeavesTheCaptionStripDark) {
  for (int y = 168; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      ASSERT_LE(brightness(fb.at(x, y)), kDarkest) << name << " at " << x << "," << y;
    }
  }
}

TEST_P(LevelPicture, ShowsTheHeroAgainstALightPlainGround) {
  // The hero is drawn in colour 1 and his head is blacked in by fills that
  // stop at colour 0, so neither colour may stand where he does.
  EXPECT_FALSE(any_of(100, 85, 140, 165, {0, 1}));
  double total = 0;
  for (int y = 85; y <= 163; ++y) {
    for (int x = 100; x <= 140; ++x) {
      ASSERT_GE(lightness(fb.at(x, y)), 14) << name << " at " << x << "," << y;
      total += lightness(fb.at(x, y));
    }
  }
  EXPECT_GE(total / (41 * 79), 20);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelPicture, ::testing::Range(1, 10));

TEST(LevelPictures, LeaveRoomForWhatEachLevelDrawsOverThem) {
  const struct {
    int level;
    const char* what;
    int x1, y1, x2, y2;
    std::initializer_list<int> absent;
  } cases[] = {
      {2, "the tracer's row", 41, 108, 112, 108, {44, 15}},
      {5, "the tracer's row", 41, 108, 112, 108, {44, 15}},
      {7, "the tracer's row", 41, 108, 112, 108, {44}},
      {2, "the gun barrel", 1, 108, 37, 110, {42}},
      {5, "the gun barrel", 1, 108, 37, 110, {42}},
      {7, "the gun barrel", 1, 108, 37, 110, {42}},
      {3, "the weight and its rope", 88, 39, 152, 90, {22, 26}},
      {4, "the weight and its rope", 88, 39, 152, 90, {22, 26}},
      {4, "the bridge's crack", 67, 163, 201, 165, {44, 47}},
      {6, "the rising pole", 120, 111, 120, 159, {28}},
      {9, "the beam", 75, 130, 191, 130, {4, 12}},
      {9, "the blast", 190, 110, 210, 130, {42, 43}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + ": " + c.what);
    const Framebuffer fb = paint_picture(picture_named("level" + std::to_string(c.level) + ".lev"));
    for (int y = c.y1; y <= c.y2; ++y) {
      for (int x = c.x1; x <= c.x2; ++x) {
        ASSERT_EQ(std::count(c.absent.begin(), c.absent.end(), fb.at(x, y)), 0)
            << "colour " << int(fb.at(x, y)) << " at " << x << "," << y;
      }
    }
  }
}

// A sky of a few blended colours, with nothing drawn in it that the weight
// would cut in half.
TEST(LevelPictures, TheHangingWeightsHangInPlainSky) {
  for (const char* name : {"level3.lev", "level4.lev"}) {
    SCOPED_TRACE(name);
    const Framebuffer fb = paint_picture(picture_named(name));
    std::set<int> colours;
    for (int y = 39; y <= 90; ++y) {
      for (int x = 88; x <= 152; ++x) colours.insert(fb.at(x, y));
    }
    EXPECT_LE(colours.size(), 8u);
  }
}

// The level texts set each scene at a time of day: the pages before level 7
// and the level 8 line are at night on the old airfield, the bridge, the
// garden and the humming lawn by day. The sky behind must agree.
TEST(LevelPictures, TheSkyShowsTheTimeOfDayTheLevelTextTells) {
  const struct {
    int level;
    bool night;
  } cases[] = {{4, false}, {5, false}, {6, false}, {7, true}, {8, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const Framebuffer fb = paint_picture(picture_named("level" + std::to_string(c.level) + ".lev"));
    double total = 0;
    for (int y = 20; y < 60; ++y) {
      for (int x = 0; x < 320; ++x) total += lightness(fb.at(x, y));
    }
    const double mean = total / (40 * 320);
    if (c.night) {
      EXPECT_LT(mean, 5) << "a night sky, lit by stars only";
    } else {
      EXPECT_GT(mean, 15) << "a day sky";
    }
  }
}

TEST(LevelPictures, TheBridgeDeckRunsUnderTheCrack) {
  // The crack runs along y 163 to 165 from x 67 to 201: the deck must stand
  // out there from the gorge seen behind it.
  const Framebuffer fb = paint_picture(picture_named("level4.lev"));
  std::set<int> behind;
  for (int y = 140; y <= 150; ++y) {
    for (int x = 80; x <= 190; ++x) behind.insert(fb.at(x, y));
  }
  for (int y = 160; y <= 166; ++y) {
    for (int x = 67; x <= 201; ++x) {
      ASSERT_EQ(behind.count(fb.at(x, y)), 0u) << x << "," << y;
    }
  }
}

TEST(LevelPictures, TheRocketStandsOnItsPadInPlainSky) {
  const Framebuffer fb = paint_picture(picture_named("level8.lev"));
  // The rocket's block carries its backdrop as it climbs, and its colour-0
  // pixels would turn transparent: it must be one plain sky colour all the
  // way up the climb, the same as the block the rocket stands in.
  const int sky = fb.at(67, 153);
  EXPECT_NE(sky, 0);
  for (int y = 92; y <= 164; ++y) {
    for (int x = 67; x <= 77; ++x) ASSERT_EQ(fb.at(x, y), sky) << x << "," << y;
  }
  // The pad stands right under the rocket's fins.
  for (int x = 64; x <= 80; ++x) {
    EXPECT_NE(fb.at(x, 165), sky) << x;
    EXPECT_GE(lightness(fb.at(x, 165)), 20) << x;
  }
}

}  // namespace
}  // namespace tavek::art
