#pragma once
#include <functional>
#include <iostream>

#include "services/device.hpp"

namespace tavek {

// Runs the game's body until one of the program's endings reaches it and
// returns the exit status: 0 for a normal end, 1 after a fatal error, which
// is shown on the screen (and written to `errors`) and waits for a key first.
int run_program(Device& device, const std::function<void()>& body,
                std::ostream& errors = std::cerr);

}  // namespace tavek
