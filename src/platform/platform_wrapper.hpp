#pragma once
#include "platform/platform.hpp"

namespace tavek {

// A platform that stands around another and passes every call through to
// it. A wrapper (the recorder, the film, a test's or a benchmark's watch)
// overrides only the calls it looks at and passes those on too, so the game
// plays exactly as it would on the platform inside.
class PlatformWrapper : public Platform {
 public:
  explicit PlatformWrapper(Platform& inner) : m_inner(inner) {}

  void present(const Frame& frame) override { m_inner.present(frame); }
  void take_keys(KeyBuffer& buffer) override { m_inner.take_keys(buffer); }
  void forget_typed_keys() override { m_inner.forget_typed_keys(); }
  double time_of_day_s() override { return m_inner.time_of_day_s(); }
  double monotonic_s() override { return m_inner.monotonic_s(); }
  void start_tone(double frequency_hz, double duration_s) override {
    m_inner.start_tone(frequency_hz, duration_s);
  }
  void idle() override { m_inner.idle(); }
  void wait_frame() override { m_inner.wait_frame(); }
  void await(Awaited input) override { m_inner.await(input); }

 protected:
  Platform& inner() { return m_inner; }

 private:
  Platform& m_inner;
};

}  // namespace tavek
