#include "shell/title_screen.hpp"

#include <span>

#include "services/placed_text.hpp"

namespace tavek {
namespace {

// A stroke of a line-drawn capital: a line, or the outline of a box for a
// letter's bowl.
struct Stroke {
  enum class Kind { Line, Box } kind;
  int x1, y1, x2, y2;
};

constexpr Stroke::Kind L = Stroke::Kind::Line;
constexpr Stroke::Kind B = Stroke::Kind::Box;

// GALLOWS: capitals 20 pixels square, one every 30 pixels from x 0.
constexpr Stroke kFirstWord[] = {
    // G
    {L, 20, 0, 0, 0},
    {L, 0, 0, 0, 20},
    {L, 0, 20, 20, 20},
    {L, 20, 20, 20, 10},
    {L, 20, 10, 10, 10},
    // A
    {L, 30, 20, 40, 0},
    {L, 40, 0, 50, 20},
    {L, 35, 10, 45, 10},
    // L
    {L, 60, 0, 60, 20},
    {L, 60, 20, 80, 20},
    // L
    {L, 90, 0, 90, 20},
    {L, 90, 20, 110, 20},
    // O
    {B, 120, 0, 140, 20},
    // W
    {L, 150, 0, 155, 20},
    {L, 155, 20, 160, 10},
    {L, 160, 10, 165, 20},
    {L, 165, 20, 170, 0},
    // S
    {L, 200, 0, 180, 0},
    {L, 180, 0, 180, 10},
    {L, 180, 10, 200, 10},
    {L, 200, 10, 200, 20},
    {L, 200, 20, 180, 20},
};

// TAVEK: the same capitals on the right, y 30 to 50.
constexpr Stroke kSecondWord[] = {
    // T
    {L, 170, 30, 190, 30},
    {L, 180, 30, 180, 50},
    // A
    {L, 200, 50, 210, 30},
    {L, 210, 30, 220, 50},
    {L, 205, 40, 215, 40},
    // V
    {L, 230, 30, 240, 50},
    {L, 240, 50, 250, 30},
    // E
    {L, 260, 30, 260, 50},
    {L, 260, 30, 280, 30},
    {L, 260, 40, 275, 40},
    {L, 260, 50, 280, 50},
    // K
    {L, 290, 30, 290, 50},
    {L, 310, 30, 290, 40},
    {L, 290, 40, 310, 50},
};

void draw_strokes(Device& d, std::span<const Stroke> strokes, int colour) {
  for (const Stroke& s : strokes) {
    if (s.kind == Stroke::Kind::Line) {
      d.draw_line(s.x1, s.y1, s.x2, s.y2, colour);
    } else {
      d.draw_box(s.x1, s.y1, s.x2, s.y2, colour);
    }
  }
}

void draw_title_words(Device& d) {
  draw_strokes(d, kFirstWord, 1);
  draw_strokes(d, kSecondWord, 4);
  d.draw_line(0, 25, 200, 25, 1);
  d.draw_line(170, 55, 310, 55, 4);
  // Runs one pixel past the right edge, which clips it.
  d.draw_line(160, 57, 320, 57, 4);
}

void draw_frames(Device& d) {
  d.draw_box(10, 60, 200, 199, 2);
  d.draw_box(205, 60, 310, 199, 3);
}

// The figure in the right frame, raising its left hand.
void draw_figure(Device& d) {
  d.draw_circle(250, 80, 20, 1);
  d.draw_line(250, 65, 260, 71, 1);
  d.draw_line(236, 71, 246, 65, 1);
  d.draw_line(253, 75, 259, 75, 1);
  d.draw_line(233, 75, 239, 75, 1);
  d.draw_line(248, 83, 250, 83, 1);
  d.draw_line(260, 82, 249, 92, 1);
  d.draw_line(250, 98, 250, 140, 1);
  d.draw_line(250, 140, 230, 165, 1);
  d.draw_line(250, 140, 270, 165, 1);
  d.draw_line(230, 165, 230, 198, 1);
  d.draw_line(270, 165, 270, 198, 1);
  d.draw_line(250, 105, 225, 135, 1);
  d.draw_line(225, 135, 225, 110, 1);
  d.draw_circle(225, 108, 2, 1);
  d.draw_line(250, 105, 275, 135, 1);
  d.draw_line(275, 135, 275, 150, 1);
  d.draw_circle(275, 152, 2, 1);
}

constexpr PlacedText kMainItems[] = {
    {"STORY MODE", 10, 8, 10},   {"2 PLAYER MODE", 12, 7, 11}, {"TRAINING MODE", 14, 7, 12},
    {"INSTRUCTIONS", 16, 7, 13}, {"OPTIONS", 18, 9, 9},        {"CREDITS", 20, 9, 6},
    {"EXIT", 22, 11, 7},
};

}  // namespace

void draw_title_screen(Game& game) {
  Device& d = game.device;
  d.clear_screen();
  draw_title_words(d);
  draw_frames(d);
  draw_figure(d);
}

void draw_main_items(Game& game) {
  Device& d = game.device;
  for (const PlacedText& item : kMainItems) print_placed(d, item);
}

}  // namespace tavek
