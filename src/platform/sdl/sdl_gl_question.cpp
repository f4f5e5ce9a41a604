#include "platform/sdl/sdl_gl_question.hpp"

#include <SDL.h>

namespace tavek {
namespace {

// The GL_RENDERER string of the OpenGL that a window would get, or "" when
// there is none. A hidden window asks.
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

// What the child does: start its own SDL and ask.
std::string ask_in_child() { return SDL_Init(SDL_INIT_VIDEO) == 0 ? gl_renderer_name() : ""; }

}  // namespace

void GlQuestion::ask() { m_child.start(ask_in_child); }

std::string GlQuestion::answer(double timeout_s) { return m_child.answer(timeout_s).value_or(""); }

}  // namespace tavek
