#include "pictures.hpp"

#include <array>

namespace tavek::art {
namespace {

// The game names some of these files in two letter cases ("Back.VKD",
// "Blam.vkd", "Level6.lev"); its file lookup ignores case, so one file each
// serves both.
constexpr std::array<Picture, 14> kPictures = {{
    {"Stars.VKD", draw_stars},
    {"logo.vkd", draw_logo},
    {"Back.vkd", draw_back},
    {"level1.lev", draw_level1},
    {"level2.lev", draw_level2},
    {"level3.lev", draw_level3},
    {"level4.lev", draw_level4},
    {"level5.lev", draw_level5},
    {"level6.lev", draw_level6},
    {"level7.lev", draw_level7},
    {"level8.lev", draw_level8},
    {"level9.lev", draw_level9},
    {"Gameover.vkd", draw_gameover},
    {"blam.vkd", draw_blam},
}};

}  // namespace

std::span<const Picture> all_pictures() { return kPictures; }

Framebuffer paint_picture(const Picture& picture) {
  Framebuffer fb;
  picture.draw(fb);
  return fb;
}

}  // namespace tavek::art
