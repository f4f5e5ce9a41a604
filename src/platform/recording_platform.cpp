#include "platform/recording_platform.hpp"

#include <cmath>
#include <cstdio>

#include "platform/headless/key_script.hpp"

namespace tavek {

void RecordingPlatform::take_keys(KeyBuffer& buffer) {
  const std::size_t before = buffer.size();
  m_inner.take_keys(buffer);
  if (buffer.size() > before) {
    m_arrivals.push_back({m_inner.monotonic_s(), {buffer.begin() + before, buffer.end()}});
  }
}

std::string format_clock(double clock_s) {
  const long long hundredths = std::llround(std::floor(clock_s * 100.0));
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", hundredths / 360000 % 24,
                hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
  return text;
}

std::string RecordingPlatform::script(float seed, double clock_s) const {
  char line[64];
  std::snprintf(line, sizeof line, "seed %.9g\n", seed);
  std::string out = "# recorded by tavek\n";
  out += line;
  out += "clock " + format_clock(clock_s) + "\n";
  double last_s = 0.0;
  for (const Arrival& arrival : m_arrivals) {
    if (arrival.at_s - last_s >= 0.001) {
      std::snprintf(line, sizeof line, "wait %.3f\n", arrival.at_s - last_s);
      out += line;
    }
    last_s = arrival.at_s;
    for (std::size_t i = 0; i < arrival.keys.size();) {
      std::size_t used = 1;
      const std::string name = key_name(arrival.keys, i, used);
      if (!name.empty()) out += "key " + name + "\n";
      i += used;
    }
  }
  return out;
}

}  // namespace tavek
