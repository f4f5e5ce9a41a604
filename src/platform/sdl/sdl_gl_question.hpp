#pragma once
#include <string>

#include "system/child_process.hpp"

namespace tavek {

// Asks what OpenGL a window here would get (its GL_RENDERER), in a child
// process of its own, so that the game's process never loads an OpenGL
// driver only to hear that it would draw with the CPU. Mesa's software
// driver brings a large library and a thread per core, which would stay for
// the whole game. Where the system starts no such child, nothing is asked.
class GlQuestion {
 public:
  // Starts the child. Call it before SDL starts its video here: the child is
  // a copy of this process and starts its own.
  void ask();

  // The child's answer, waiting for it at most `timeout_s`: the renderer's
  // name, or "" where there is no OpenGL, no answer or no child.
  std::string answer(double timeout_s);

 private:
  os::ChildAnswer m_child;
};

}  // namespace tavek
