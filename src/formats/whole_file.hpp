#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace tavek {

// Writes a file whole, or not at all: the bytes go to a new file with a
// unique name beside it, created exclusively (so nothing already standing
// there is written through), and that file is renamed over the old one. A
// write that fails part-way leaves the old file as it was, or no file, and
// never an empty or a half one. A name that stands for something other than
// a plain file (a device such as /dev/stdout or /dev/null, a FIFO, a link)
// is written into as it is, since replacing it would be wrong. Returns false
// with a reason.
bool write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      std::string& error);

bool write_whole_file(const std::filesystem::path& path, const std::string& text,
                      std::string& error);

}  // namespace tavek
