#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>

#include "formats/picture_file.hpp"
#include "formats/regular_file.hpp"
#include "rounds/round_scene.hpp"
#include "services/game_folder.hpp"

namespace tavek::testing {

// The keys of the two-player modes' screens, as key script lines.
namespace versus_keys {
inline const std::string kPlay = "key Enter\n";
inline const std::string kBackToMainMenu = "key Down\nkey Enter\n";
// The phrase every test types: "GO".
inline const std::string kTypeGo = "text GO\nkey Enter\n";
inline const std::string kTypeNothing = "key Enter\n";
// The guesser's keys for "GO", and Enter to close the result box.
inline const std::string kSolve = "text go\nkey Enter\n";
inline const std::string kFail = "text abcdef\nkey Enter\n";
inline const std::string kLeave = "key Esc\n";
}  // namespace versus_keys

// A screen that a key script saved with "shot NAME.vkd".
inline Framebuffer read_shot(const std::filesystem::path& path) {
  Framebuffer fb;
  const auto bytes = read_file_bytes(path);
  EXPECT_TRUE(bytes.has_value()) << path << " was never saved";
  if (bytes) decode_picture_file(*bytes, std::span(fb.memory()));
  return fb;
}

// A game ready for the two-player modes: a plain background and the menu
// cursor. Screens that the script saves with "shot NAME.vkd" are read back
// with shot().
struct VersusScene : RoundScene {
  explicit VersusScene(const std::string& script) : RoundScene(script) {
    write_background(kBackgroundColour);
    make_menu_cursor();
  }

  static constexpr int kBackgroundColour = 3;

  Framebuffer shot(const std::string& name) const { return read_shot(d.folder.path() / name); }
};

// The characters of a row, without the background that shows after them:
// a cell of the plain background reads as a full block.
inline std::string text_row(const Framebuffer& fb, int row) {
  std::string text = row_text(fb, row);
  while (!text.empty() && (text.back() == '\xDB' || text.back() == ' ')) text.pop_back();
  return text;
}

// The typing prompt's first row for a player.
inline std::string typing_prompt(int player) {
  return "Player " + std::to_string(player) + " , Please Type a phrase";
}

// Whether the prompt band is on the screen: its two red lines across the
// whole width and the black strip between them.
inline ::testing::AssertionResult band_shown(const Framebuffer& fb) {
  for (int x = 0; x < 320; ++x) {
    if (fb.at(x, 70) != 4 || fb.at(x, 100) != 4) {
      return ::testing::AssertionFailure() << "no band line at x " << x;
    }
  }
  // Rows 10 and 11 hold text; the strip's rows above and below them do not.
  for (int y : {71, 88, 95, 99}) {
    for (int x = 0; x < 320; ++x) {
      if (fb.at(x, y) != 0) {
        return ::testing::AssertionFailure() << "not black at (" << x << "," << y << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tavek::testing
