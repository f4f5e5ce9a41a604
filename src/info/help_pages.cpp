#include "game/phrase_lines.hpp"
#include "info/help.hpp"
#include "services/placed_text.hpp"

namespace tavek {
namespace {

constexpr PlacedText kHelpMenuPage[] = {
    {"Help on:", 8, 2, 1},       {"How to play", 10, 7, 2}, {"Training mode", 12, 6, 12},
    {"2 player mode", 14, 6, 9}, {"Story mode", 16, 7, 10}, {"Back to MM", 18, 7, 15},
};

// The phrase-file lines of each topic, by the topic's entry on the menu page.
using HelpTopic = phrase_lines::LineRange;
constexpr HelpTopic kTopics[] = {
    phrase_lines::kHowToPlayHelp,  // 1 How to play
    phrase_lines::kTrainingHelp,   // 2 Training mode
    phrase_lines::kTwoPlayerHelp,  // 3 2 player mode
    phrase_lines::kStoryHelp,      // 4 Story mode
};
constexpr int kTopicCount = 4;

constexpr int kFirstTextRow = 9;
constexpr int kTextColumn = 2;
constexpr int kTextColour = 2;
constexpr int kPromptColour = 15;

void show_help_menu_page(Game& game) {
  Device& d = game.device;
  draw_help_header(game);
  d.draw_box(0, 50, 179, 180, 3);
  d.draw_box(190, 60, 319, 180, 4);
  for (const PlacedText& line : kHelpMenuPage) print_placed(d, line);
  game.HelpState = help_state::kMenuPageWanted;
}

void print_topic_lines(Game& game, const HelpTopic& topic) {
  Device& d = game.device;
  int row = kFirstTextRow;
  d.set_text_colour(kTextColour);
  // Emptying the frame takes the gallows away; the words and rules stay.
  d.fill_box(2, 60, 318, 198, 0);
  for (int line = topic.first; line <= topic.last; ++line, ++row) {
    d.move_text_cursor(row, kTextColumn);
    d.print_text(game.PhraseList[line], LineEnd::Break);
  }
  d.set_text_colour(kPromptColour);
  d.move_text_cursor(row, kTextColumn);
  d.print_text("Press any key to continue.", LineEnd::Break);
}

void show_help_topic(Game& game) {
  Device& d = game.device;
  const int choice = game.MenuChoice;
  // "Back to MM" is the entry after the four topics.
  if (choice < 1 || choice > kTopicCount) {
    game.HelpState = help_state::kBackToMainMenu;
    d.clear_screen();
    return;
  }
  d.clear_screen();
  d.draw_box(1, 59, 319, 199, 1);
  draw_help_header(game);
  game.HelpState = help_state::kMenuPageWanted;
  print_topic_lines(game, kTopics[choice - 1]);
  d.poll_any_key();
}

}  // namespace

void show_help(Game& game) {
  if (game.HelpState == help_state::kTopicWanted) {
    show_help_topic(game);
  } else {
    show_help_menu_page(game);
  }
}

}  // namespace tavek
