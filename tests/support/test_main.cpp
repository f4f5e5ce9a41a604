// The tests' main(), which starts as the game's does: it notes the name the
// program was started by, so that a build on the portable POSIX calls finds
// its own file as the game does.
#include <gtest/gtest.h>

#include "system/places.hpp"

int main(int argc, char** argv) {
  tavek::os::note_program_name(argc > 0 ? argv[0] : nullptr);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
