#include "platform/sdl/sdl_gl_question.hpp"

// Windows draws through Direct3D and never asks OpenGL: the window does not
// start the question there, which has no child to ask (see the end).
#ifndef _WIN32
#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <utility>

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

// The child's whole life: ask, write the name down the pipe, and go without
// running anything of the parent's (no destructors, no exit handlers).
[[noreturn]] void answer_in_child(int out) {
  std::string name;
  if (SDL_Init(SDL_INIT_VIDEO) == 0) name = gl_renderer_name();
  std::size_t written = 0;
  while (written < name.size()) {
    const ssize_t n = write(out, name.data() + written, name.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  _exit(0);
}

}  // namespace

GlQuestion::GlQuestion(GlQuestion&& other) noexcept
    : m_child(std::exchange(other.m_child, -1)), m_pipe(std::exchange(other.m_pipe, -1)) {}

GlQuestion::~GlQuestion() { end_child(); }

void GlQuestion::ask() {
  if (m_child > 0) return;
  int ends[2];
  if (pipe(ends) != 0) return;
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    answer_in_child(ends[1]);
  }
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    return;
  }
  m_child = child;
  m_pipe = ends[0];
}

std::string GlQuestion::answer(double timeout_s) {
  std::string name;
  bool whole = false;
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(timeout_s));
  while (m_pipe >= 0) {
    const auto left = std::chrono::duration<double, std::milli>(until - Clock::now()).count();
    pollfd ready{m_pipe, POLLIN, 0};
    if (left <= 0 || poll(&ready, 1, static_cast<int>(std::ceil(left))) <= 0) break;
    char chunk[256];
    const ssize_t n = read(m_pipe, chunk, sizeof chunk);
    whole = n == 0;  // the child has said all it will
    if (n <= 0) break;
    name.append(chunk, static_cast<std::size_t>(n));
  }
  end_child();
  return whole ? name : "";
}

// A child that has not answered in time is not waited for any longer.
void GlQuestion::end_child() {
  if (m_pipe >= 0) close(m_pipe);
  m_pipe = -1;
  if (m_child <= 0) return;
  int status = 0;
  if (waitpid(m_child, &status, WNOHANG) == 0) {
    kill(m_child, SIGKILL);
    waitpid(m_child, &status, 0);
  }
  m_child = -1;
}

}  // namespace tavek
#else
#include <utility>

namespace tavek {

GlQuestion::GlQuestion(GlQuestion&& other) noexcept
    : m_child(std::exchange(other.m_child, -1)), m_pipe(std::exchange(other.m_pipe, -1)) {}
GlQuestion::~GlQuestion() = default;
void GlQuestion::ask() {}
std::string GlQuestion::answer(double) { return ""; }
void GlQuestion::end_child() {}

}  // namespace tavek
#endif
