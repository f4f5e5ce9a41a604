// The clear palette, measured where players see it: in shots of every screen of the game, each
// colour text is written in stands at 4.5:1 or more against the black behind it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "services/palette.hpp"
#include "story/campaign_stage.hpp"
#include "support/headless_device.hpp"
#include "support/png_reader.hpp"
#include "support/screen_reader.hpp"

namespace tavek {
namespace {

using testing::TempFolder;

// A colour as the screen shows it, back in the DAC's steps (every 8-bit value a shot holds is one
// of theirs).
Rgb6 shown_at(const std::vector<std::uint8_t>& rgb, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * kScreenWidth + x) * 3;
  auto six = [](std::uint8_t v) { return static_cast<std::uint8_t>((v * 63 + 127) / 255); };
  return {six(rgb[at]), six(rgb[at + 1]), six(rgb[at + 2])};
}

// A key script that shoots the screen, as a picture of its colours (.vkd) and as players see it
// (.png), before every key it presses.
class ShotScript {
 public:
  explicit ShotScript(std::filesystem::path folder) : m_folder(std::move(folder)) {}
  ShotScript& key(const std::string& name, int times = 1) {
    for (int i = 0; i < times; ++i) {
      shoot();
      m_text += "key " + name + "\n";
    }
    return *this;
  }
  ShotScript& wait(double seconds) {
    m_text += "wait " + std::to_string(seconds) + "\n";
    return *this;
  }
  ShotScript& shoot() {
    const std::string name = (m_folder / ("s" + std::to_string(++m_shots))).string();
    m_text += "shot " + name + ".vkd\nshot " + name + ".png\n";
    return *this;
  }
  // Every letter of the phrase once.
  ShotScript& guess(const std::string& phrase) {
    std::string pressed;
    for (const char c : phrase) {
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (std::isalpha(static_cast<unsigned char>(c)) && pressed.find(upper) == std::string::npos) {
        pressed += upper;
        key(std::string(1, upper));
      }
    }
    return *this;
  }
  int shots() const { return m_shots; }
  const std::string& text() const { return m_text; }

