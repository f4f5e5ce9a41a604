#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/key_script.hpp"

// A key script is read from a file someone hands the game: whatever it holds,
// reading it either succeeds or fails with a message naming its line (a run
// then ends with status 2), never worse. A script that reads is written back
// by the recorder's writer, and that text reads again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavek::KeyScript script;
  try {
    script = tavek::parse_key_script(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const tavek::KeyScriptError&) {
    return 0;
  }
  std::vector<tavek::KeyArrival> arrivals;
  double at_s = 0;
  for (const tavek::ScriptStep& step : script.steps) {
    if (step.kind == tavek::ScriptStep::Kind::Wait) at_s += step.seconds;
    if (step.kind == tavek::ScriptStep::Kind::Keys) {
      const std::span<const std::uint8_t> keys = script.keys(step);
      arrivals.push_back({at_s, {keys.begin(), keys.end()}});
    }
  }
  const std::string written =
      tavek::write_key_script(script.seed.value_or(0), script.clock_s.value_or(0), arrivals);
  try {
    tavek::parse_key_script(written);
  } catch (const tavek::KeyScriptError&) {
    __builtin_trap();
  }
  return 0;
}
