#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/pc.hpp"
#include "platform/sdl/drawing_path.hpp"
#include "platform/sdl/view_rect.hpp"
#include "platform/sdl/view_scaler.hpp"
#include "platform/window_settings.hpp"
#include "screen/screen.hpp"

namespace tavek {

// Frees an SDL object with the call that frees its kind.
template <auto Free>
struct SdlFree {
  template <typename T>
  void operator()(T* object) const {
    Free(object);
  }
};

// The window and how it draws the screen into the largest rectangle of the
// screen's shape, with black bars around it: each screen pixel enlarged by a
// whole factor with sharp edges, then shrunk smoothly to the view.
//
// It draws in one of two ways (DrawingPath), whichever costs the player less.
// With a graphics card, the 320 x 200 frame goes into a streaming texture, is
// enlarged into a target texture and drawn to the view by the card. Where
// OpenGL would run on the CPU (Mesa's llvmpipe, as under Xvfb, or no driver at
// all), the view is scaled in memory by a ViewScaler straight into the
// window's own pixels, which the X server takes by shared memory; only the
// part of the view that shows what changed since the last frame is scaled
// and handed over again.
//
// It owns its SDL objects, so it can be moved but not copied.
class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  SdlWindow(SdlWindow&&) = default;
  // Replacing an open window would free its objects in the wrong order.
  SdlWindow& operator=(SdlWindow&&) = delete;

  // Opens the window, first at the size `scale` asks for (WindowSettings);
  // false with a reason.
  bool open(PixelAspect aspect, bool fullscreen, int scale, DrawingPath path, std::string& error);

  // Shows the frame; `whole` when the window's last picture may be gone (the
  // window was uncovered, resized or switched to or from full screen).
  void draw(const Frame& frame, bool whole);
  void toggle_full_screen();
  void set_title(const std::string& title);

 private:
  bool open_renderer(std::string& error);
  void draw_with_renderer(const Frame& frame, ScreenRect changed);
  void draw_on_surface(const Frame& frame, ScreenRect changed, bool whole);
  bool ensure_target(int factor);
  void set_full_screen(bool full);

  PixelAspect m_aspect = PixelAspect::Crt;
  // Declared in the order they are made: each goes before what it was made in.
  std::unique_ptr<SDL_Window, SdlFree<SDL_DestroyWindow>> m_window;
  // Where the window is and how big, while it is not full screen.
  SDL_Rect m_windowed{};

  std::unique_ptr<SDL_Renderer, SdlFree<SDL_DestroyRenderer>> m_renderer;
  std::unique_ptr<SDL_Texture, SdlFree<SDL_DestroyTexture>> m_screen;
  std::unique_ptr<SDL_Texture, SdlFree<SDL_DestroyTexture>> m_target;
  int m_target_factor = 0;
  std::array<std::uint32_t, kScreenBytes> m_argb{};

  ViewScaler m_scaler;
  // For a window whose pixels are not 8-bit channels.
  std::unique_ptr<SDL_Surface, SdlFree<SDL_FreeSurface>> m_staging;

  // What the window shows now, to tell what the next frame changes.
  bool m_drawn = false;
  Pixels m_shown{};
  Palette m_shown_palette{};
  const SDL_Surface* m_shown_surface = nullptr;
  int m_shown_w = 0, m_shown_h = 0;
};

}  // namespace tavek
