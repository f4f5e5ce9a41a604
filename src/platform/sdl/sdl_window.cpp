#include "platform/sdl/sdl_window.hpp"

namespace tavek {
namespace {

std::uint32_t to_argb(const Rgb6& colour) {
  auto eight = [](std::uint8_t six) { return static_cast<std::uint32_t>(dac_to_8bit(six)); };
  return 0xFF000000u | eight(colour.r) << 16 | eight(colour.g) << 8 | eight(colour.b);
}

}  // namespace

bool SdlWindow::open(PixelAspect aspect, bool fullscreen, std::string& error) {
  m_aspect = aspect;
  SDL_Rect bounds{0, 0, 1024, 768};
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) SDL_GetDisplayBounds(0, &bounds);
  int w = 0, h = 0;
  start_window_size(bounds.w * 9 / 10, bounds.h * 9 / 10, aspect, w, h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  m_window = SDL_CreateWindow("tavek", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!m_window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(m_window, kScreenWidth, kScreenWidth * 3 / 4);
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
  if (m_target) SDL_DestroyTexture(m_target);
  if (m_screen) SDL_DestroyTexture(m_screen);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_window) SDL_DestroyWindow(m_window);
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

void SdlWindow::draw(const Frame& frame) {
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
  const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::set_title(const std::string& title) { SDL_SetWindowTitle(m_window, title.c_str()); }

}  // namespace tavek
