#include "rounds/gallows.hpp"

namespace tavek {
namespace {

// The base: two triangles with a common upright edge at x = 240.
void draw_base_outline(Device& d, int colour) {
  d.draw_line(240, 130, 240, 150, colour);
  d.draw_line(240, 130, 205, 140, colour);
  d.draw_line(205, 140, 240, 150, colour);
  d.draw_line(240, 130, 275, 140, colour);
  d.draw_line(275, 140, 240, 150, colour);
}

// The frame blanks its box first, so every round starts from an empty
// picture even after a finished figure.
void draw_frame(Device& d) {
  d.draw_box(200, 50, 290, 155, 1);
  d.fill_box(201, 51, 289, 154, 0);
  draw_gallows_base(d);
  d.draw_line(240, 129, 240, 55, 28);
  d.draw_line(240, 55, 270, 55, 28);
  d.draw_line(270, 55, 270, 65, 28);
}

void draw_head(Device& d) {
  d.draw_circle(270, 74, 10, 1);
  d.draw_line(265, 72, 267, 73, 1);
  d.draw_line(273, 72, 271, 73, 1);
  d.set_pixel(273, 74, 1);
  d.set_pixel(265, 74, 1);
  d.draw_line(266, 78, 272, 78, 1);
}

void draw_body(Device& d) { d.draw_line(270, 83, 270, 114, 1); }

void draw_left_arm(Device& d) {
  d.draw_line(270, 93, 260, 104, 1);
  d.draw_line(260, 104, 260, 114, 1);
  d.draw_circle(260, 115, 1, 1);
}

void draw_right_arm(Device& d) {
  d.draw_line(270, 93, 280, 104, 1);
  d.draw_line(280, 104, 280, 114, 1);
  d.draw_circle(280, 115, 1, 1);
}

// The left leg has a short foot; the right one is a single longer stroke.
void draw_left_leg(Device& d) {
  d.draw_line(270, 115, 260, 125, 1);
  d.draw_line(260, 125, 265, 130, 1);
}

void draw_right_leg(Device& d) { d.draw_line(270, 115, 285, 135, 1); }

}  // namespace

void draw_gallows_base(Device& d) {
  draw_base_outline(d, 6);
  // Each half is filled while its outline is still in the fill colour, which
  // stops the fill; the outline is drawn over it afterwards.
  d.flood_fill(251, 140, 6);
  d.flood_fill(230, 140, 6);
  draw_base_outline(d, 42);
}

void draw_gallows_stage(Game& game, int stage) {
  Device& d = game.device;
  switch (stage) {
    case 7:
      return draw_frame(d);
    case 5:
      return draw_head(d);
    case 4:
      return draw_body(d);
    case 3:
      return draw_left_arm(d);
    case 2:
      return draw_right_arm(d);
    case 1:
      return draw_left_leg(d);
    case 0:
      return draw_right_leg(d);
    default:
      return;
  }
}

}  // namespace tavek
