/*
 * Writes a file by filling a freshly named one in the same folder and renaming it into place, so
 * the old file stays as it was until the new one is complete. write_whole_file first looks at what
 * stands at the name: a device or a FIFO may go to write_into, which writes it directly, and
 * replacements go to replace_whole_file. Its other overloads only adapt their arguments. errno
 * carries the cause of a failure from step to step, so the order of calls around it matters.
 * create_replacing_file works the other way round: it renames an empty file first and leaves the
 * filling to its caller.
 */
#include "formats/whole_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include "formats/regular_file.hpp"
#include "system/files.hpp"
#include "system/text.hpp"

namespace tavek {
namespace {

constexpr int kFreshNameTries = 100;
constexpr std::chrono::milliseconds kFirstSharingRetry{10};
constexpr std::chrono::milliseconds kLongestSharingRetry{200};

std::string fresh_suffix() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::mt19937 random(std::random_device{}());
  // The range includes both ends, and sizeof counts the closing NUL: 62 characters make a size of
  // 63 and a last index of 61.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string suffix;
  for (std::size_t i = 0; i < kFreshNameSuffixLength; ++i) suffix += kLetters[pick(random)];
  return suffix;
}

// A bare name has an empty parent path, which could not be opened as a folder.
std::filesystem::path folder_of(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The new file, under a name no file has: created exclusively and never
// through a link, as mkstemp does. Returns -1 with errno set.
int create_fresh_file(int folder, const std::filesystem::path& path, const std::string& prefix,
                      mode_t mode, std::filesystem::path& fresh) {
  // With no prefix, "notes.txt" is written as ".notes.txt." and the random letters, which shows
  // whose leftover it is should the program die before the rename.
  const std::string start = prefix.empty() ? "." + os::utf8_of(path.filename()) + "." : prefix;
  for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
    // The new file goes in the target's own folder, since a rename does not work from one file
    // system to another.
    fresh = folder_of(path) / os::path_from_utf8(start + fresh_suffix());
    const int fd = os::create_new_file_in(folder, fresh, mode);
    // Only a name already taken is worth another try; any other failure would just repeat.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  // errno is still EEXIST from the last try.
  return -1;
}

std::string seconds_text(std::chrono::milliseconds wait) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(wait.count()) / 1000);
  return text;
}

// Reads errno, so it must be called straight after the step that failed, before anything else can
// change it.
std::string step_failed(const char* step) {
  return std::string(step) + ": " + describe_error(errno);
}

// Fills, and if asked flushes, the new file; "" when that went well.
std::string fill_fresh_file(int fd, const FillNewFile& fill, const WholeFileWriting& how,
                            std::optional<mode_t> permissions, std::optional<std::uint32_t> group) {
  // Only a member of the group may give it the file; anyone else's file
  // stays in their own group. The group goes first: the permissions are
  // then the group's, never a stranger's.
  if (group) os::set_group(fd, *group);
  // Done before the fill, so no content lies in the file under permissions other than those asked
  // for.
  if (permissions && !os::set_permissions(fd, *permissions)) {
    return step_failed("setting the permissions");
  }
  std::string why;
  // A fill that fails without giving a reason must leave errno set, as the message is then made
  // from it.
  if (!fill(fd, why)) return why.empty() ? step_failed("writing") : why;
  // The data is flushed before the caller renames the file, so that after a crash the name does
  // not lead to content that never reached the disk.
  if (how.durable && how.flush(fd) != 0) return step_failed("flushing");
  return "";
}

// Makes the rename itself durable.
std::string sync_folder(const std::filesystem::path& dir, const WholeFileWriting& how) {
  // A folder held open for the run is flushed as it is held; any other is
  // opened for the flush alone.
  if (how.folder != os::kWorkingFolder) {
    return how.flush(how.folder) != 0 ? step_failed("flushing the folder") : "";
  }
  const os::File folder(os::open_folder(dir));
  if (!folder.is_open()) return step_failed("opening the folder");
  if (how.flush(folder.fd()) != 0) return step_failed("flushing the folder");
  return "";
}