 private:
  std::filesystem::path m_folder;
  std::string m_text = "seed 7\nclock 12:00:00\nwait 10\n";
  int m_shots = 0;
};

// The title and every menu, the help pages, the credits, training and time training with their
// rounds, the table of best times, a round robin, and a whole Easy campaign with a lost round.
ShotScript every_screen(const std::filesystem::path& folder) {
  ShotScript s(folder);
  s.key("Down", 4).key("Enter").key("Down").key("Enter");  // the options, back
  s.key("Down", 5).key("Enter");                           // the credits
  s.key("1");
  s.key("Down", 3).key("Enter").key("Enter").key("1");      // help: how to play
  s.key("Down", 4).key("Enter");                            // back to the main menu
  s.key("Down", 2).key("Enter").key("Enter").key("Enter");  // training, a round
  s.key("Z").key("Q").key("X").key("Esc").key("Down").key("Enter");
  s.key("Down", 2).key("Enter").key("Down").key("Enter").key("Enter");  // time training
  s.wait(2).key("Z").key("Esc").key("Down").key("Enter");
  s.key("Down", 2).key("Enter").key("Down", 2).key("Enter").key("1");  // the best times
  s.key("Down").key("Enter").key("Enter").key("Enter").key("1");       // a round robin of one
  s.key("A").key("B").key("Enter").key("A").key("B").key("1").key("1");
  s.key("Down").key("Enter");
  s.key("Enter").key("Enter");  // the Easy campaign
  const std::vector<std::string> lines = testing::shipped_phrase_lines();
  for (int level = 1; level <= kLevels; ++level) {
    s.key("1", 20);
    if (level == 1) s.key("Z").key("Q").key("X").key("J").key("V").key("K").key("1").key("1");
    s.guess(lines.at(159 + level)).key("1");
  }
  s.wait(1).key("1", 4);
  return s.shoot();
}

struct Measured {
  std::set<int> colours;         // the colours text was seen in
  std::vector<std::string> low;  // the text cells below the contrast, with where
};

// Every text cell of every shot: its ink's colour against the black of its cell, both as the PNG
// shows them.
Measured measure(const TempFolder& shots, int count) {
  Measured m;
  for (int n = 1; n <= count; ++n) {
    const std::string name = "s" + std::to_string(n);
    if (!std::filesystem::exists(shots.path() / (name + ".vkd"))) continue;
    const Framebuffer fb = testing::picture_file(shots.path() / (name + ".vkd"));
    int width = 0, height = 0;
    const std::vector<std::uint8_t> rgb =
        testing::read_png_rgb(shots.path() / (name + ".png"), width, height);
    EXPECT_EQ(rgb.size(), static_cast<std::size_t>(kScreenBytes) * 3) << name;
    if (rgb.empty()) continue;
    if (n == 1) {
      // The title's words, GALLOWS and TAVEK, are lines drawn on black.
      for (int y = 0; y <= 57; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
          if (fb.at(x, y) == 0) continue;
          m.colours.insert(fb.at(x, y));
          const double ratio = contrast_ratio(shown_at(rgb, x, y), Rgb6{});
          if (ratio < kClearContrast) {
            m.low.push_back("the title's words at " + std::to_string(x) + "," + std::to_string(y));
          }
        }
      }
    }
    for (int row = 1; row <= 25; ++row) {
      const std::string text = testing::cell_text(fb, row, 1, 40);
      for (int column = 1; column <= 40; ++column) {
        // The game's texts are plain ASCII; a cell of a picture may read as a block or a line of
        // the font's upper half.
        const char c = text[column - 1];
        if (c <= ' ' || c > '~' || c == '?') continue;
        const int ink = testing::cell_colour(fb, row, column);
        if (ink <= 0) continue;
        m.colours.insert(ink);
        Rgb6 ink_rgb, paper_rgb;
        for (int y = (row - 1) * 8; y < row * 8; ++y) {
          for (int x = (column - 1) * 8; x < column * 8; ++x) {
            (fb.at(x, y) == ink ? ink_rgb : paper_rgb) = shown_at(rgb, x, y);
          }
        }
        const double ratio = contrast_ratio(ink_rgb, paper_rgb);
        if (ratio < kClearContrast) {
          std::ostringstream where;
          where << name << " row " << row << " column " << column << " '" << c << "' colour " << ink
                << ": " << ratio << ":1";
          m.low.push_back(where.str());
        }
      }
    }
  }
  return m;
}

Measured play_and_measure(PaletteChoice palette) {
  TempFolder game;
  for (const auto& entry : std::filesystem::directory_iterator(TAVEK_GAME_DIR)) {
    if (entry.is_regular_file() && entry.path().filename() != "tavek") {
      std::filesystem::copy_file(entry.path(), game.path() / entry.path().filename());
    }
  }
  TempFolder shots;
  const ShotScript script = every_screen(shots.path());
  shots.write("every_screen.keys", script.text());
  AppOptions options;
  options.headless = true;
  options.palette = palette;
  options.game_dir = game.path().string();
  options.keys_file = (shots.path() / "every_screen.keys").string();
  std::ostringstream out, err;
  const int status = run_tavek(options, out, err);
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_TRUE(
      std::filesystem::exists(shots.path() / ("s" + std::to_string(script.shots()) + ".png")))
      << "the script did not reach its end";
  return measure(shots, script.shots());
}

TEST(ClearPalette, EveryTextColourOfEveryScreenReadsAtFourAndAHalfToOne) {
  const Measured clear = play_and_measure(PaletteChoice::kClear);
  for (const std::string& cell : clear.low) ADD_FAILURE() << cell;
  const std::span<const int> listed = text_colours();
  // The shots hold text of every colour the game writes text in (and lines of the title's
  // frames that read as text), so a screen left out would show here.
  for (const int colour : listed) EXPECT_EQ(clear.colours.count(colour), 1u) << colour;

  // The same screens in the VGA's palette, where the phrase's blue and the story's darkest
  // colours read far below it.
  const Measured vga = play_and_measure(PaletteChoice::kDefault);
  EXPECT_EQ(vga.colours, clear.colours);
  EXPECT_GT(vga.low.size(), 100u);
}

}  // namespace
}  // namespace tavek
