/*
 * Turns frames of palette indices into pixels in a window, either through an SDL renderer with two
 * textures or in memory on the window's surface. open() has to succeed before anything else is
 * called, and the path it takes holds from then on, because draw() chooses by whether m_renderer
 * exists. draw() compares each frame with the last one it was given and hands the changed
 * rectangle to that path. open() and set_full_screen() share m_windowed, the place a window on a
 * bare X server goes back to.
 */
#include "platform/sdl/sdl_window.hpp"

#include <algorithm>

#include "platform/sdl/sdl_x11_window.hpp"
#include "platform/sdl/window_icon.hpp"

namespace tavek {
namespace {

// The layout of SDL_PIXELFORMAT_ARGB8888, which m_screen uses, with alpha always opaque: channels
// of 0xFF, 0 and 0 give 0xFFFF0000.
std::uint32_t to_argb(const Rgb6& colour) {
  return 0xFF000000u | std::uint32_t{dac_to_8bit(colour.r)} << 16 |
         std::uint32_t{dac_to_8bit(colour.g)} << 8 | dac_to_8bit(colour.b);
}

// Whether a 32-bit pixel format keeps each channel in a byte of its own, as
// ViewScaler mixes them.
bool byte_channels(const SDL_PixelFormat& format) {
  auto whole_byte = [](Uint32 mask) {
    // A mask of 0 is a channel the format lacks, often alpha, and passes. A ten-bit mask such as
    // 0x3FF00000 does not, and sends the drawing through m_staging.
    return mask == 0 || mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u ||
           mask == 0xFF000000u;
  };
  // The size is tested too, since a packed 24-bit format also has whole-byte masks but cannot be
  // written as 32-bit values.
  return format.BytesPerPixel == 4 && whole_byte(format.Rmask) && whole_byte(format.Gmask) &&
         whole_byte(format.Bmask) && whole_byte(format.Amask);
}

// The game's icon on the window's frame and in the desktop's list of windows
// (on X11, SDL writes it into _NET_WM_ICON).
void set_game_icon(SDL_Window* window) {
  // The surface borrows the icon's bytes without copying them, and freeing it leaves them alone.
  // The cast is there only because SDL takes a non-const pointer.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(kWindowIconRgb), kWindowIconSide, kWindowIconSide, 24,
      kWindowIconSide * 3, SDL_PIXELFORMAT_RGB24);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  // SDL has made its own copy of the icon by now.
  SDL_FreeSurface(icon);
}

}  // namespace

bool SdlWindow::open(PixelAspect aspect, bool fullscreen, int scale, DrawingPath path,
                     std::string& error) {
  m_aspect = aspect;
  // These values stand if neither call below can tell the display's size.
  SDL_Rect bounds{0, 0, 1024, 768};
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) SDL_GetDisplayBounds(0, &bounds);
  int w = 0, h = 0;
  // The size is chosen within nine tenths of the usable area: 1920 x 1080 gives 1728 x 972.
  start_window_size(bounds.w * 9 / 10, bounds.h * 9 / 10, aspect, w, h, scale);
  const bool renderer = path == DrawingPath::kRenderer;
  // SDL would otherwise hand the window's surface to OpenGL again on X11.
  if (!renderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  m_window.reset(SDL_CreateWindow("tavek", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!m_window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  set_game_icon(m_window.get());
  SDL_SetWindowMinimumSize(m_window.get(), kScreenWidth, kScreenWidth * 3 / 4);
  // Recorded before any switch to full screen, since set_full_screen() does not ask again on a
  // bare X server.
  SDL_GetWindowPosition(m_window.get(), &m_windowed.x, &m_windowed.y);
  SDL_GetWindowSize(m_window.get(), &m_windowed.w, &m_windowed.h);
  if (renderer && !open_renderer(error)) return false;
  if (fullscreen) set_full_screen(true);
  return true;
}

bool SdlWindow::open_renderer(std::string& error) {
  // ensure_target() draws into a texture, so the renderer must support render targets.
  m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_TARGETTEXTURE));
  if (!m_renderer) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  m_screen.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight));
  if (!m_screen) {
    error = std::string("cannot make the screen texture: ") + SDL_GetError();
    return false;
  }
  // Nearest keeps edges hard while the card enlarges this texture by a whole factor; the smooth
  // step belongs to m_target.
  SDL_SetTextureScaleMode(m_screen.get(), SDL_ScaleModeNearest);
  return true;
}