// Renames the new file over the old one, trying again for at most `wait`
// while another program keeps the old one open without sharing it.
bool replace_waiting(const std::filesystem::path& fresh, const std::filesystem::path& path,
                     const WholeFileWriting& how) {
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + how.sharing_wait;
  bool told = false;
  std::chrono::milliseconds retry = kFirstSharingRetry;
  while (!os::replace_file_in(how.folder, fresh, path)) {
    const auto now = std::chrono::steady_clock::now();
    // The clock is read after an attempt, so even a wait of zero gets one try. The pause below is
    // not cut to the deadline, so the whole can overrun by one pause, at most 200 ms, and the time
    // the calls take.
    if (!os::last_failure_was_sharing_violation() || now >= deadline) return false;
    // The caller is told once at most, and only when the wait has become long enough to notice.
    if (!told && how.sharing_told && now >= started + how.sharing_tell_after) {
      told = true;
      how.sharing_told();
    }
    std::this_thread::sleep_for(retry);
    // The pauses run 10, 20, 40, 80, 160 and then 200 ms: a short hold costs little, and a long
    // one does not keep the processor busy.
    retry = std::min(retry * 2, kLongestSharingRetry);
  }
  return true;
}

bool is_device_or_fifo(os::FileKind kind) {
  return kind == os::FileKind::device || kind == os::FileKind::block_device ||
         kind == os::FileKind::fifo;
}

int folder_fd(const OutputPlace& place) {
  return place.folder ? place.folder->fd() : os::kWorkingFolder;
}

// Writes into a device or a FIFO as it stands. It is opened without
// truncating and checked once open, so a link swapped for one to a plain
// file meanwhile is refused rather than emptied; a FIFO that nothing reads
// is refused rather than waited for.
bool write_into(const OutputPlace& place, const FillNewFile& fill, std::string& error) {
  const std::string shown = "cannot write " + os::utf8_of(place.shown) + ": ";
  os::File file(os::open_for_writing_into_in(folder_fd(place), place.name));
  std::optional<os::FileInfo> info;
  // A file whose kind cannot be learned is refused like one of the wrong kind. The test fills
  // `info` before it looks at the kind.
  if (file.is_open() && (!(info = file.info()) || !is_device_or_fifo(info->kind))) {
    error = shown + "it changed while it was written";
    return false;
  }
  if (!file.is_open() && errno == ENXIO) {
    error = shown + "it is a FIFO that nothing reads from";
    return false;
  }
  std::string why;
  bool written = file.is_open() && fill(file.fd(), why);
  // If the open failed, the fill never ran and `why` is empty, so errno still names the open's
  // failure.
  if (!written) error = shown + (why.empty() ? describe_error(errno) : why);
  // A close can report a write that failed late. It counts only if all went well so far, so that
  // the first reason is the one shown.
  if (file.is_open() && !file.close() && written) {
    error = shown + describe_error(errno);
    written = false;
  }
  return written;
}

// What stands at `path` for a run's file: nothing, a device or a FIFO to
// write into (itself or at the end of a link), or a file or a link to replace.
enum class Standing { Nothing, Device, Replaceable, Folder };

// Looks at the name itself first and follows it only if it is a link. A link that leads nowhere
// has no target and counts as replaceable, so it is still something that stands there when the
// file must be new.
Standing standing_at(const OutputPlace& place, ExistingFile existing) {
  const std::optional<os::FileInfo> there = os::info_in(folder_fd(place), place.name);
  // A look that fails for another reason ends up here too; the attempt to create the file then has
  // to report the trouble.
  if (!there) return Standing::Nothing;
  if (there->kind == os::FileKind::folder) return Standing::Folder;
  std::optional<os::FileInfo> target = there;
  if (there->kind == os::FileKind::link)
    target = os::info_followed_in(folder_fd(place), place.name);
  // A file that must be new takes no FIFO's place: something stands there.
  if (target && target->kind == os::FileKind::fifo && existing == ExistingFile::Keep) {
    return Standing::Replaceable;
  }
  // This holds for a device even when the file must be new: it is written into, not refused.
  if (target && is_device_or_fifo(target->kind)) return Standing::Device;
  return Standing::Replaceable;
}

}  // namespace

