// The one writer of whole files, seen through its flush: what a crash of
// the whole system may find depends on what is on the disk when the new file
// takes the old one's name.

#include "formats/whole_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "services/game_folder.hpp"
#include "support/headless_device.hpp"
#include "system/files.hpp"

namespace tavek {
namespace {

std::string text_of(const std::filesystem::path& path) {
  const std::optional<std::vector<std::uint8_t>> bytes = read_file_bytes(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
}

// Each flush a durable replace asks for, with what stood at the name then.
// The new file must be flushed whole while the old file still stands there,
// and the folder once the new one does: a rename that reached the disk
// before the new file's contents would leave an empty or half table after a
// crash.
TEST(WholeFile, ADurableReplaceFlushesTheNewFileBeforeItsRename) {
  testing::TempFolder folder;
  folder.write("Scores.VKD", "old table");
  const std::filesystem::path target = folder.path() / "Scores.VKD";
  struct Flush {
    os::FileKind kind;
    std::optional<os::FileIdentity> file;
    std::uint64_t size;
    std::string at_the_name;
  };
  std::vector<Flush> flushes;
  WholeFileWriting how;
  how.durable = true;
  how.flush = [&](int fd) {
    const std::optional<os::FileInfo> info = os::info_of(fd);
    flushes.push_back({info ? info->kind : os::FileKind::other, os::identity_of_open(fd),
                       info ? info->size : 0, text_of(target)});
    return 0;
  };
  const std::string fresh = "the new table, longer than the old one";
  const auto fill = [&](int fd, std::string&) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(fresh.data());
    return write_all_bytes(fd, std::span<const std::uint8_t>(data, fresh.size()));
  };
  std::string error;
  ASSERT_TRUE(replace_whole_file(target, fill, how, error)) << error;
  ASSERT_EQ(text_of(target), fresh);

  const auto file_flush = std::find_if(flushes.begin(), flushes.end(), [](const Flush& f) {
    return f.kind == os::FileKind::regular;
  });
  ASSERT_NE(file_flush, flushes.end()) << "the new file was never flushed";
  EXPECT_EQ(file_flush->file, os::identity_of(target)) << "a flush of another file";
  EXPECT_EQ(file_flush->size, fresh.size()) << "flushed before it was whole";
  EXPECT_EQ(file_flush->at_the_name, "old table") << "flushed only after the rename";
}

}  // namespace
}  // namespace tavek
