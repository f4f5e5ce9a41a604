#include "platform/script_player.hpp"

#include <cmath>
#include <cstdio>

#include "formats/shown_text.hpp"
#include "platform/screen_file.hpp"
#include "system/text.hpp"

namespace tavek {
namespace {

constexpr int kShotNotWritten = 1;

}  // namespace

// A kind of step that the player does not handle stops every build, not only
// CI's: a new directive's kind needs its case below.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"

ScriptPlayer::ScriptPlayer(KeyScript script, std::filesystem::path shot_dir)
    : m_script(std::move(script)), m_shot_dir(std::move(shot_dir)) {}

void ScriptPlayer::run_due_steps(KeyBuffer& buffer, std::int64_t now_us, const Frame* shown) {
  const std::vector<ScriptStep>& steps = m_script.steps;
  while (m_next_step < steps.size() && buffer.empty() && now_us >= m_due_us) {
    const ScriptStep& step = steps[m_next_step++];
    switch (step.kind) {
      case ScriptStep::Kind::Keys: {
        const std::span<const std::uint8_t> keys = m_script.keys(step);
        buffer.insert(buffer.end(), keys.begin(), keys.end());
        break;
      }
      case ScriptStep::Kind::Wait:
        m_due_us = now_us + std::llround(step.seconds * 1e6);
        break;
      case ScriptStep::Kind::Shot:
        write_shot(step, shown);
        break;
    }
  }
}
#pragma GCC diagnostic pop

// A shot makes a new file: what stands at its name is never replaced (a
// script comes with bug reports, and the run was checked to find nothing
// there) unless the person running it allowed that, or the script shot that
// name itself earlier in the run.
void ScriptPlayer::write_shot(const ScriptStep& step, const Frame* shown) {
  if (!shown) return;
  std::filesystem::path path = os::path_from_utf8(m_script.file(step));
  if (path.is_relative()) path = m_shot_dir / path;
  path = path.lexically_normal();
  const bool replaces = m_script.shots_may_replace || m_shot.contains(path);
  const OutputPlace place = step.first < m_script.shot_places.size()
                                ? m_script.shot_places[step.first]
                                : OutputPlace{nullptr, path, path};
  std::string error;
  if (write_screen_file(place, *shown, error,
                        replaces ? ExistingFile::Replace : ExistingFile::Keep)) {
    m_shot.insert(path);
  } else {
    // A screen asked for and not written fails the run: a test or a bug
    // report that goes on without it would prove nothing.
    std::fprintf(stderr, "tavek: key script line %d: %s\n", step.line, shown_text(error).c_str());
    throw ProgramEnd{kShotNotWritten};
  }
}

}  // namespace tavek
