#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/key_script.hpp"

// A key script is read from a file someone hands the game: whatever it holds,
// reading it either succeeds or fails with a message, never worse.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    tavek::parse_key_script(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const tavek::KeyScriptError&) {
  }
  return 0;
}
