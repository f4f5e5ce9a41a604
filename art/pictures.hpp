#pragma once
#include <span>
#include <string_view>

#include "services/framebuffer.hpp"

namespace tavek::art {

// One picture file of the game and the routine that draws it on a black
// screen.
struct Picture {
  std::string_view file_name;
  void (*draw)(Framebuffer&);
};

// Every picture the game loads, in the order the game first shows them.
std::span<const Picture> all_pictures();

// A full screen with the picture drawn on it.
Framebuffer paint_picture(const Picture& picture);

void draw_stars(Framebuffer& fb);
void draw_logo(Framebuffer& fb);
void draw_back(Framebuffer& fb);
void draw_level1(Framebuffer& fb);
void draw_level2(Framebuffer& fb);
void draw_level3(Framebuffer& fb);
void draw_level4(Framebuffer& fb);
void draw_level5(Framebuffer& fb);
void draw_level6(Framebuffer& fb);
void draw_level7(Framebuffer& fb);
void draw_level8(Framebuffer& fb);
void draw_level9(Framebuffer& fb);
void draw_gameover(Framebuffer& fb);
void draw_blam(Framebuffer& fb);

}  // namespace tavek::art
