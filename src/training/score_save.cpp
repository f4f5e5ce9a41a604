// Saving the table: under the lock, the table as the file holds it now, the
// records kept aside before and the new one put in, and the file replaced
// whole; or, where the file may not be replaced now, the record kept in a
// file of its own beside it.

#include <algorithm>
#include <cerrno>
#include <optional>
#include <tuple>
#include <vector>

#include "formats/regular_file.hpp"
#include "formats/whole_file.hpp"
#include "services/errors.hpp"
#include "services/number_format.hpp"
#include "system/files.hpp"
#include "text/ascii.hpp"
#include "training/score_file.hpp"
#include "training/score_lock.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLineEnd = "\r\n";
// A kept record is two short lines; anything larger at such a name is none.
constexpr std::size_t kMaxKeptFileBytes = 4096;

// How the start saves the records kept aside: at once or not at all, since
// nothing is on the screen yet to say why the game waits.
constexpr std::chrono::milliseconds kStartLockWait{2000};

struct KeptRecord {
  fs::path path;
  ScoreEntry entry;
  std::tuple<std::int64_t, std::int64_t, std::string> written;  // oldest first
};

bool is_kept_name(std::string_view name) {
  const std::string_view prefix = kScoreKeptPrefix;
  return name.size() == prefix.size() + kFreshNameSuffixLength &&
         name.substr(0, prefix.size()) == prefix;
}

// The records kept beside the score file, the oldest first, so that put in
// one after another the newest of equal times ranks first, as in the table.
// Only regular files are read, never through a link.
std::vector<KeptRecord> kept_records(const fs::path& dir) {
  std::vector<KeptRecord> kept;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (!is_kept_name(name)) continue;
    std::string why;
    const std::optional<std::string> text =
        read_regular_file(entry.path(), kMaxKeptFileBytes, why, nullptr, Links::Refuse);
    if (!text) continue;
    const std::vector<std::string> lines = split_lines(*text);
    if (lines.size() < 2) continue;
    KeptRecord record{entry.path(), {parse_score_time(lines[0]), parse_score_name(lines[1])}, {}};
    const std::optional<os::FileStamp> stamp = os::stamp_of(entry.path());
    record.written = {stamp ? stamp->written_seconds : 0, stamp ? stamp->written_nanoseconds : 0,
                      name};
    kept.push_back(std::move(record));
  }
  std::sort(kept.begin(), kept.end(),
            [](const KeptRecord& a, const KeptRecord& b) { return a.written < b.written; });
  return kept;
}

// Puts a record in its place by the table's rule; false when it makes none.
bool put_in(ScoreEntries& table, const ScoreEntry& record) {
  const int place = find_score_place(table, record.time);
  if (place != 0) place_score(table, place, record);
  return place != 0;
}

// The table as the file holds it now, read without following a link (one
// planted there could make the save copy someone else's private file into
// the table, which others may read). Nothing when it cannot be read (gone,
// cut short): the game's own table stands in.
std::optional<ScoreEntries> table_on_disk(const fs::path& target) {
  std::string error;
  const std::optional<std::string> text =
      read_regular_file(target, kMaxScoreFileBytes, error, nullptr, Links::Refuse);
  if (!text) {
    const std::optional<os::FileInfo> there = os::info_at(target);
    if (there && there->kind == os::FileKind::link) {
      fail_score_save(std::string(kScoreFileName) +
                      " is a link, which a save never reads or writes through; put the score "
                      "file itself in its place and play again");
    }
    return std::nullopt;
  }
  const std::vector<std::string> lines = split_lines(*text);
  if (lines.size() < 2 * static_cast<std::size_t>(kScoreEntries)) return std::nullopt;
  ScoreEntries table;
  for (int k = 1; k <= kScoreEntries; ++k) {
    table[k] = {parse_score_time(lines[k - 1]), parse_score_name(lines[kScoreEntries + k - 1])};
  }
  return table;
}

// A score file with no write permission for anyone: the player (or
// Windows' read-only mark) keeps it as it is, so it is not replaced behind
// their back. Who owns it does not matter: whoever may write the folder and
// holds the lock may save.
bool is_read_only(const fs::path& target) {
  const std::optional<os::FileInfo> info = os::info_at(target);
  return info && info->kind == os::FileKind::regular && (info->permissions & 0222) == 0;
}

// What to save: a record into the table the file holds now (`own_table`
// where it cannot be read), or a whole table as it is.
struct SaveRequest {
  const ScoreEntries* own_table = nullptr;
  std::optional<ScoreEntry> record;
  const ScoreEntries* whole_table = nullptr;
};