void SdlWindow::draw(const Frame& frame, bool whole) {
  ScreenRect changed = kWholeScreen;
  // Equal indices mean equal colours only under the same palette, so a palette change redraws the
  // whole screen. Before the first draw m_shown holds nothing that was ever displayed.
  if (m_drawn && !whole && frame.palette == m_shown_palette) {
    changed = changed_rect(m_shown, frame.pixels);
  }
  if (m_renderer) {
    draw_with_renderer(frame, changed);
  } else {
    draw_on_surface(frame, changed, whole);
  }
  m_shown = frame.pixels;
  m_shown_palette = frame.palette;
  m_drawn = true;
}

void SdlWindow::draw_on_surface(const Frame& frame, ScreenRect changed, bool whole) {
  // SDL owns this surface and may replace it after a resize, so it is fetched for every frame and
  // never freed here.
  SDL_Surface* surface = SDL_GetWindowSurface(m_window.get());
  if (!surface) return;
  const ViewRect view = view_rect(surface->w, surface->h, m_aspect);
  if (view.w == 0) return;
  // A new or resized surface holds nothing yet: the bars on either side (or
  // above and below) and the whole view go in.
  if (whole || surface != m_shown_surface || surface->w != m_shown_w || surface->h != m_shown_h) {
    // With a 1920 x 1080 surface and a 1440 x 1080 view at x = 240, the side bars are 240 wide
    // each and the other two have no height.
    const SDL_Rect bars[] = {{0, 0, view.x, surface->h},
                             {view.x + view.w, 0, surface->w - view.x - view.w, surface->h},
                             {0, 0, surface->w, view.y},
                             {0, view.y + view.h, surface->w, surface->h - view.y - view.h}};
    SDL_FillRects(surface, bars, 4, SDL_MapRGB(surface->format, 0, 0, 0));
    changed = kWholeScreen;
    // Makes the hand-over at the end cover the bars as well, which lie outside the view.
    whole = true;
    m_shown_surface = surface;
    m_shown_w = surface->w;
    m_shown_h = surface->h;
  }
  if (changed.empty()) return;
  // Compared before set_view() gives the scaler its new size.
  if (m_scaler.width() != view.w || m_scaler.height() != view.h) changed = kWholeScreen;
  m_scaler.set_view(view.w, view.h);

  const bool direct = byte_channels(*surface->format);
  // The staging surface is the size of the view, not the window, so drawing in it starts at 0, 0.
  // A new one is empty and needs the whole screen.
  if (!direct && (!m_staging || m_staging->w != view.w || m_staging->h != view.h)) {
    m_staging.reset(
        SDL_CreateRGBSurfaceWithFormat(0, view.w, view.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!m_staging) return;
    changed = kWholeScreen;
  }
  SDL_Surface* target = direct ? surface : m_staging.get();
  std::array<std::uint32_t, 256> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb6& c = frame.palette[i];
    // Mapped for the surface that is written to, which may order its channels differently from the
    // window.
    colours[i] = SDL_MapRGB(target->format, dac_to_8bit(c.r), dac_to_8bit(c.g), dac_to_8bit(c.b));
  }
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  // Read only after locking, as the pixel pointer of such a surface is valid only while it is
  // locked.
  auto* first = static_cast<std::uint8_t*>(target->pixels);
  // Pitch counts bytes, and a pixel takes four: a view at x = 240, y = 0 starts 960 bytes in.
  if (direct) first += static_cast<std::ptrdiff_t>(view.y) * target->pitch + view.x * 4;
  const ViewRect drawn = m_scaler.draw(
      frame.pixels, colours, reinterpret_cast<std::uint32_t*>(first), target->pitch / 4, changed);
  // Has to come before the blit, which SDL refuses on a locked surface.
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  SDL_Rect place{view.x + drawn.x, view.y + drawn.y, drawn.w, drawn.h};
  if (!direct) {
    SDL_Rect from{drawn.x, drawn.y, drawn.w, drawn.h};
    // The blit converts to the window's own pixel format.
    SDL_BlitSurface(m_staging.get(), &from, surface, &place);
  }
  if (whole) {
    SDL_UpdateWindowSurface(m_window.get());
  } else if (drawn.w > 0 && drawn.h > 0) {
    SDL_UpdateWindowSurfaceRects(m_window.get(), &place, 1);
  }
}

