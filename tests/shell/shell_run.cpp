/*
 * Runs the game from start-up on a headless device and reads the menu cursor back from the pixels.
 * The constructor fills a scratch folder with the data files, run() takes start_up through
 * run_program and returns its status, and the helpers then look at the screen. A test that needs
 * other files has to change them between the constructor, which writes the usual ones, and run(),
 * which loads them.
 */
#include "shell/shell_run.hpp"

#include <fstream>
#include <iterator>

#include "app/run_program.hpp"
#include "formats/picture_file.hpp"
#include "services/game_folder.hpp"
#include "shell/start_up.hpp"
#include "text/ascii.hpp"

namespace tavek::testing {
namespace {

// Binary mode keeps each CR LF, so the text handed on is byte for byte the file's.
std::string source_file(const std::string& name) {
  std::ifstream in(std::string(TAVEK_SOURCE_DIR) + "/data/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string plain_picture(int colour) {
  Pixels pixels{};
  pixels.fill(static_cast<std::uint8_t>(colour));
  const std::vector<std::uint8_t> bytes = encode_picture_file(pixels);
  return std::string(bytes.begin(), bytes.end());
}

// The arrow as start-up draws it: a shaft and two strokes back from the tip.
const std::vector<std::string> kArrow = {
    ".....9.....", "......9....", ".......9...", "........9..", ".........9.", "99999999999",
    ".........9.", "........9..", ".......9...", "......9....", ".....9.....",
};
constexpr int kArrowColour = 9;
// The two strokes have 5 pixels each and the shaft has 11, the last of them the tip: 10 + 10 = 20.
constexpr int kArrowPixelsLeftOfTip = 20;
constexpr int kCursorX = 30;
constexpr int kMaxItems = 7;
// Arrows reach from y 70 for item 1 to y 176 for item 7 (166 + 10), so this range spans them all
// with some room for remains.
constexpr int kFirstCursorY = 61;
constexpr int kLastCursorY = 179;

}  // namespace

ShellRun::ShellRun(const std::string& script) : d(HeadlessDevice::script_options(script)) {
  d.folder.write("Text.VKD", source_file("Text.VKD"));
  d.folder.write("Scores.VKD", source_file("Scores.VKD"));
  d.folder.write("Stars.VKD", plain_picture(kStarsColour));
  d.folder.write("logo.vkd", plain_picture(kLogoColour));
}

int ShellRun::run() {
  return run_program(d.device, [&] { start_up(game); });
}

void ShellRun::write_phrase_file(const std::vector<std::string>& lines) const {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  d.folder.write("Text.VKD", text);
}

std::vector<std::string> shipped_phrase_lines() { return split_lines(source_file("Text.VKD")); }

std::string keys(const std::vector<std::string>& names) {
  std::string script;
  for (const std::string& name : names) script += "key " + name + "\n";
  return script;
}

int cursor_item(const Framebuffer& fb) {
  std::vector<int> found;
  for (int item = 1; item <= kMaxItems; ++item) {
    if (region_matches(fb, kCursorX, 70 + 16 * (item - 1), kArrow)) found.push_back(item);
  }
  // Left of the arrow's tip, nothing else of its colour is ever drawn inside
  // the menu frames, so a count shows an arrow left behind or half erased.
  int stray = 0;
  for (int y = kFirstCursorY; y <= kLastCursorY; ++y) {
    for (int x = kCursorX; x < kCursorX + 10; ++x) stray += fb.at(x, y) == kArrowColour;
  }
  // With no arrow not one pixel of the colour may be left, and with one arrow exactly 20.
  EXPECT_EQ(stray, kArrowPixelsLeftOfTip * static_cast<int>(found.size()))
      << "pixels of an arrow outside a whole arrow";
  EXPECT_LE(found.size(), 1u) << "more than one arrow";
  return found.empty() ? 0 : found.front();
}

Pixels fresh_title_screen() {
  ShellRun run("");
  run.run();
  // Returned by value, because run and its screen end with this function.
  return run.screen().pixels();
}

}  // namespace tavek::testing
