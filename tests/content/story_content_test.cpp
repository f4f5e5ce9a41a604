// The story's words and its pictures tell one story: what a caption says is on the screen is on
// the screen when the caption stands there, and what a picture draws the eye to is what the words
// name.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "art/pictures.hpp"
#include "services/palette.hpp"
#include "story/campaign_stage.hpp"

namespace tavek {
namespace {

using testing::CampaignKeys;
using testing::CampaignStage;
using testing::row_text;

const art::Picture& picture_named(std::string_view name) {
  for (const art::Picture& picture : art::all_pictures()) {
    if (picture.file_name == name) return picture;
  }
  throw std::runtime_error("no picture " + std::string(name));
}

// Perceived lightness, 0 to 63.
double lightness(std::uint8_t colour) {
  const Rgb6 c = vga_default_palette()[colour];
  return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The standing hero: the top, the sides of his head and his trunk, in his colour.
bool hero_on(const Framebuffer& fb) {
  return fb.at(120, 90) == 1 && fb.at(108, 100) == 1 && fb.at(132, 100) == 1 &&
         fb.at(120, 125) == 1;
}

// The rocket on its pad, with the hero in it.
bool rocket_on(const Framebuffer& fb) { return fb.at(72, 154) == 39 && fb.at(73, 163) == 39; }

// A caption that names the hero, as TAVEK or as the gnome he is disguised as, stands over him
// (over the rocket he sits in, on level 8); a caption whose hero comes only after it names him
// not. Every level of a won Easy campaign is watched, on every screen the player sees.
TEST(StoryContent, ACaptionThatNamesTheHeroStandsOverHim) {
  const std::vector<std::string> lines = testing::shipped_phrase_lines();
  CampaignKeys keys;
  // Each key comes a moment after the game looks for it, so every screen before it is shown.
  for (int level = 1; level <= kLevels; ++level) {
    for (int k = 0; k < 20; ++k) keys.wait(0.1).press("1");
    keys.win(lines.at(159 + level));
  }
  keys.wait(5).press("1", 12);
  CampaignStage stage(story_difficulty::kEasy, keys.script(), lines);
  std::set<std::string> over_him, without_him;
  stage.d.platform.on_tick([&](double) {
    const Framebuffer& fb = stage.d.device.screen();
    const std::string caption = row_text(fb, 22) + " " + row_text(fb, 23);
    const std::string words = upper(caption);
    if (words.find("TAVEK") == std::string::npos && words.find("GNOME") == std::string::npos) {
      return;
    }
    (hero_on(fb) || rocket_on(fb) ? over_him : without_him).insert(caption);
  });
  stage.run();
  EXPECT_EQ(stage.game.Campaign.CurrentLevel, kLevels) << "the campaign was not played through";
  for (const std::string& caption : without_him) ADD_FAILURE() << "no hero under: " << caption;
  // Levels 1, 2, 3, 6 and 7 name him over him, level 8 in his rocket, the ending at his beam.
  EXPECT_GE(over_him.size(), 7u);
}

// "The henchman lurks in the dark shed on the left": of the whole harbour, the darkest place is
// the shed at the left edge, and its window, from which the gun comes, is black.
TEST(StoryContent, TheHenchmansShedIsTheDarkOneOnTheLeft) {
  const Framebuffer fb = art::paint_picture(picture_named("level2.lev"));
  constexpr int kShedWidth = 46, kTop = 60, kBottom = 149;
  std::vector<double> column(kScreenWidth, 0);
  for (int x = 0; x < kScreenWidth; ++x) {
    for (int y = kTop; y <= kBottom; ++y) column[x] += lightness(fb.at(x, y));
    column[x] /= kBottom - kTop + 1;
  }
  auto band = [&](int x1) {
    double sum = 0;
    for (int x = x1; x < x1 + kShedWidth; ++x) sum += column[x];
    return sum / kShedWidth;
  };
  const double shed = band(0);
  for (int x1 = kShedWidth; x1 + kShedWidth <= kScreenWidth; ++x1) {
    ASSERT_LT(shed + 5, band(x1)) << "a place as dark as the shed at x " << x1;
  }
  for (int y = 97; y <= 125; ++y) {
    for (int x = 1; x <= 37; ++x) {
      if (y >= 108 && y <= 112) continue;  // the gun's rows
      ASSERT_LT(lightness(fb.at(x, y)), 2) << "the window at " << x << "," << y;
    }
  }
}

// The ending's beam runs along y = 130 from x = 75 to 191. It leaves the muzzle of a gun drawn
// on the level picture, not the bare wall behind the hero, and its head strikes the machine.
TEST(StoryContent, TheEndingsBeamLeavesAGunAndStrikesTheMachine) {
  const Framebuffer fb = art::paint_picture(picture_named("level9.lev"));
  std::set<int> air;  // the wall the beam crosses before and after the hero
  for (int x = 75; x <= 100; ++x) air.insert(fb.at(x, 130));
  for (int x = 142; x <= 180; ++x) air.insert(fb.at(x, 130));
  for (int x = 70; x <= 74; ++x) {
    EXPECT_EQ(air.count(fb.at(x, 130)), 0u) << "no muzzle at " << x;
    EXPECT_EQ(air.count(fb.at(x, 127)), 0u) << "no barrel at " << x;
  }
  EXPECT_EQ(air.count(fb.at(191, 130)), 0u) << "the beam's head ends in the air";
  EXPECT_GE(lightness(fb.at(191, 130)), 15) << "the core glows where the beam strikes";
}

}  // namespace
}  // namespace tavek
