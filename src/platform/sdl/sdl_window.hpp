#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.hpp"
#include "platform/sdl/view_rect.hpp"
#include "platform/sdl/view_scaler.hpp"
#include "platform/window_settings.hpp"

namespace tavek {

// Whether an OpenGL renderer's name (GL_RENDERER) is one of Mesa's software
// rasterizers, which draw with the CPU.
bool names_software_rasterizer(std::string_view gl_renderer);

// The window and how it draws the screen into the largest rectangle of the
// screen's shape, with black bars around it: each screen pixel enlarged by a
// whole factor with sharp edges, then shrunk smoothly to the view.
//
// It draws in one of two ways, whichever costs the player less. With a
// graphics card, the 320 x 200 frame goes into a streaming texture, is enlarged
// into a target texture and drawn to the view by the card. Where OpenGL would
// run on the CPU (Mesa's llvmpipe, as under Xvfb, or no driver at all), the
// view is scaled in memory by a ViewScaler straight into the window's own
// pixels, which the X server takes by shared memory.
class SdlWindow {
 public:
  // Opens the window; false with a reason.
  bool open(PixelAspect aspect, bool fullscreen, std::string& error);
  ~SdlWindow();

  void draw(const Frame& frame);
  void toggle_full_screen();
  void set_title(const std::string& title);

 private:
  bool open_renderer(std::string& error);
  void draw_with_renderer(const Frame& frame);
  void draw_on_surface(const Frame& frame);
  bool ensure_target(int factor);
  void set_full_screen(bool full);

  PixelAspect m_aspect = PixelAspect::Crt;
  SDL_Window* m_window = nullptr;
  // Where the window is and how big, while it is not full screen.
  SDL_Rect m_windowed{};

  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_screen = nullptr;
  SDL_Texture* m_target = nullptr;
  int m_target_factor = 0;
  std::array<std::uint32_t, kScreenBytes> m_argb{};

  ViewScaler m_scaler;
  SDL_Surface* m_staging = nullptr;  // for a window whose pixels are not 8-bit channels
};

}  // namespace tavek
