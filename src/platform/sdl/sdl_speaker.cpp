#include "platform/sdl/sdl_speaker.hpp"

#include <algorithm>
#include <string>

#include "platform/sdl/quiet_stderr.hpp"

namespace tavek {
namespace {

// A tone that starts within this of the end of the one before is taken to
// follow it directly.
constexpr double kJoinSeconds = 0.005;

// How long the device stays open after the last tone has ended.
constexpr double kRestAfterSeconds = 1.0;

// A tone that is still playing when the rest is due puts it off by this.
constexpr double kRestAgainSeconds = 0.1;

}  // namespace

SdlSpeaker::SdlSpeaker(int volume, bool mute, std::ostream& err, int buffer_samples)
    : m_err(err),
      m_mute(mute),
      m_buffer_samples(buffer_samples),
      m_amplitude(speaker_amplitude(volume)) {}

bool SdlSpeaker::start_sound() {
  if (m_tried) return m_can_play;
  m_tried = true;
  std::string problem;
  {
    // The sound libraries that SDL tries write lines of their own about
    // every device they do not find; the game's one line below says it all.
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      problem = std::string("no sound (") + SDL_GetError() + ")";
    } else {
      problem = open_device();
      if (!problem.empty()) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (!problem.empty()) {
    m_err << "tavek: " << problem << "; playing silent\n";
    return false;
  }
  m_can_play = true;
  return true;
}

std::string SdlSpeaker::open_device() {
  SDL_AudioSpec want{}, have{};
  want.freq = kSpeakerSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = static_cast<Uint16>(m_buffer_samples);
  want.callback = &SdlSpeaker::fill;
  want.userdata = this;
  m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (m_device == 0) return std::string("no sound device (") + SDL_GetError() + ")";
  m_synth = std::make_unique<ToneSynth>(have.freq, m_amplitude);
  m_blocker = std::make_unique<DcBlocker>(have.freq);
  // A tone from silence starts a little late, by more than the card asks for
  // at a time, so that the game's next tone is always queued before this one
  // has been played out.
  m_lead_s = 2.0 * have.samples / have.freq + 0.005;
  SDL_PauseAudioDevice(m_device, 0);
  return "";
}

void SdlSpeaker::close_device() {
  if (m_device == 0) return;
  SDL_CloseAudioDevice(m_device);
  m_device = 0;
  m_synth.reset();
  m_blocker.reset();
}

SdlSpeaker::~SdlSpeaker() {
  if (!m_can_play) return;
  close_device();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::fill(void* self, Uint8* stream, int bytes) {
  auto* speaker = static_cast<SdlSpeaker*>(self);
  auto* samples = reinterpret_cast<float*>(stream);
  const int frames = bytes / static_cast<int>(sizeof(float));
  speaker->m_synth->render(samples, frames);
  speaker->m_blocker->process(samples, frames);
}

void SdlSpeaker::rest(double now_s) {
  if (m_device == 0 || now_s < m_rest_at_s) return;
  SDL_LockAudioDevice(m_device);
  const bool busy = m_synth->busy();
  SDL_UnlockAudioDevice(m_device);
  if (busy) {
    m_rest_at_s = now_s + kRestAgainSeconds;
  } else {
    close_device();
  }
}

void SdlSpeaker::start_tone(double frequency_hz, double duration_s, double now_s) {
  if (m_mute) return;
  const bool opened_now = !m_tried;
  if (!start_sound()) return;
  if (m_device == 0 && !opened_now) {
    const QuietStderr quiet;
    if (!open_device().empty()) return;  // gone since; this tone stays silent
  }
  const double gap_s = std::max(0.0, now_s - m_tone_end_s);
  SDL_LockAudioDevice(m_device);
  if (!m_synth->busy()) {
    m_synth->queue_rest(m_lead_s);
    m_synth->queue_tone(frequency_hz, duration_s);
  } else if (gap_s > kJoinSeconds) {
    m_synth->queue_rest(gap_s);
    m_synth->queue_tone(frequency_hz, duration_s);
  } else {
    // The game woke a moment after the last tone ended; the card, which is
    // still playing it, joins the two and lengthens this one by that moment
    // so that it stays the same time ahead of the game.
    m_synth->queue_tone(frequency_hz, duration_s + gap_s);
  }
  SDL_UnlockAudioDevice(m_device);
  m_tone_end_s = now_s + duration_s;
  m_rest_at_s = m_tone_end_s + kRestAfterSeconds;
}

}  // namespace tavek
