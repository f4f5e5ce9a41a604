#include "platform/sdl/sdl_window.hpp"

#include <algorithm>

#include "platform/sdl/window_icon.hpp"
#include "platform/sdl/x11_window.hpp"

namespace tavek {
namespace {

std::uint32_t to_argb(const Rgb6& colour) {
  return 0xFF000000u | std::uint32_t{dac_to_8bit(colour.r)} << 16 |
         std::uint32_t{dac_to_8bit(colour.g)} << 8 | dac_to_8bit(colour.b);
}

// The GL_RENDERER string of the OpenGL that a window would get, or "" when
// there is none. A hidden window of its own asks, so the game's window is
// never made an OpenGL one for nothing.
std::string gl_renderer_name() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return "";
  std::string name;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = get_string ? get_string(kGlRenderer) : nullptr;
    if (text) name = reinterpret_cast<const char*>(text);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return name;
}

// Whether to draw through an SDL renderer rather than into the window's
// surface. A player who names a renderer in SDL_RENDER_DRIVER gets it.
bool wants_renderer() {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked && *asked) return SDL_strcasecmp(asked, "software") != 0;
  const std::string gl = gl_renderer_name();
  return !gl.empty() && !names_software_rasterizer(gl);
}

// Whether a 32-bit pixel format keeps each channel in a byte of its own, as
// ViewScaler mixes them.
bool byte_channels(const SDL_PixelFormat& format) {
  auto whole_byte = [](Uint32 mask) {
    return mask == 0 || mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u ||
           mask == 0xFF000000u;
  };
  return format.BytesPerPixel == 4 && whole_byte(format.Rmask) && whole_byte(format.Gmask) &&
         whole_byte(format.Bmask) && whole_byte(format.Amask);
}

// The game's icon on the window's frame and in the desktop's list of windows
// (on X11, SDL writes it into _NET_WM_ICON).
void set_game_icon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(kWindowIconRgb), kWindowIconSide, kWindowIconSide, 24,
      kWindowIconSide * 3, SDL_PIXELFORMAT_RGB24);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

bool names_software_rasterizer(std::string_view gl_renderer) {
  for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (gl_renderer.find(software) != std::string_view::npos) return true;
  }
  return false;
}

bool SdlWindow::open(PixelAspect aspect, bool fullscreen, int scale, std::string& error) {
  m_aspect = aspect;
  SDL_Rect bounds{0, 0, 1024, 768};
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) SDL_GetDisplayBounds(0, &bounds);
  int w = 0, h = 0;
  start_window_size(bounds.w * 9 / 10, bounds.h * 9 / 10, aspect, w, h, scale);
  const bool renderer = wants_renderer();
  // SDL would otherwise hand the window's surface to OpenGL again on X11.
  if (!renderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  m_window = SDL_CreateWindow("tavek", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m_window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  set_game_icon(m_window);
  SDL_SetWindowMinimumSize(m_window, kScreenWidth, kScreenWidth * 3 / 4);
  SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
  SDL_GetWindowSize(m_window, &m_windowed.w, &m_windowed.h);
  if (renderer && !open_renderer(error)) return false;
  if (fullscreen) set_full_screen(true);
  return true;
}

bool SdlWindow::open_renderer(std::string& error) {
  m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (!m_renderer) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  m_screen = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (!m_screen) {
    error = std::string("cannot make the screen texture: ") + SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(m_screen, SDL_ScaleModeNearest);
  return true;
}

SdlWindow::~SdlWindow() {
  if (m_staging) SDL_FreeSurface(m_staging);
  if (m_target) SDL_DestroyTexture(m_target);
  if (m_screen) SDL_DestroyTexture(m_screen);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_window) SDL_DestroyWindow(m_window);
}

void SdlWindow::draw(const Frame& frame) {
  if (m_renderer) {
    draw_with_renderer(frame);
  } else {
    draw_on_surface(frame);
  }
}

void SdlWindow::draw_on_surface(const Frame& frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(m_window);
  if (!surface) return;
  const ViewRect view = view_rect(surface->w, surface->h, m_aspect);
  if (view.w == 0) return;
  // The bars on either side (or above and below), drawn every time: a new or
  // resized surface holds nothing yet, and they cost little.
  const SDL_Rect bars[] = {{0, 0, view.x, surface->h},
                           {view.x + view.w, 0, surface->w - view.x - view.w, surface->h},
                           {0, 0, surface->w, view.y},
                           {0, view.y + view.h, surface->w, surface->h - view.y - view.h}};
  SDL_FillRects(surface, bars, 4, SDL_MapRGB(surface->format, 0, 0, 0));
  m_scaler.set_view(view.w, view.h);

  const bool direct = byte_channels(*surface->format);
  if (!direct && (!m_staging || m_staging->w != view.w || m_staging->h != view.h)) {
    if (m_staging) SDL_FreeSurface(m_staging);
    m_staging = SDL_CreateRGBSurfaceWithFormat(0, view.w, view.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_staging) return;
  }
  SDL_Surface* target = direct ? surface : m_staging;
  std::array<std::uint32_t, 256> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb6& c = frame.palette[i];
    colours[i] = SDL_MapRGB(target->format, dac_to_8bit(c.r), dac_to_8bit(c.g), dac_to_8bit(c.b));
  }
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  auto* first = static_cast<std::uint8_t*>(target->pixels);
  if (direct) first += static_cast<std::ptrdiff_t>(view.y) * target->pitch + view.x * 4;
  m_scaler.draw(frame.pixels, colours, reinterpret_cast<std::uint32_t*>(first), target->pitch / 4);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (!direct) {
    SDL_Rect place{view.x, view.y, view.w, view.h};
    SDL_BlitSurface(m_staging, nullptr, surface, &place);
  }
  SDL_UpdateWindowSurface(m_window);
}

