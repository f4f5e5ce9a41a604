#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "formats/whole_file.hpp"
#include "game/score_entry.hpp"
#include "services/game_folder.hpp"

namespace tavek {

struct Game;

inline constexpr const char* kScoreFileName = "Scores.VKD";

// The file beside the score file that a save locks, so that two games on one
// folder take turns. It stays in the folder, and holds nothing.
inline constexpr const char* kScoreLockName = "Scores.VKD.lock";

// A save writes its new table to a file of this name and six letters or
// digits, unique to the save, and renames it over the score file. One that a
// killed game left behind is removed by the next save.
inline constexpr const char* kScoreFreshPrefix = "Scores.VKD.new-";

// Where a lock file can be deleted while a game holds it, a save also makes
// a file of this name and six letters or digits, and holds it locked from
// before it reads the table until its new table is in place: a save that
// locked a lock file made since finds it, and waits for that save to end.
// One that a killed game left behind is removed by the next save.
inline constexpr const char* kScoreSavingPrefix = "Scores.VKD.saving-";

// A record that could not go into the score file (another program held it
// open past the wait, or it is read-only) is kept in a file of its own
// beside it, of this name and six letters or digits: its time line and its
// name line, as the score file writes them. The next save, or the next
// start, puts it in the table and removes the file.
inline constexpr const char* kScoreKeptPrefix = "Scores.VKD.kept-";

using ScoreEntries = std::array<ScoreEntry, kScoreEntries + 1>;

// A time line that holds no number, or one outside the 16-bit range, reads as
// the worst time there is, so the first real record displaces it.
inline constexpr std::int16_t kUnreadableScoreTime = 32767;

// The fifteen times and then the fifteen names of the score file into
// ScoreTable.
void load_score_file(Game& game);

// The score file as the table it holds. Throws the game's fatal errors: "File
// not found", "Input past end of file" for a short file, and "Bad file mode"
// when what stands at the name is not a file (a folder, a FIFO, a device).
ScoreEntries read_score_file(const GameFolder& folder);

// A time line: the whole number after any leading blanks, ending at a blank, a
// comma or the end of the line.
std::int16_t parse_score_time(std::string_view line);

// A name line: its text without leading and trailing blanks, or, when it
// starts with a double quote, what stands between that quote and the next.
std::string parse_score_name(std::string_view line);

// The score file's text: fifteen time lines as print_number writes them, then
// fifteen name lines exactly as they stand, every line ended by CR LF.
std::string score_file_text(const ScoreEntries& table);

// The place a time takes in the table: the first entry whose time is not
// better, so that the newest of equal times ranks first; 0 when it makes no
// place. A table that is not in order is not repaired.
int find_score_place(const ScoreEntries& table, int seconds);

// Moves the entries from `place` on down by one, dropping the last, and puts
// `entry` at `place`.
void place_score(ScoreEntries& table, int place, const ScoreEntry& entry);

// The largest score file read: thirty lines of the 4,096 characters a line
// is kept to are far less. A file larger than that is no score file, and it
// is refused by its size alone, before anything of it is read.
inline constexpr std::size_t kMaxScoreFileBytes = 1024 * 1024;

// How a save writes, and how long it waits for other games' saves to end.
// Other games may be queued for the lock, each flushing its file to a slow
// disk, so the wait goes on for as long as their saves move (the score file
// is replaced, or a new one grows); a lock held `lock_wait` without a save
// moving is a fault (a game stopped in a debugger, a file system that does
// not lock), and so is any wait for the lock past `longest_wait`.
struct ScoreSaving {
  WriteBytes write_bytes = os::write_some;
  std::function<int(int fd)> flush = os::flush_to_disk;
  std::chrono::milliseconds lock_wait{60000};
  std::chrono::milliseconds longest_wait{180000};
  // How long the replace waits for another program (an editor, an indexer,
  // a virus scanner) that has the score file open without sharing it; past
  // it the record is kept beside the file (kScoreKeptPrefix).
  std::chrono::milliseconds sharing_wait{30000};
  // Called once when the wait for other games has lasted `tell_after`, so
  // that the player learns why the game stands still.
  std::function<void()> waiting;
  // The same for the wait for another program that holds the file open.
  std::function<void()> held_open;
  std::chrono::milliseconds tell_after{1000};
};

// Why a record went into a file of its own beside the score file.
enum class KeptAside { No, HeldOpen, ReadOnly };

// What a save did: the table written (or, with the record kept aside, the
// table with it), whether the record is in it, where it was kept if aside,
// and a warning when the new file is in place but the folder could not be
// flushed to disk after the rename (a crash of the whole system might then
// lose it).
struct ScoreSave {
  ScoreEntries table;
  bool record_kept = false;
  KeptAside kept_aside = KeptAside::No;
  std::filesystem::path kept_file;
  std::string warning;
};

// Saves one new record. Another game on the same folder may have saved
// records since this one read the table, so under the lock the table is read
// from the file again, the record takes its place in it by the table's own
// rule (a record that no longer makes the fifteen is not kept), and that
// table is written and returned. `own_table` is this game's table without the
// record, used when the file cannot be read.
//
// Whatever happens the folder holds either the old file or the new one,
// whole: the new table goes to a uniquely named file created beside it, is
// flushed to disk, renamed over the old one, and the folder is flushed. A
// file that cannot be written ends the game with "Bad file mode", the old
// file untouched and the new one removed; so does a lock not had in time,
// and a link standing at the score file's name, which is never read. A score
// file that is read-only, or held open by another program past the wait,
// keeps the record beside it instead (`kept_aside`), and the game goes on.
// Records kept so before go into the table here too.
ScoreSave save_score_record(const GameFolder& folder, const ScoreEntries& own_table,
                            const ScoreEntry& record, const ScoreSaving& saving = {});

// The table with the records kept beside the score file put in: saved, and
// their files removed, where that can be done at once; otherwise only the
// table returned, the files left for the next save. For the start.
ScoreEntries with_kept_records(const GameFolder& folder, const ScoreEntries& table);

// Replaces the score file with the table, under the lock and in the same way.
void save_score_file(const GameFolder& folder, const ScoreEntries& table,
                     const ScoreSaving& saving = {});

// The same, writing through `write_bytes`, which a test can make fail.
void save_score_file(const GameFolder& folder, const ScoreEntries& table,
                     const WriteBytes& write_bytes);

}  // namespace tavek
