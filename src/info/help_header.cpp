/*
 * Draws the decoration both help pages share, stroke by stroke at fixed screen coordinates: the
 * gallows, then two words, then their rules. It clears nothing, so the caller clears the screen
 * first. Words and rules stay above y 60, where the topic page later starts emptying its frame, so
 * only the gallows is lost there.
 */
#include "info/help.hpp"
#include "rounds/gallows.hpp"

namespace tavek {
namespace {

// A gallows on a diamond-shaped base, in x 205 to 275, y 65 to 150.
void draw_help_gallows(Device& d) {
  draw_gallows_base(d);
  d.draw_line(240, 129, 240, 65, 28);
  d.draw_line(240, 65, 270, 65, 28);
  d.draw_line(270, 65, 270, 75, 28);
}

// Letters are 20 pixels wide and start every 30, so the eleventh, the closing N, starts at x 300.
void draw_word_instruction(Device& d) {
  d.draw_line(0, 0, 20, 0, 1);
  d.draw_line(10, 0, 10, 20, 1);
  d.draw_line(0, 20, 20, 20, 1);
  d.draw_line(30, 0, 30, 20, 1);
  d.draw_line(50, 0, 50, 20, 1);
  d.draw_line(30, 0, 50, 20, 1);
  d.draw_line(60, 7, 80, 0, 1);
  d.draw_line(60, 7, 80, 14, 1);
  d.draw_line(80, 14, 60, 20, 1);
  d.draw_line(90, 0, 110, 0, 1);
  d.draw_line(100, 0, 100, 20, 1);
  d.draw_line(120, 0, 120, 20, 1);
  d.draw_box(120, 0, 140, 10, 1);
  d.draw_line(120, 10, 140, 20, 1);
  d.draw_line(150, 0, 150, 20, 1);
  d.draw_line(150, 20, 170, 20, 1);
  d.draw_line(170, 20, 170, 0, 1);
  d.draw_line(200, 0, 180, 10, 1);
  d.draw_line(180, 10, 200, 20, 1);
  d.draw_line(210, 0, 230, 0, 1);
  d.draw_line(220, 0, 220, 20, 1);
  d.draw_line(240, 0, 260, 0, 1);
  d.draw_line(240, 20, 260, 20, 1);
  d.draw_line(250, 0, 250, 20, 1);
  d.draw_box(270, 0, 290, 20, 1);
  d.draw_line(300, 0, 300, 20, 1);
  d.draw_line(300, 0, 320, 20, 1);
  // The stem stands at 319, the last visible column; at 320 it would be clipped away.
  d.draw_line(319, 20, 319, 0, 1);
}

// The U starts 40 pixels after the N, not 30, so the word ends at x 310, as its rule does.
void draw_word_menu(Device& d) {
  d.draw_line(190, 30, 190, 50, 4);
  d.draw_line(190, 30, 200, 40, 4);
  d.draw_line(200, 40, 210, 30, 4);
  d.draw_line(210, 30, 210, 50, 4);
  d.draw_line(220, 30, 240, 30, 4);
  d.draw_line(220, 40, 230, 40, 4);
  d.draw_line(220, 30, 220, 50, 4);
  d.draw_line(220, 50, 240, 50, 4);
  d.draw_line(250, 30, 250, 50, 4);
  d.draw_line(250, 30, 270, 50, 4);
  d.draw_line(270, 50, 270, 30, 4);
  d.draw_line(290, 30, 290, 50, 4);
  // A box of no height: the bottom of the U.
  d.draw_box(290, 50, 310, 50, 4);
  d.draw_line(310, 30, 310, 50, 4);
}

}  // namespace

void draw_help_header(Game& game) {
  Device& d = game.device;
  draw_help_gallows(d);
  draw_word_instruction(d);
  draw_word_menu(d);
  // The lines to x 320 end one pixel past the edge and are clipped there.
  d.draw_line(0, 25, 320, 25, 1);
  d.draw_line(190, 55, 310, 55, 4);
  d.draw_line(180, 57, 320, 57, 4);
}

}  // namespace tavek
