#include "story/story_pictures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "story/story_pictures_goldens.hpp"
#include "support/headless_device.hpp"
#include "support/screen_reader.hpp"

namespace tavek {
namespace {

using testing::region_matches;
using testing::story_pictures;
using testing::StoryPicture;

// No story picture uses this colour, so every pixel a picture touches,
// blackened ones included, stands out from it.
constexpr int kBackground = 5;
const std::vector<testing::LegendEntry> kLegend = {{'~', kBackground}};

// A game over a headless screen of one colour all over, as a level picture or
// an earlier page might leave it.
struct PictureScene {
  PictureScene() { game.device.screen().fill(kBackground); }
  const Framebuffer& screen() const { return d.device.screen(); }
  int touched() const { return kScreenBytes - testing::count_colour(screen(), kBackground); }

  testing::HeadlessDevice d;
  Game game{d.device};
};

const StoryPicture& golden(int number) {
  const auto& pictures = story_pictures();
  return *std::find_if(pictures.begin(), pictures.end(),
                       [&](const StoryPicture& p) { return p.number == number; });
}

// The golden rows as region_matches reads them: what a picture leaves as it
// was shows the background.
std::vector<std::string> over_background(std::vector<std::string> rows) {
  for (std::string& row : rows) std::replace(row.begin(), row.end(), '.', '~');
  return rows;
}

// How many pixels the picture sets, blackened ones included.
int touched_pixels(const std::vector<std::string>& rows) {
  int count = 0;
  for (const std::string& row : rows)
    count += static_cast<int>(std::count(row.begin(), row.end(), '.'));
  return static_cast<int>(rows.size() * rows.front().size()) - count;
}

// Every number but 7 and 8 draws the white frame; 3 and the numbers without
// a picture leave it empty, and 1 and 2 draw on what lies inside it.
TEST(StoryPictures, EachNumberDrawsExactlyItsPicture) {
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4},  {5, 5},  {6, 6},
                                       {7, 7}, {0, 3}, {9, 3}, {-1, 3}, {100, 3}};
  for (auto [number, shown] : cases) {
    PictureScene scene;
    draw_story_picture(scene.game, number);
    const StoryPicture& picture = golden(shown);
    EXPECT_TRUE(region_matches(scene.screen(), picture.x, picture.y, over_background(picture.rows),
                               kLegend))
        << "picture " << number;
    EXPECT_EQ(scene.touched(), touched_pixels(picture.rows))
        << "nothing outside, picture " << number;
    EXPECT_EQ(scene.d.platform.frames_waited(), 0) << "no animation, picture " << number;
  }
}

// The fills that blacken the hero's head start from two points, so a dark
// line of the level picture across his face does not keep the fill from the
// lower part.
TEST(StoryPictures, TheHerosHeadIsBlackEvenWhereTheLevelPictureCutsIt) {
  PictureScene scene;
  scene.game.device.draw_line(90, 104, 150, 104, 0);
  draw_story_picture(scene.game, 7);
  const StoryPicture& hero = golden(7);
  // The head's rows, from the outline's top to its bottom, with the line.
  std::vector<std::string> head = over_background({hero.rows.begin(), hero.rows.begin() + 21});
  std::replace(head[104 - hero.y].begin(), head[104 - hero.y].end(), '~', '0');
  EXPECT_TRUE(region_matches(scene.screen(), hero.x, hero.y, head, kLegend));
}

// The head is everything down to the outline's bottom row, y 110, where the
// trunk starts; the body alone is what the hero who has lost his head shows.
TEST(StoryPictures, TheHeadAndTheBodyAreTheTwoHalvesOfTheHero) {
  const StoryPicture& hero = golden(7);
  struct Case {
    const char* name;
    void (*draw)(Game&);
    int first_y, last_y;
  };
  const Case cases[] = {{"head", draw_hero_head, 90, 110}, {"body", draw_hero_body, 111, 164}};
  for (const Case& c : cases) {
    PictureScene scene;
    c.draw(scene.game);
    const auto begin = hero.rows.begin() + (c.first_y - hero.y);
    const std::vector<std::string> rows(begin, begin + (c.last_y - c.first_y + 1));
    EXPECT_TRUE(region_matches(scene.screen(), hero.x, c.first_y, over_background(rows), kLegend))
        << c.name;
    // The trunk begins on the head's bottom point.
    const bool body = c.first_y == 111;
    EXPECT_EQ(scene.touched(), touched_pixels(rows) + (body ? 1 : 0)) << c.name;
    if (body) {
      EXPECT_EQ(scene.screen().at(120, 110), 1);
    }
  }
}

}  // namespace
}  // namespace tavek