bool SdlWindow::ensure_target(int factor) {
  if (m_target && factor == m_target_factor) return true;
  if (m_target) SDL_DestroyTexture(m_target);
  m_target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               kScreenWidth * factor, kScreenHeight * factor);
  m_target_factor = m_target ? factor : 0;
  if (m_target) SDL_SetTextureScaleMode(m_target, SDL_ScaleModeLinear);
  return m_target != nullptr;
}

void SdlWindow::draw_with_renderer(const Frame& frame) {
  std::array<std::uint32_t, 256> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = to_argb(frame.palette[i]);
  for (std::size_t i = 0; i < m_argb.size(); ++i) m_argb[i] = colours[frame.pixels[i]];
  SDL_UpdateTexture(m_screen, nullptr, m_argb.data(), kScreenWidth * 4);

  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m_renderer, &w, &h);
  const ViewRect view = view_rect(w, h, m_aspect);
  const SDL_Rect place{view.x, view.y, view.w, view.h};
  const bool sharp = ensure_target(prescale_factor(view));
  if (sharp) {
    SDL_SetRenderTarget(m_renderer, m_target);
    SDL_RenderCopy(m_renderer, m_screen, nullptr, nullptr);
  }
  SDL_SetRenderTarget(m_renderer, nullptr);
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  SDL_RenderCopy(m_renderer, sharp ? m_target : m_screen, nullptr, &place);
  SDL_RenderPresent(m_renderer);
}

void SdlWindow::toggle_full_screen() {
  set_full_screen((SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0);
}

void SdlWindow::set_full_screen(bool full) {
  const bool was_full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (full == was_full) return;
  const bool bare = on_bare_x_server(m_window);
  // With no window manager, only the game moves or sizes its window, so the
  // place it had when it opened is the window's place. Asking SDL instead
  // goes wrong when F11 comes fast: the server's word that the window filled
  // the display may arrive after it left full screen, and the display's size
  // would be taken for the window's from then on.
  if (full && !bare) {
    SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
    SDL_GetWindowSize(m_window, &m_windowed.w, &m_windowed.h);
  }
  SDL_SetWindowFullscreen(m_window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!bare) return;
  SDL_Rect bounds = m_windowed;
  if (full) SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(m_window), 0), &bounds);
  place_x_window(m_window, bounds);
}

void SdlWindow::set_title(const std::string& title) { SDL_SetWindowTitle(m_window, title.c_str()); }

}  // namespace tavek
