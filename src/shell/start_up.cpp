#include "shell/start_up.hpp"

#include <string>

#include "rounds/menu_cursor.hpp"
#include "shell/main_menu.hpp"
#include "shell/phrase_file.hpp"
#include "training/score_file.hpp"

namespace tavek {
namespace {

constexpr double kStarsSeconds = 3;
constexpr double kLogoSeconds = 5;

void show_intro_pictures(Device& d) {
  // The waits look at no key: the pictures cannot be skipped, and keys typed
  // meanwhile wait in the buffer for the main menu.
  d.load_picture("Stars.VKD");
  d.delay_seconds(kStarsSeconds);
  d.load_picture("logo.vkd");
  d.delay_seconds(kLogoSeconds);
}

void name_level_pictures(Game& game) {
  for (int level = 0; level < kLevels; ++level) {
    game.LevelPictures[level] = "level" + std::to_string(level + 1) + ".lev";
  }
}

}  // namespace

void start_up(Game& game) {
  Device& d = game.device;
  d.seed_random(d.clock_seconds());
  d.clear_screen();
  d.set_graphics_mode();
  show_intro_pictures(d);
  d.clear_screen();
  make_menu_cursor(game);
  load_phrase_file(game);
  load_score_file(game);
  name_level_pictures(game);
  game.SoundSetting = "On";
  run_main_menu(game);
}

}  // namespace tavek
