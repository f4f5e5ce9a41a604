#include "app/run_program.hpp"

#include <iostream>

#include "services/errors.hpp"

namespace tavek {

int run_program(Device& device, const std::function<void()>& body, std::ostream& errors) {
  try {
    body();
    return 0;
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (const FatalError& error) {
    errors << "tavek: " << error.what() << "\n";
    try {
      device.show_fatal_error(error);
    } catch (const ProgramEnd&) {
      // A key script used up at the last key wait still ends as a failure.
    } catch (const FatalError&) {
    }
    return 1;
  }
}

}  // namespace tavek
