#pragma once
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "formats/regular_file.hpp"
#include "reliability/child_process.hpp"
#include "support/headless_device.hpp"
#include "text/ascii.hpp"
#include "training/score_file.hpp"
#include "training/training_scene.hpp"

namespace tavek::testing {

inline std::string file_text(const std::filesystem::path& path) {
  const std::optional<std::vector<std::uint8_t>> bytes = read_file_bytes(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "(missing)";
}

// The new files that saves left beside the score file.
inline int fresh_files_left(const std::filesystem::path& dir) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    count += entry.path().filename().string().rfind(kScoreFreshPrefix, 0) == 0;
  }
  return count;
}

// The files saying that a save is under way that saves left behind.
inline int under_way_files_left(const std::filesystem::path& dir) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    count += entry.path().filename().string().rfind(kScoreSavingPrefix, 0) == 0;
  }
  return count;
}

// A game folder from the build, with a time-training window of one-letter
// phrases, and key scripts that win a round at once and type the initials:
// the record, of 0 seconds, is saved as soon as Enter ends them.
struct RecordRun {
  RecordRun() {
    for (const auto& entry : std::filesystem::directory_iterator(TAVEK_GAME_DIR)) {
      const std::string name = entry.path().filename().string();
      const bool saves_own = name == kScoreLockName || name.rfind(kScoreFreshPrefix, 0) == 0;
      if (entry.is_regular_file() && name != "tavek" && !saves_own) {
        std::filesystem::copy_file(entry.path(), game.path() / name);
      }
    }
    const std::string shipped =
        file_text(std::filesystem::path(TAVEK_SOURCE_DIR) / "data" / "Text.VKD");
    std::vector<std::string> lines = split_lines(shipped);
    for (int k = 300; k <= 399; ++k) lines[k - 1] = "A";
    std::string phrases;
    for (const std::string& line : lines) phrases += line + "\r\n";
    game.write("Text.VKD", phrases);
  }

  std::filesystem::path score_path() const { return game.path() / kScoreFileName; }

  // The table after a record of 0 seconds by `initials`.
  std::string recorded_text(const std::string& initials = "ME") const {
    const ScoreEntries old = read_score_text(file_text(score_path()));
    ScoreEntries table;
    table[1] = {0, initials};
    for (int k = 2; k <= kScoreEntries; ++k) table[k] = old[k - 1];
    return score_file_text(table);
  }

  // The game's arguments for a run that sets the record.
  std::vector<std::string> args(const std::string& initials = "ME") const {
    const std::filesystem::path keys = scripts.path() / ("record-" + initials + ".keys");
    scripts.write(keys.filename().string(),
                  "seed 1\nclock 12:00:00\n"
                  "key Down\nkey Down\nkey Enter\n"  // TRAINING MODE
                  "key Down\nkey Enter\n"            // Time Training
                  "key Enter\n"                      // Play
                  "key A\nkey Enter\n"               // the phrase, then the result box
                  "text " +
                      initials + "\nkey Enter\n");  // the initials
    return {"--headless", "--game-dir", game.path().string(), "--keys", keys.string()};
  }

  ChildEnd play(const ProcessLimits& limits = {}) const { return run_game_process(args(), limits); }

  // Gives the game folder and its files to the unprivileged user, as a
  // player's own folder is theirs.
  void hand_to_player() const {
    if (::geteuid() != 0) return;
    give_to_player(game.path());
    for (const auto& entry : std::filesystem::directory_iterator(game.path())) {
      give_to_player(entry.path());
    }
  }

  TempFolder game;
  TempFolder scripts;

 private:
  // A file the player cannot own would turn the run into a test of root.
  static void give_to_player(const std::filesystem::path& path) {
    if (::chown(path.c_str(), kNobody, kNobody) != 0) {
      throw std::system_error(errno, std::generic_category(),
                              "giving " + path.string() + " to nobody");
    }
  }
};

}  // namespace tavek::testing
