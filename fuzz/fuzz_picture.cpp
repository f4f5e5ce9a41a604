#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_game.hpp"
#include "services/errors.hpp"
#include "services/picture.hpp"

// A picture file of any length and any header loads without writing past the
// screen, both from memory and as the game loads it from its folder, where a
// file without a whole header ends the game with "Bad file mode".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tavek::Framebuffer screen;
  tavek::load_picture_bytes(screen, std::span<const std::uint8_t>(data, size));

  tavek::fuzzing::write_data_file("Pic.vkd", data, size);
  tavek::fuzzing::FuzzGame run;
  try {
    run.device.load_picture("pic.VKD");
  } catch (const tavek::FatalError&) {
  }
  return 0;
}
