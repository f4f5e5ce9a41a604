/*
 * Shows the credits page and holds it until a key is pressed. The page is a table of placed lines
 * drawn by one loop, so its wording and layout change in the table alone.
 */
#include "info/credits.hpp"

#include "services/placed_text.hpp"

namespace tavek {
namespace {

constexpr int kCreditsColour = 40;
constexpr int kPromptColour = 15;

constexpr const char* kMakers = "THE TAVEK TEAM";

// Each entry is text, row, column and colour: the first puts CREDITS on row 2 from column 18.
constexpr PlacedText kPlacedTexts[] = {
    {"CREDITS", 2, 18, kCreditsColour},
    {"PROGRAMMER + ARTIST", 5, 12, kCreditsColour},
    {kMakers, 6, 13, kCreditsColour},
    {"STORY", 8, 18, kCreditsColour},
    {kMakers, 9, 13, kCreditsColour},
    {"SPECIAL THANKS TO:", 13, 13, kCreditsColour},
    {"OUR PLAYTESTERS", 15, 15, kCreditsColour},
    {"FAMILY", 16, 18, kCreditsColour},
    {"FRIENDS", 17, 18, kCreditsColour},
    {"AND TO EVERYONE ELSE WHO HELPED ME ", 19, 4, kCreditsColour},
    {"WITH THIS GAME THANK YOU ", 20, 9, kCreditsColour},
    {"(C) 2026 THE TAVEK DEVELOPERS", 22, 1, kCreditsColour},
    {"Press any key to continue", 23, 1, kPromptColour},
};

}  // namespace

void show_credits(Game& game) {
  Device& d = game.device;
  d.clear_screen();
  for (const PlacedText& line : kPlacedTexts) {
    d.set_text_colour(line.colour);
    d.move_text_cursor(line.row, line.column);
    d.print_text(line.text, LineEnd::Break);
  }
  d.poll_any_key();
}

}  // namespace tavek