bool SdlWindow::ensure_target(int factor) {
  if (m_target && factor == m_target_factor) return true;
  m_target.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_TARGET, kScreenWidth * factor,
                                   kScreenHeight * factor));
  // m_target_factor is 0 whenever there is no target, and the next call tries again.
  m_target_factor = m_target ? factor : 0;
  if (m_target) SDL_SetTextureScaleMode(m_target.get(), SDL_ScaleModeLinear);
  return m_target != nullptr;
}

void SdlWindow::draw_with_renderer(const Frame& frame, ScreenRect changed) {
  // Only the changed rows go to the card; the texture keeps the rest.
  if (!changed.empty()) {
    std::array<std::uint32_t, 256> colours;
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = to_argb(frame.palette[i]);
    // Whole rows are sent, and bottom is exclusive: rows 10 to 12 cover indices 3200 up to 3840.
    const std::size_t from = static_cast<std::size_t>(changed.top) * kScreenWidth;
    const std::size_t to = static_cast<std::size_t>(changed.bottom) * kScreenWidth;
    for (std::size_t i = from; i < to; ++i) m_argb[i] = colours[frame.pixels[i]];
    const SDL_Rect rows{0, changed.top, kScreenWidth, changed.bottom - changed.top};
    SDL_UpdateTexture(m_screen.get(), &rows, &m_argb[from], kScreenWidth * 4);
  }

  int w = 0, h = 0;
  // Gives the size in pixels, which on a high-DPI display can exceed the window's size. It would
  // report a target texture's size if one were set, so the window must be the target here.
  SDL_GetRendererOutputSize(m_renderer.get(), &w, &h);
  const ViewRect view = view_rect(w, h, m_aspect);
  const SDL_Rect place{view.x, view.y, view.w, view.h};
  // Without a target the screen texture is drawn straight to the view, where a fractional scale
  // makes some pixels wider than others.
  const bool sharp = ensure_target(prescale_factor(view));
  if (sharp) {
    SDL_SetRenderTarget(m_renderer.get(), m_target.get());
    SDL_RenderCopy(m_renderer.get(), m_screen.get(), nullptr, nullptr);
  }
  SDL_SetRenderTarget(m_renderer.get(), nullptr);
  SDL_SetRenderDrawColor(m_renderer.get(), 0, 0, 0, 255);
  // Everything is redrawn even when nothing changed, because the back buffer's contents cannot be
  // relied on after a present. The clear also paints the bars.
  SDL_RenderClear(m_renderer.get());
  SDL_RenderCopy(m_renderer.get(), sharp ? m_target.get() : m_screen.get(), nullptr, &place);
  SDL_RenderPresent(m_renderer.get());
}

void SdlWindow::toggle_full_screen() {
  set_full_screen((SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0);
}

void SdlWindow::set_full_screen(bool full) {
  SDL_Window* window = m_window.get();
  const bool was_full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // Keeps a repeated request for full screen from recording the display's size as the window's.
  if (full == was_full) return;
  const bool bare = on_bare_x_server(window);
  // With no window manager, only the game moves or sizes its window, so the
  // place it had when it opened is the window's place. Asking SDL instead
  // goes wrong when F11 comes fast: the server's word that the window filled
  // the display may arrive after it left full screen, and the display's size
  // would be taken for the window's from then on.
  if (full && !bare) {
    SDL_GetWindowPosition(window, &m_windowed.x, &m_windowed.y);
    SDL_GetWindowSize(window, &m_windowed.w, &m_windowed.h);
  }
  SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!bare) return;
  SDL_Rect bounds = m_windowed;
  // An unknown display index is negative and becomes display 0. When leaving full screen, bounds
  // stays at m_windowed.
  if (full) SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds);
  place_x_window(window, bounds);
}

void SdlWindow::set_title(const std::string& title) {
  SDL_SetWindowTitle(m_window.get(), title.c_str());
}

}  // namespace tavek
