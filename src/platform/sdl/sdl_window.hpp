#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/platform.hpp"
#include "platform/sdl/view_rect.hpp"
#include "platform/window_settings.hpp"

namespace tavek {

// The window and how it draws the screen: the 320 x 200 frame goes into a
// streaming texture, is enlarged by a whole factor with sharp pixels into a
// target texture, and that is drawn smoothly into the largest rectangle of
// the screen's shape, with black bars around it.
class SdlWindow {
 public:
  // Opens the window; false with a reason.
  bool open(PixelAspect aspect, bool fullscreen, std::string& error);
  ~SdlWindow();

  void draw(const Frame& frame);
  void toggle_full_screen();
  void set_title(const std::string& title);

 private:
  bool ensure_target(int factor);

  PixelAspect m_aspect = PixelAspect::Crt;
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_screen = nullptr;
  SDL_Texture* m_target = nullptr;
  int m_target_factor = 0;
  std::array<std::uint32_t, kScreenBytes> m_argb{};
};

}  // namespace tavek
