#pragma once
#include <sys/types.h>

#include <string>

namespace tavek {

// Asks what OpenGL a window here would get (its GL_RENDERER), in a child
// process of its own, so that the game's process never loads an OpenGL
// driver only to hear that it would draw with the CPU. Mesa's software
// driver brings a large library and a thread per core, which would stay for
// the whole game.
class GlQuestion {
 public:
  GlQuestion() = default;
  ~GlQuestion();
  GlQuestion(GlQuestion&& other) noexcept;
  GlQuestion& operator=(GlQuestion&&) = delete;
  GlQuestion(const GlQuestion&) = delete;
  GlQuestion& operator=(const GlQuestion&) = delete;

  // Starts the child. Call it before SDL starts its video here: the child is
  // a copy of this process and starts its own.
  void ask();

  // The child's answer, waiting for it at most `timeout_s`: the renderer's
  // name, or "" where there is no OpenGL, no answer or no child.
  std::string answer(double timeout_s);

 private:
  void end_child();

  pid_t m_child = -1;
  int m_pipe = -1;
};

}  // namespace tavek
