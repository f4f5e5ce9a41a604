#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tavek {

// Every picture file the game loads, by the names it loads them with (each
// matched without regard to case).
inline constexpr std::array<const char*, 14> kGamePictures = {
    "Stars.VKD",  "logo.vkd",   "Back.vkd",     "level1.lev", "level2.lev",
    "level3.lev", "level4.lev", "level5.lev",   "level6.lev", "level7.lev",
    "level8.lev", "level9.lev", "Gameover.vkd", "blam.vkd"};

// What is wrong with a picture file's bytes, or nothing: a picture is a full
// screen, a 7-byte header whose length says 64,000 and then 64,000 pixels.
std::optional<std::string> picture_problem(std::span<const std::uint8_t> bytes);

}  // namespace tavek
