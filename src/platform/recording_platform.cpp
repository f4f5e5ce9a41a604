/*
 * Notes the keys each look at the keyboard brings, with their time, and writes them out as a key
 * script.
 */
#include "platform/recording_platform.hpp"

#include "platform/key_script.hpp"

namespace tavek {

void RecordingPlatform::take_keys(KeyBuffer& buffer) {
  // Keys before this position are still unread from earlier calls and were noted then.
  const std::size_t before = buffer.size();
  inner().take_keys(buffer);
  if (m_recording == Recording::On && buffer.size() > before) {
    m_arrivals.push_back({inner().monotonic_s(), {buffer.begin() + before, buffer.end()}});
  }
}

std::string RecordingPlatform::script(float seed, double clock_s) const {
  return write_key_script(seed, clock_s, m_arrivals);
}

}  // namespace tavek
