/*
 * Plays the numbered level scenes on a headless platform and checks the record each run leaves:
 * the screens shown, the frames waited, the tones and the start and end times. Each run gets a new
 * SceneStage, and most go through play_as_campaign, which sets up the picture, earlier scene or
 * key press that a scene depends on. The tests then pick moments out of the finished record, by
 * frame number or by the text on a row, and compare them with tables of expected values. The frame
 * counts appear both in the frame test and in the animation table, so a change to an animation's
 * length touches both.
 */
#include "story/level_scenes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "story/scene_stage.hpp"

namespace tavek {
namespace {

using testing::kTickSlack_s;
using testing::SceneStage;
using testing::screen_of;
using Tones = std::vector<std::pair<double, double>>;

// The tone shared by scenes 4 to 11, written as the pairs that tones() returns so that whole lists
// can be compared at once.
constexpr std::pair<double, double> kThud{50, 15};

// Plays a scene the way the campaign does: the openings on a level picture
// already on the screen, scene 2 after scene 1, and the last disaster with a
// key pressed a second in, when its hero asks for one.
void play_as_campaign(SceneStage& s, int number) {
  if (number == 1 || number == 2) s.d.device.load_picture("level3.lev");
  if (number == 2) s.play(1);
  // The key has to be queued before play, which returns only when the scene has ended; scene 11
  // holds for a key without limit.
  if (number == 11) s.d.platform.type_at(s.now() + 1, {' '});
  s.play(number);
}

// Columns count from 1, so this reads the first `length` characters of the row.
std::string cells(const Framebuffer& fb, int row, std::size_t length) {
  return testing::cell_text(fb, row, 1, static_cast<int>(length));
}

// The screen shown as frame `frame` of the scene; nullptr if there was none.
const SceneStage::Shown* frame_shown(const SceneStage& s, int frame) {
  // Screens recorded between frames carry a frame count too, so the number alone would not single
  // out the one shown by the frame itself.
  return s.first_shown([&](const auto& x) { return x.new_frame && x.frames == frame; });
}

// Only as many cells as the text has are compared; whatever stands further right on the row is
// ignored.
bool shows_text(const SceneStage::Shown& shown, int row, const std::string& text) {
  return cells(screen_of(shown), row, text.size()) == text;
}

TEST(LevelScenes, NumbersOutsideOneToElevenDoNothing) {
  for (int number : {0, 12, -1, 100, -32768, 32767}) {
    SCOPED_TRACE(number);
    SceneStage s;
    s.d.device.fill_box(0, 0, 319, 199, 9);
    // Read after the fill, so that only drawing done by the scene can change it.
    const std::uint64_t version = s.screen().version();
    s.play(number);
    EXPECT_EQ(s.screen().version(), version);
    // Exact equality: an unknown number must not let even a tick pass.
    EXPECT_EQ(s.ended_s, s.started_s);
    EXPECT_EQ(s.frames(), 0);
    EXPECT_TRUE(s.tones().empty());
  }
}

TEST(LevelScenes, EachSceneWaitsItsAnimationsFramesAndNoOthers) {
  // Scene 10's rocket climbs for 62 frames before its 20 frames of explosion.
  const std::vector<std::pair<int, int>> cases = {{1, 0},  {2, 0},   {3, 0},  {4, 71},
                                                  {5, 0},  {6, 135}, {7, 71}, {8, 49},
                                                  {9, 72}, {10, 82}, {11, 0}};
  for (const auto& [number, frames] : cases) {
    SCOPED_TRACE(number);
    SceneStage s;
    play_as_campaign(s, number);
    EXPECT_EQ(s.frames(), frames);
  }
}

// One step of an animation per frame: what step k (from 1) has put on the
// screen by the time its frame is shown.
struct Pixel {
  int x, y, colour;
};
// A place with no colour of its own: it is compared with the same place on the animation's first
// frame.
struct Point {
  int x, y;
};
struct Animation {
  const char* name;
  int scene;
  int frames_before;  // frames the scene waits before the animation starts
  int steps;
  std::function<std::vector<Pixel>(int)> step;
  // Pixels that step k has not reached yet: still as the first step left them.
  std::function<std::vector<Point>(int)> ahead;
};

TEST(LevelScenes, AnimationsAdvanceOneStepPerFrame) {
  const std::vector<Animation> animations = {
      {"shot with tracer", 4, 0, 71,
       [](int k) {
         // The tip in colour 15 runs one pixel ahead and is overwritten by the next step: step 1
         // has 44 at x 41 and 15 at x 42, step 2 has 44 at x 42 and 15 at x 43.
         return std::vector<Pixel>{{40 + k, 108, 44}, {41 + k, 108, 15}};
       },
       [](int k) {
         return std::vector<Point>{{42 + k, 108}};
       }},
      {"warning shot", 7, 0, 71,
       [](int k) {
         return std::vector<Pixel>{{40 + k, 108, 44}, {41 + k, 108, 15}};
       },
       [](int k) {
         return std::vector<Point>{{42 + k, 108}};
       }},
      {"shot without tracer", 9, 0, 72,
       [](int k) {
         // x 41 is checked at every step to show that the line keeps its start while it grows.
         // With no tip ahead of it, it needs 72 steps to reach x 112, where the tracer's tip is at
         // step 71.
         return std::vector<Pixel>{{41, 108, 44}, {40 + k, 108, 44}};
       },
       [](int k) {
         return std::vector<Point>{{41 + k, 108}};
       }},
      {"crack", 6, 0, 135,
       [](int k) {
         return std::vector<Pixel>{{66 + k, 163, 47}, {66 + k, 164, 44}, {66 + k, 165, 47}};
       },
       [](int k) {
         return std::vector<Point>{{67 + k, 163}, {67 + k, 164}, {67 + k, 165}};
       }},
      {"pole", 8, 0, 49,
       [](int k) {
         // The pole grows upwards from y 159 at step 1 to y 111 at step 49, and its foot must stay
         // drawn.
         return std::vector<Pixel>{{120, 159, 28}, {120, 160 - k, 28}};
       },
       [](int k) {
         return std::vector<Point>{{120, 159 - k}};
       }},
      {"explosion", 10, 62, 20,
       [](int k) {
         // The outer colour keeps three pixels ahead of the inner one on both sides of x 72. Step
         // 1 falls on frame 63 and has 43 at x 71 and 73, 42 at x 68 and 76; step 20 falls on
         // frame 82.
         return std::vector<Pixel>{
             {72 + k, 97, 43}, {72 - k, 97, 43}, {72 + k + 3, 97, 42}, {72 - k - 3, 97, 42}};
       },
       [](int k) {
         return std::vector<Point>{{72 + k + 4, 97}, {72 - k - 4, 97}};
       }},
  };
  for (const Animation& a : animations) {
    SCOPED_TRACE(a.name);
    SceneStage s;
    play_as_campaign(s, a.scene);
    const SceneStage::Shown* first = frame_shown(s, a.frames_before + 1);
    ASSERT_NE(first, nullptr);
    const Framebuffer after_first = screen_of(*first);
    for (int k = 1; k <= a.steps; ++k) {
      SCOPED_TRACE("step " + std::to_string(k));
      const SceneStage::Shown* shown = frame_shown(s, a.frames_before + k);
      ASSERT_NE(shown, nullptr);
      const Framebuffer fb = screen_of(*shown);
      for (const Pixel& p : a.step(k)) {
        EXPECT_EQ(fb.at(p.x, p.y), p.colour) << "(" << p.x << "," << p.y << ")";
      }
      if (k == a.steps) break;  // past the last step the pixels are no longer the animation's
      for (const Point& p : a.ahead(k)) {
        EXPECT_EQ(fb.at(p.x, p.y), after_first.at(p.x, p.y)) << "(" << p.x << "," << p.y << ")";
      }
    }
    // One frame more would mean a longer animation than the table says; for the explosion, frame
    // 83 must not exist.
    EXPECT_EQ(frame_shown(s, a.frames_before + a.steps + 1), nullptr);
  }
}

struct SceneTexts {
  int scene;
  // Lines (row, text) in the order they appear; the last ones are still on
  // the screen when the scene ends.
  std::vector<std::pair<int, std::string>> lines;
  // Checked on the final screen, so a line that stays up may be listed here as well as above, as
  // in scene 6.
  std::vector<std::pair<int, std::string>> closing;
};

TEST(LevelScenes, TextsAppearInTurnOnRows22And23InYellow) {
  const std::vector<SceneTexts> cases = {
      {3,
       {{22, "Honk, Honk"}, {23, "Our hero does not see the car..."}},
       {{22, "Tavek:Look both ways before you"}, {23, "  cross the street."}}},
      {4, {}, {{22, "Ow, My head hurts"}}},
      {5, {{22, "TAVEK: Oh no!"}}, {{22, "TAVEK: This isn't what i had in mind!"}}},
      {6,
       {{22, "TAVEK: Where did this come from?"}, {22, "TAVEK: It just can't get any worse!!"}},
       {{22, "TAVEK: It just can't get any worse!!"}, {23, "The bridge starts to crack..."}}},
      {7,
       {{22, "TAVEK: Watch where you're pointing that!"}},
       {{22, "TAVEK: Er, where did my head go?"}}},
      {8,
       {{22, "TAVEK: What's happening?"}},
       {{22, "TAVEK: This isn't the best position to"}, {23, "be in."}}},
      {9,
       {{22, "TAVEK: Don't Shoot!"}},
       {{22, "TAVEK: Can you believe it? He didn't"}, {23, "listen!"}}},
      {10, {}, {{22, "TAVEK: I'm never gonna be a pilot!"}}},
      {11, {{22, "TAVEK Ow this hurts"}}, {{22, "Haha I rule the world! Destroy it!"}}},
  };
  for (const SceneTexts& c : cases) {
    SCOPED_TRACE(c.scene);
    SceneStage s;
    play_as_campaign(s, c.scene);
    const SceneStage::Shown* seen = nullptr;
    for (const auto& line : c.lines) {
      SCOPED_TRACE(line.second);
      // Each search starts from the previous match, so the lines must turn up in the order listed;
      // the first starts with nullptr, from the beginning.
      seen = s.first_shown([&](const auto& x) { return shows_text(x, line.first, line.second); },
                           seen);
      ASSERT_NE(seen, nullptr);
    }
    for (const auto& [row, text] : c.closing) {
      // Read from the screen itself and not from the record, because scene 9 ends without a pause
      // after its last words.
      EXPECT_EQ(cells(s.screen(), row, text.size()), text);
      // The colour is taken at a letter, since a blank cell has none to show: two leading spaces
      // give column 3.
      const int first_letter = static_cast<int>(text.find_first_not_of(' ')) + 1;
      EXPECT_EQ(testing::cell_colour(s.screen(), row, first_letter), 14);
    }
  }
}

TEST(LevelScenes, TheWarningStaysOnItsRowThroughTheShot) {
  SceneStage s;
  play_as_campaign(s, 7);
  const std::string warning = "TAVEK: Watch where you're pointing that!";
  int shot_frames = 0;
  for (const SceneStage::Shown& shown : s.shown) {
    if (!shown.new_frame) continue;
    ++shot_frames;
    EXPECT_TRUE(shows_text(shown, 22, warning)) << "frame " << shown.frames;
  }
  // Without this count the loop would also pass if no frame had been recorded.
  EXPECT_EQ(shot_frames, 71);
}

TEST(LevelScenes, ThudsAndHornsSoundOnlyWithTheSoundOn) {
  const std::vector<std::pair<int, Tones>> cases = {
      {1, {}},       {2, {}},       {3, {{300, 8}, {350, 16}}},
      {4, {kThud}},  {5, {kThud}},  {6, {kThud, kThud}},
      {7, {kThud}},  {8, {kThud}},  {9, {kThud}},
      {10, {kThud}}, {11, {kThud}},
  };
  for (const auto& [number, tones] : cases) {
    SCOPED_TRACE(number);
    SceneStage on;
    play_as_campaign(on, number);
    // The whole list is compared, so an extra, missing or reordered tone fails; scene 6 needs its
    // thud twice.
    EXPECT_EQ(on.tones(), tones);

    SceneStage off;
    off.game.SoundSetting = "Off";
    play_as_campaign(off, number);
    EXPECT_TRUE(off.tones().empty());
    EXPECT_NEAR(off.ended_s - off.started_s, on.ended_s - on.started_s, kTickSlack_s)
        << "the sound changes no pause";
  }
}

TEST(LevelScenes, TheCarsHornsAreHalfASecondApartWithOrWithoutSound) {
  for (const char* sound : {"On", "Off"}) {
    SCOPED_TRACE(sound);
    SceneStage s;
    s.game.SoundSetting = sound;
    s.play(3);
    const auto* honk = s.first_shown([](const auto& x) { return shows_text(x, 22, "Honk, Honk"); });
    const std::string unseen = "Our hero does not see the car...";
    const auto* car = s.first_shown([&](const auto& x) { return shows_text(x, 23, unseen); });
    ASSERT_NE(honk, nullptr);
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->at_s - honk->at_s, 0.5, kTickSlack_s);
    // With the sound off there are no tones to time, and the gap is measured by the two texts
    // alone.
    if (s.game.sound_on()) {
      ASSERT_EQ(s.d.platform.tones().size(), 2u);
      EXPECT_NEAR(s.d.platform.tones()[1].start_s - s.d.platform.tones()[0].start_s, 0.5,
                  kTickSlack_s);
    }
  }
}

}  // namespace
}  // namespace tavek
