#include "pictures.hpp"

#include <array>
#include <cstddef>

#include "game/picture_files.hpp"

namespace tavek::art {
namespace {

// The routine for each of the game's picture files, in the order of its list.
using Draw = void (*)(Framebuffer&);
constexpr auto kDrawers = std::to_array<Draw>(
    {draw_stars, draw_logo, draw_back, draw_level1, draw_level2, draw_level3, draw_level4,
     draw_level5, draw_level6, draw_level7, draw_level8, draw_level9, draw_gameover, draw_blam});

// A picture added to the list needs its routine here, in the same place.
static_assert(kDrawers.size() == kGamePictures.size(),
              "every picture of kGamePictures needs its routine in kDrawers");

constexpr std::array<Picture, kGamePictures.size()> pictures() {
  std::array<Picture, kGamePictures.size()> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = {kGamePictures[i], kDrawers[i]};
  return table;
}
constexpr std::array<Picture, kGamePictures.size()> kPictures = pictures();

}  // namespace

std::span<const Picture> all_pictures() { return kPictures; }

Framebuffer paint_picture(const Picture& picture) {
  Framebuffer fb;
  picture.draw(fb);
  return fb;
}

}  // namespace tavek::art
