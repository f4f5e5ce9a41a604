#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "rounds/round_phrase.hpp"
#include "rounds/type_phrase.hpp"
#include "services/number_format.hpp"
#include "training/score_file.hpp"
#include "training/training.hpp"

namespace tavek {
namespace {

constexpr int kScoreColour = 79;
constexpr int kNameColumn = 10;
constexpr int kTimeColumn = 24;
// Entry k stands on text row k + 5.
constexpr int kRowsAboveTable = 5;
constexpr int kNameWidth = 3;
// The widest time print_number writes for a 16-bit time: "-32768 ".
constexpr int kTimeWidth = 7;
constexpr double kNoRecordPause_s = 2.0;
constexpr double kSqueezedOutPause_s = 3.0;
// Two rows under the fifteen, inside the table's box, for what the player
// should know about the save.
constexpr int kNoteRow = kRowsAboveTable + kScoreEntries + 2;
constexpr int kNoteWidth = 25;
constexpr int kColumnLineX = 146;
constexpr int kCellHeight = 8;

// The rows are printed over the old ones without clearing them first, so
// each cell is padded with blanks to its full width: a shorter name or time
// never leaves the end of a longer one standing beside it.
std::string padded(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.resize(width, ' ');
  return text;
}

std::string time_cell(int seconds) { return padded(format_integer(seconds), kTimeWidth); }

// `covered` is the width of the name that stood on the row before: a name
// from a hand-edited score file may be longer than three characters, and a
// shorter one printed over it must not leave its tail standing.
void print_score_row(Game& game, int k, int covered = 0) {
  const ScoreEntry& entry = game.ScoreTable[k];
  const int width = std::max(kNameWidth, covered);
  game.device.print_at(k + kRowsAboveTable, kNameColumn, padded(entry.name, width));
  game.device.print_at(k + kRowsAboveTable, kTimeColumn, time_cell(entry.time));
}

// The note crosses the line between the names and the times; once it is
// cleared the line is whole again.
void print_below_table(Game& game, std::string_view first, std::string_view second) {
  game.device.print_at(kNoteRow, kNameColumn - 3, padded(std::string(first), kNoteWidth));
  game.device.print_at(kNoteRow + 1, kNameColumn - 3, padded(std::string(second), kNoteWidth));
  if (first.empty() && second.empty()) {
    game.device.draw_line(kColumnLineX, kNoteRow * kCellHeight, kColumnLineX,
                          (kNoteRow + 2) * kCellHeight - 1, kScoreColour);
  }
}

void draw_score_screen(Game& game) {
  Device& d = game.device;
  d.load_picture("Back.VKD");
  d.draw_box(40, 0, 260, 199, 79);
  d.fill_box(41, 1, 259, 198, 0);
  d.set_text_colour(kScoreColour);
  d.print_at(2, 10, "Time Training Scores");
  d.draw_line(60, 20, 240, 20, 79);
  d.print_at(4, kNameColumn, "Name");
  d.print_at(4, kTimeColumn, "Time");
  d.draw_line(kColumnLineX, 24, kColumnLineX, 198, 79);
  for (int k = 1; k <= kScoreEntries; ++k) print_score_row(game, k);
}

}  // namespace

void show_scores(Game& game) {
  draw_score_screen(game);
  game.device.poll_any_key();
}

void record_time(Game& game) {
  draw_score_screen(game);
  const int p = find_score_place(game.ScoreTable, game.SecondsUsed);
  if (p == 0) {
    game.device.delay_seconds(kNoRecordPause_s);
    return;
  }
  std::array<int, kScoreEntries + 1> covered{};
  for (int k = 1; k <= kScoreEntries; ++k) {
    covered[k] = static_cast<int>(game.ScoreTable[k].name.size());
  }
  const ScoreEntries before = game.ScoreTable;
  place_score(game.ScoreTable, p, {static_cast<std::int16_t>(game.SecondsUsed), ""});
  for (int k = 1; k <= kScoreEntries; ++k) print_score_row(game, k, covered[k]);

  const int row = p + kRowsAboveTable;
  game.device.print_at(row, kTimeColumn, time_cell(game.SecondsUsed));
  game.device.print_at(row, kNameColumn, padded("", std::max(kNameWidth, covered[p])));
  type_phrase(game, kNameWidth + 1, row, kNameColumn - 1);

  const ScoreEntry record{static_cast<std::int16_t>(game.SecondsUsed),
                          round_phrase_text(game, kNameWidth)};
  game.ScoreTable[p] = record;
  // Another game on this folder may have saved records since this one read
  // the table: what is saved, and what the Scores page shows from now on, is
  // the file's table with this record in its place.
  ScoreSaving saving;
  bool told = false;
  saving.waiting = [&] {
    told = true;
    print_below_table(game, "Waiting for other games", "to save their times...");
    game.device.idle();
  };
  saving.held_open = [&] {
    told = true;
    print_below_table(game, "Another program has", "Scores.VKD open: waiting");
    game.device.idle();
  };
  const ScoreSave save = save_score_record(game.device.folder(), before, record, saving);
  const ScoreEntries shown = game.ScoreTable;
  game.ScoreTable = save.table;
  if (!save.warning.empty()) {
    std::fprintf(stderr, "tavek: warning: the best times were saved, but %s\n",
                 save.warning.c_str());
  }
  if (save.kept_aside != KeptAside::No && save.record_kept) {
    // The record is safe in a file of its own; the player learns why the
    // table could not take it, and what to do.
    const bool read_only = save.kept_aside == KeptAside::ReadOnly;
    std::fprintf(stderr,
                 "tavek: warning: %s, so the record is kept beside it in %s until the next save "
                 "or start%s\n",
                 read_only ? "Scores.VKD is read-only" : "another program kept Scores.VKD open",
                 save.kept_file.filename().string().c_str(),
                 read_only ? " after Scores.VKD is made writable" : "");
    if (read_only) {
      print_below_table(game, "Make Scores.VKD writable:", "your time waits beside it");
    } else {
      print_below_table(game, "Scores.VKD was held: your", "time waits beside it.");
    }
    game.device.delay_seconds(kSqueezedOutPause_s);
    print_below_table(game, "", "");
    return;
  }
  if (told) print_below_table(game, "", "");
  if (save.record_kept) return;
  // Other games set fifteen better times while this one typed its initials:
  // the table as saved, and why the row went.
  for (int k = 1; k <= kScoreEntries; ++k) {
    print_score_row(game, k, static_cast<int>(shown[k].name.size()));
  }
  print_below_table(game, "Other games were faster", "meanwhile: no place left.");
  game.device.delay_seconds(kSqueezedOutPause_s);
}

}  // namespace tavek
