#pragma once
#include <array>

namespace tavek {

// Every picture file the game loads, by the names it loads them with, in the
// order it first shows them. The game also asks for "Back.VKD", "Blam.vkd"
// and "Level6.lev"; its file lookup ignores letter case, so one file each
// serves both spellings. The art tool draws these files, the build installs
// them (it reads the names from the list below, one a line) and the data
// checker looks for each. A name on the list must be one the game's code
// loads, or the checker would call a folder without it broken.
// clang-format off
inline constexpr auto kGamePictures = std::to_array<const char*>({
    "Stars.VKD",
    "logo.vkd",
    "Back.vkd",
    "level1.lev",
    "level2.lev",
    "level3.lev",
    "level4.lev",
    "level5.lev",
    "level6.lev",
    "level7.lev",
    "level8.lev",
    "level9.lev",
    "Gameover.vkd",
    "blam.vkd",
});
// clang-format on

}  // namespace tavek
