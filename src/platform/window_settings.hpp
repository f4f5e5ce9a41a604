#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "platform/key_script.hpp"

namespace tavek {

class Platform;

// How the screen's pixels are shaped in the window: as on the CRT the game
// was made for (each pixel 1.2 times as tall as wide, the screen 4:3), or
// square (the screen 16:10).
enum class PixelAspect { Crt, Square };

inline constexpr int kLargestWindowScale = 10;

// What the command line asks of a window.
struct WindowSettings {
  PixelAspect aspect = PixelAspect::Crt;
  bool fullscreen = false;
  int volume = 50;  // 0 to 100
  bool mute = false;
  // The window's first size: each screen pixel `scale` pixels wide (1 to
  // kLargestWindowScale), or 0 for a size that suits the display. A window
  // that would not fit the display is made smaller.
  int scale = 0;
  // The time of day at which the clock starts; the local time if unset.
  std::optional<double> clock_s;
  // Replayed at real speed before the player takes over.
  KeyScript script;
  // Where the key script's shots go when their names are relative.
  std::filesystem::path shot_dir = ".";
  // The game folder of the run.
  std::filesystem::path game_dir = ".";
  // Where F12 writes its screenshots; made when the first is saved.
  std::filesystem::path screenshot_dir = ".";
};

// Opens a window platform, or writes why it cannot on `err` and returns null.
using WindowPlatformFactory =
    std::function<std::unique_ptr<Platform>(const WindowSettings& settings, std::ostream& err)>;

}  // namespace tavek
