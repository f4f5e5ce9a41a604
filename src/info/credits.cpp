#include "info/credits.hpp"

#include "shell/menu_item.hpp"

namespace tavek {
namespace {

constexpr int kCreditsColour = 40;
constexpr int kPromptColour = 15;

constexpr const char* kMakers = "THE TAVEK TEAM";

constexpr MenuItem kCreditLines[] = {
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
  for (const MenuItem& line : kCreditLines) print_menu_item(d, line);
  while (d.poll_key().empty()) {
  }
}

}  // namespace tavek
