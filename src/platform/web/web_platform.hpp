#pragma once
#include <memory>
#include <ostream>

#include "platform/platform.hpp"
#include "platform/window_settings.hpp"

namespace tavek {

// The folder the page keeps in the browser's storage, mounted by the page
// before the game starts; the game's own folder is packaged with the page.
inline constexpr const char* kWebSaveDir = "/save";

// The game on a web page: the screen on the page's canvas, the keys from its
// keydown events, the speaker through WebAudio, and the files the game writes
// kept in the browser's storage. Every wait yields to the page.
std::unique_ptr<Platform> make_web_platform(const WindowSettings& settings, std::ostream& err);

}  // namespace tavek