bool write_all_bytes(int fd, std::span<const std::uint8_t> bytes, const WriteBytes& write_bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes; the next one goes on from `done`.
    const ssize_t n = write_bytes(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of nothing is no error to the system and sets no errno. Calling it EIO gives the
      // callers a reason to show, and returning ends what could be an endless loop.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool replace_whole_file(const std::filesystem::path& path, const FillNewFile& fill,
                        const WholeFileWriting& how, std::string& error) {
  // What the caller asks for comes first; what is missing is taken from the old file, if that is a
  // regular one. A link or an empty place lends nothing, and the new file keeps what it was
  // created with.
  std::optional<mode_t> permissions = how.permissions;
  std::optional<std::uint32_t> group = how.group;
  const std::optional<os::FileInfo> old = os::info_in(how.folder, path);
  if (old && old->kind == os::FileKind::regular) {
    if (!permissions) permissions = old->permissions;
    if (!group) group = old->group;
  }
  std::filesystem::path fresh;
  const int fd =
      create_fresh_file(how.folder, path, how.fresh_prefix, how.new_file_permissions, fresh);
  if (fd < 0) {
    error = step_failed("creating");
    return false;
  }
  error = fill_fresh_file(fd, fill, how, permissions, group);
  // The file is closed even after a failed fill, but a failing close does not replace an earlier
  // reason.
  if (!os::close_file(fd) && error.empty()) error = step_failed("closing");
  if (error.empty()) {
    if (how.keep_existing) {
      // The rename itself refuses a name that is taken, so a file made while the new one was being
      // filled is not overwritten.
      if (!os::rename_without_replacing_in(how.folder, fresh, path)) {
        error = step_failed("creating");
      }
    } else if (how.ready_to_replace && !how.ready_to_replace(error)) {
      // The caller's last chance to stop, asked once the new file is complete. A refusal without a
      // reason gets one here, because an empty `error` would count as success below and leave the
      // new file lying about.
      if (error.empty()) error = "replacing: stopped";
    } else if (!replace_waiting(fresh, path, how)) {
      // Asked at once, as it speaks of the latest failure only.
      const bool held = os::last_failure_was_sharing_violation();
      if (how.held_by_another_program) *how.held_by_another_program = held;
      error = held ? "replacing: another program kept the file open for more than " +
                         seconds_text(how.sharing_wait) + " seconds (" + describe_error(errno) + ")"
                   : step_failed("replacing");
    }
  }
  if (!error.empty()) {
    // Removing the file may change errno, which write_whole_file still tests for EEXIST.
    const int why = errno;
    os::remove_file_in(how.folder, fresh);
    errno = why;
    return false;
  }
  // The new file is in place from here on. A folder that cannot be flushed does not undo that: it
  // becomes a warning if the caller takes one, and otherwise a failure with the new file already
  // standing.
  if (!how.durable) return true;
  const std::string flushed = sync_folder(folder_of(path), how);
  if (flushed.empty()) return true;
  if (how.folder_flush_warning) {
    *how.folder_flush_warning = flushed;
    return true;
  }
  error = flushed;
  return false;
}

int create_unique_file(const std::filesystem::path& dir, const std::string& prefix, mode_t mode,
                       std::filesystem::path& made) {
  // The prefix is joined to the folder only so that folder_of finds the folder again: "out" and
  // "shot-" make "out/shot-", whose parent is "out".
  return create_fresh_file(os::kWorkingFolder, dir / os::path_from_utf8(prefix), prefix, mode,
                           made);
}

bool write_unique_file(const std::filesystem::path& dir, const std::string& prefix,
                       std::span<const std::uint8_t> bytes, const WholeFileWriting& how,
                       std::filesystem::path& made, std::string& error) {
  // No rename follows: the file keeps its fresh name, which the caller learns from `made`.
  const int fd = create_fresh_file(how.folder, dir / os::path_from_utf8(prefix), prefix,
                                   how.new_file_permissions, made);
  if (fd < 0) {
    error = step_failed("creating");
    return false;
  }
  // Gives no reason of its own, so a failure is described from the errno that write_all_bytes
  // leaves.
  const auto fill = [&](int into, std::string&) { return write_all_bytes(into, bytes); };
  error = fill_fresh_file(fd, fill, how, how.permissions, how.group);
  if (!os::close_file(fd) && error.empty()) error = step_failed("closing");
  if (error.empty()) return true;
  const int why = errno;
  os::remove_file_in(how.folder, made);
  errno = why;
  return false;
}

// Returns null if the folder cannot be opened. Otherwise the holders share the descriptor, and it
// is closed when the last of them lets go.
std::shared_ptr<const HeldFolder> HeldFolder::open(const std::filesystem::path& path) {
  const int fd = os::open_held_folder(path);
  if (fd < 0) return nullptr;
  return std::shared_ptr<const HeldFolder>(new HeldFolder(fd));
}

HeldFolder::~HeldFolder() { os::close_held_folder(m_fd); }

bool write_whole_file(const OutputPlace& place, const FillNewFile& fill, std::string& error,
                      ExistingFile existing) {
  const std::string shown = "cannot write " + os::utf8_of(place.shown) + ": ";
  switch (standing_at(place, existing)) {
    case Standing::Device:
      return write_into(place, fill, error);
    case Standing::Folder:
      error = shown + "it is a folder";
      return false;
    case Standing::Replaceable:
      // Refuses early, before the content is produced; the rename that does not replace remains
      // the deciding check.
      if (existing == ExistingFile::Keep) {
        error = shown + "it is there already";
        return false;
      }
      break;
    case Standing::Nothing:
      break;
  }
  WholeFileWriting how;
  how.keep_existing = existing == ExistingFile::Keep;
  how.folder = folder_fd(place);
  std::string why;
  if (replace_whole_file(place.name, fill, how, why)) return true;
  // errno is still that of the failed step, because replace_whole_file restores it after its
  // cleanup.
  if (how.keep_existing && errno == EEXIST) why = "something else made it during the run";
  error = shown + why;
  return false;
}

bool write_whole_file(const OutputPlace& place, std::span<const std::uint8_t> bytes,
                      std::string& error, ExistingFile existing) {
  const auto fill = [&](int fd, std::string&) { return write_all_bytes(fd, bytes); };
  return write_whole_file(place, fill, error, existing);
}

bool write_whole_file(const std::filesystem::path& path, const FillNewFile& fill,
                      std::string& error, ExistingFile existing) {
  // With no held folder the path serves both as the name to open and as the one shown in messages.
  return write_whole_file(OutputPlace{nullptr, path, path}, fill, error, existing);
}

bool write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      std::string& error, ExistingFile existing) {
  return write_whole_file(OutputPlace{nullptr, path, path}, bytes, error, existing);
}

bool write_whole_file(const std::filesystem::path& path, const std::string& text,
                      std::string& error, ExistingFile existing) {
  // The text is written byte for byte, with no change to line ends.
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  return write_whole_file(path, std::span<const std::uint8_t>(data, text.size()), error, existing);
}

// Puts an empty file at the name and returns it open for writing. The descriptor belongs to the
// file and not to its name, so it stays good across the rename; the caller has to close it.
int create_replacing_file(const OutputPlace& place, std::string& error) {
  std::filesystem::path fresh;
  const int folder = folder_fd(place);
  const int fd = create_fresh_file(folder, place.name, "", 0666, fresh);
  if (fd < 0) {
    error = "cannot write " + os::utf8_of(place.shown) + ": " + step_failed("creating");
    return -1;
  }
  if (!os::replace_file_in(folder, fresh, place.name)) {
    // The message is built before the close and the removal, either of which may change errno.
    error = "cannot write " + os::utf8_of(place.shown) + ": " + step_failed("replacing");
    os::close_file(fd);
    os::remove_file_in(folder, fresh);
    return -1;
  }
  return fd;
}

}  // namespace tavek
