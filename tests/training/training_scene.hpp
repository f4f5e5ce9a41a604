#pragma once
#include <fstream>
#include <iterator>
#include <string>

#include "rounds/round_scene.hpp"
#include "services/game_folder.hpp"
#include "text/ascii.hpp"
#include "training/score_file.hpp"

namespace tavek::testing {

// Reads a score file back with start-up's own line readers.
inline ScoreEntries read_score_text(const std::string& text) {
  const std::vector<std::string> lines = split_lines(text);
  ScoreEntries table;
  for (int k = 1; k <= kScoreEntries && k <= static_cast<int>(lines.size()); ++k) {
    table[k].time = parse_score_time(lines[k - 1]);
  }
  for (int k = 1; k <= kScoreEntries && k + 14 < static_cast<int>(lines.size()); ++k) {
    table[k].name = parse_score_name(lines[k + 14]);
  }
  return table;
}

// Whether every line of `text` ends in CR LF and there are exactly 30.
inline ::testing::AssertionResult has_thirty_dos_lines(const std::string& text) {
  int lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    if (i == 0 || text[i - 1] != '\r') return ::testing::AssertionFailure() << "a bare line feed";
    ++lines;
  }
  if (text.empty() || text.back() != '\n') {
    return ::testing::AssertionFailure() << "the last line has no line end";
  }
  if (lines != 30) return ::testing::AssertionFailure() << lines << " lines";
  return ::testing::AssertionSuccess();
}

// A game ready for the training modes: the background, the menu cursor, a
// phrase list whose training window holds `phrase` and whose other lines
// hold a phrase the tests never type, and a table of best times in memory
// and in the score file.
struct TrainingScene : RoundScene {
  explicit TrainingScene(const std::string& script, const std::string& phrase = "A")
      : RoundScene(script) {
    write_background();
    make_menu_cursor();
    for (int k = 1; k <= kPhraseLines; ++k) {
      game.PhraseList[k] = k >= 300 && k <= 399 ? phrase : "QQQ";
    }
    for (int k = 1; k <= kScoreEntries; ++k) {
      game.ScoreTable[k] = {static_cast<std::int16_t>(10 * k), std::string(3, 'A' + k - 1)};
    }
    save_table();
  }

  // Writes the table in memory as the score file.
  void save_table() const { d.folder.write(kScoreFileName, score_file_text(game.ScoreTable)); }

  std::string score_file() const {
    std::ifstream in(d.folder.path() / kScoreFileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The names of the files in the game folder, sorted.
  std::vector<std::string> folder_files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(d.folder.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

// An entry, or a whole table, as text, so that tests compare and show them.
inline std::string describe(const ScoreEntry& entry) {
  return "{" + std::to_string(entry.time) + ", \"" + entry.name + "\"}";
}

inline std::string describe(const ScoreEntries& table) {
  std::string text;
  for (int k = 1; k <= kScoreEntries; ++k) text += describe(table[k]) + " ";
  return text;
}

}  // namespace tavek::testing
