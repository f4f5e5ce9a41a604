#include "soak/soak_watch.hpp"

#include <string_view>

#include "platform/key_script.hpp"
#include "support/screen_reader.hpp"

namespace tavek::soak {
namespace {

// Longer than the longest stretch in which the game rightly takes no key (its
// intro pictures, its animations and its pauses last seconds).
constexpr int kLongestWaitWithoutKey_s = 600;

constexpr std::uint8_t kEnterKey = 13;
constexpr std::uint8_t kSpaceKey = ' ';
constexpr int kCursorColour = 9;
constexpr int kCursorLength = 11;
// The menu cursor's shaft: in the title screen's menus at x 30, 75 pixels
// from the top for item 1 and 16 lower for each next item; in the mode menus
// at x 98 beside "Play" and "Back To MM".
constexpr int kMenuCursorX = 30;
constexpr int kFirstItemShaftY = 75;
constexpr int kItemSpacing = 16;
constexpr int kMenuItems = 7;
constexpr int kModeMenuCursorX = 98;
constexpr int kPlayShaftY = 90;
constexpr int kFirstItemRow = 10;
constexpr int kItemColumn = 6;
constexpr int kItemWidth = 18;
// The mode menu's box spans columns 11 to 28.
constexpr int kHelpHeadingRow = 8;
constexpr int kHelpHeadingColumn = 2;
constexpr int kModeTitleRow = 9;
constexpr int kModeTitleColumn = 11;
constexpr int kModeTitleWidth = 18;
constexpr int kResultRow = 11;
// The hero's last words, at the end of a campaign won.
constexpr int kLastWordsRow = 22;
constexpr std::string_view kLastWords = "TAVEK: I have saved the earth!";
constexpr int kResultColumn = 16;

bool shaft_at(const Framebuffer& fb, int x, int y) {
  for (int i = 0; i < kCursorLength; ++i) {
    if (fb.at(x + i, y) != kCursorColour) return false;
  }
  return true;
}

// The text without the blanks around it, nor the cells of the cursor's tip
// and the pictures that read as no glyph.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" ?");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(" ?");
  return text.substr(first, last - first + 1);
}

std::string menu_row(const Framebuffer& fb, int row) {
  return trimmed(testing::cell_text(fb, row, kItemColumn, kItemWidth));
}

// The title screen's menus: the main items, or a submenu whose heading
// stands in item 1's place. Returns the item chosen as "heading / item", or
// the item alone in the main menu.
std::string title_menu_choice(const Framebuffer& fb, int item) {
  // The help pages' menu writes its topics close to the cursor's tip, so
  // they are named by their place.
  static const char* const kHelpTopics[] = {"How to play", "Training mode", "2 player mode",
                                            "Story mode", "Back to MM"};
  if (testing::cell_text(fb, kHelpHeadingRow, kHelpHeadingColumn, 8) == "Help on:") {
    return std::string("Help / ") + (item <= 5 ? kHelpTopics[item - 1] : "?");
  }
  std::string chosen = menu_row(fb, kFirstItemRow + 2 * (item - 1));
  const bool main_menu = menu_row(fb, kFirstItemRow + 2) == "2 PLAYER MODE";
  if (main_menu || item == 1) return chosen;
  return menu_row(fb, kFirstItemRow) + " / " + chosen;
}

}  // namespace

void SoakTally::add(const SoakTally& run) {
  keys += run.keys;
  rounds_decided += run.rounds_decided;
  rounds_won += run.rounds_won;
  for (const auto& [mode, count] : run.modes) modes[mode] += count;
  for (const auto& [mode, count] : run.plays) plays[mode] += count;
  runs_with_records += run.runs_with_records;
  campaigns_won += run.campaigns_won;
  for (const auto& [level, count] : run.furthest_levels) furthest_levels[level] += count;
}

void SoakWatch::take_keys(KeyBuffer& buffer) {
  inner().take_keys(buffer);
  if (!buffer.empty()) return;
  if (m_keys_left == 0) throw ProgramEnd{0};
  --m_keys_left;
  const std::string name = m_next_key();
  const std::vector<std::uint8_t> bytes = key_bytes(name).value_or(std::vector<std::uint8_t>{13});
  note_key(bytes.front());
  buffer.insert(buffer.end(), bytes.begin(), bytes.end());
  const std::string line = "key " + name + "\n";
  m_keys_typed += line;
  if (m_out) *m_out << line << std::flush;
}

void SoakWatch::idle() {
  inner().idle();
  check_still_taking_keys();
}

void SoakWatch::wait_frame() {
  inner().wait_frame();
  check_still_taking_keys();
}

void SoakWatch::check_still_taking_keys() {
  if (inner().monotonic_s() - m_last_key_s > kLongestWaitWithoutKey_s) {
    throw SoakHang("the game took no key for " + std::to_string(kLongestWaitWithoutKey_s) +
                   " s of its clock");
  }
}

void SoakWatch::note_key(std::uint8_t first_byte) {
  ++m_tally.keys;
  m_last_key_s = inner().monotonic_s();
  if (!m_screen) return;
  const Framebuffer& fb = *m_screen;
  if (testing::cell_text(fb, kResultRow, kResultColumn, 4) == "You ") {
    const std::string result = testing::cell_text(fb, kResultRow, kResultColumn + 4, 4);
    if (result == "Win " || result == "Lose") {
      ++m_tally.rounds_decided;
      m_tally.rounds_won += result == "Win ";
    }
  }
  if (testing::cell_text(fb, kLastWordsRow, 1, 6) == "TAVEK:" &&
      testing::cell_text(fb, kLastWordsRow, 1, static_cast<int>(kLastWords.size())) == kLastWords) {
    ++m_tally.campaigns_won;
  }
  if (first_byte != kEnterKey && first_byte != kSpaceKey) return;
  if (shaft_at(fb, kModeMenuCursorX, kPlayShaftY)) {
    ++m_tally
          .plays[trimmed(testing::cell_text(fb, kModeTitleRow, kModeTitleColumn, kModeTitleWidth))];
    return;
  }
  for (int item = 1; item <= kMenuItems; ++item) {
    if (shaft_at(fb, kMenuCursorX, kFirstItemShaftY + kItemSpacing * (item - 1))) {
      ++m_tally.modes[title_menu_choice(fb, item)];
      return;
    }
  }
}

}  // namespace tavek::soak