// The record in a file of its own beside the table, with the table's
// permissions and group, so that whoever may save the table may merge it.
void keep_aside(const fs::path& dir, const fs::path& target, const ScoreEntry& record,
                const ScoreSaving& saving, ScoreSave& save) {
  WholeFileWriting how;
  how.new_file_permissions = 0644;
  if (const std::optional<os::FileInfo> table = os::info_at(target);
      table && table->kind == os::FileKind::regular) {
    how.permissions = (table->permissions & 0666) | 0600;
    how.group = table->group;
  }
  how.durable = true;
  how.flush = saving.flush;
  const std::string text = format_integer(record.time) + kLineEnd + record.name + kLineEnd;
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  std::string error;
  if (!write_unique_file(dir, kScoreKeptPrefix, std::span<const std::uint8_t>(data, text.size()),
                         how, save.kept_file, error)) {
    fail_score_save("keeping the record beside it: " + error);
  }
  // The file is there for the next save whatever the folder's flush says.
  os::flush_folder(dir);
}

ScoreSave replace_locked(const GameFolder& folder, const ScoreSaving& saving,
                         const SaveRequest& request) {
  const fs::path& dir = folder.dir();
  // No other save is under way while it is held: a new file beside the
  // table is one a killed game left.
  const ScoreLock lock(folder, saving);
  remove_left_behind(dir);
  const fs::path target = folder.path_for(kScoreFileName);
  ScoreSave save;
  std::vector<KeptRecord> kept;
  if (request.whole_table) {
    save.table = *request.whole_table;
  } else {
    save.table = table_on_disk(target).value_or(*request.own_table);
    kept = kept_records(dir);
    for (const KeptRecord& record : kept) put_in(save.table, record.entry);
    if (request.record) save.record_kept = put_in(save.table, *request.record);
  }
  const auto set_aside = [&](KeptAside why) {
    save.kept_aside = why;
    if (request.record && save.record_kept) {
      keep_aside(dir, target, *request.record, saving, save);
    }
    return save;
  };
  if (is_read_only(target)) return set_aside(KeptAside::ReadOnly);

  const std::string text = score_file_text(save.table);
  // The new file takes the old one's permissions and group, so that a
  // player's choice of who may read the best times survives every record,
  // and a folder a group shares stays the group's. It is named so that
  // the next save can tell what a killed one left behind.
  WholeFileWriting how;
  how.fresh_prefix = kScoreFreshPrefix;
  how.new_file_permissions = 0644;
  how.durable = true;
  how.flush = saving.flush;
  how.folder_flush_warning = &save.warning;
  how.sharing_wait = saving.sharing_wait;
  how.sharing_told = saving.held_open;
  how.sharing_tell_after = saving.tell_after;
  bool held_open = false;
  how.held_by_another_program = &held_open;
  const auto fill = [&](int fd, std::string&) {
    // Held while it is written, so that no other save takes it for a
    // killed game's.
    os::try_lock_exclusive(fd);
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return write_all_bytes(fd, std::span<const std::uint8_t>(data, text.size()),
                           saving.write_bytes);
  };
  std::string reason;
  if (replace_whole_file(target, fill, how, reason)) {
    for (const KeptRecord& record : kept) os::remove_file(record.path);
    return save;
  }
  if (held_open) return set_aside(KeptAside::HeldOpen);
  fail_score_save(reason);
}

}  // namespace

ScoreSave save_score_record(const GameFolder& folder, const ScoreEntries& own_table,
                            const ScoreEntry& record, const ScoreSaving& saving) {
  SaveRequest request;
  request.own_table = &own_table;
  request.record = record;
  return replace_locked(folder, saving, request);
}

ScoreEntries with_kept_records(const GameFolder& folder, const ScoreEntries& table) {
  const std::vector<KeptRecord> kept = kept_records(folder.dir());
  if (kept.empty()) return table;
  ScoreSaving at_once;
  at_once.lock_wait = kStartLockWait;
  at_once.longest_wait = kStartLockWait;
  at_once.sharing_wait = std::chrono::milliseconds(0);
  try {
    SaveRequest request;
    request.own_table = &table;
    return replace_locked(folder, at_once, request).table;
  } catch (const FatalError&) {
    // Saved at the next record: until then the Scores page shows them.
    ScoreEntries merged = table;
    for (const KeptRecord& record : kept) put_in(merged, record.entry);
    return merged;
  }
}

void save_score_file(const GameFolder& folder, const ScoreEntries& table,
                     const ScoreSaving& saving) {
  SaveRequest request;
  request.whole_table = &table;
  replace_locked(folder, saving, request);
}

void save_score_file(const GameFolder& folder, const ScoreEntries& table,
                     const WriteBytes& write_bytes) {
  ScoreSaving saving;
  saving.write_bytes = write_bytes;
  save_score_file(folder, table, saving);
}

}  // namespace tavek
