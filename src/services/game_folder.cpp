/*
 * Finds the game's files in one folder whatever the case of their names, and reads them as raw
 * bytes or as lines. The byte readers share one loop and report failure as nullopt, while TextFile
 * ends the program through throw_fatal. A TextFile hands out bytes from a single buffer, refilled
 * only once every byte in it has been taken, so its position, end and end-of-file flag must change
 * together.
 */
#include "services/game_folder.hpp"

#include <algorithm>
#include <system_error>

#include "services/errors.hpp"
#include "system/files.hpp"

namespace tavek {
namespace {

// Only A to Z are folded; bytes from 128 up must match exactly. The sizes are compared first
// because std::equal reads as many characters of b as a has.
bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// How much of a text file is read at a time.
constexpr std::size_t kTextBufferBytes = 64 * 1024;

// Reads a regular file's bytes into `bytes`, at most `max_bytes` of them.
bool read_into(const std::filesystem::path& path, std::size_t max_bytes,
               std::vector<std::uint8_t>& bytes, std::string* error) {
  RegularFile file(path);
  bool ok = file.is_open();
  if (ok) {
    // The extra byte lets the end show without growing the buffer: a 100-byte file gets 101 bytes,
    // the first read can take 100, and the next asks for 1 and gets 0.
    bytes.resize(std::min(max_bytes, file.size() + 1));
    std::size_t used = 0;
    for (;;) {
      // A full buffer means the cap is reached or the file holds more than its reported size.
      // Growing here also keeps a read from asking for zero bytes, whose result would look like
      // the end.
      if (used == bytes.size()) {
        if (used == max_bytes) break;
        bytes.resize(std::min(max_bytes, bytes.size() * 2));
      }
      const std::optional<std::size_t> got =
          file.read(reinterpret_cast<char*>(bytes.data()) + used, bytes.size() - used);
      if (!got) ok = false;
      if (!got || *got == 0) break;
      used += *got;
    }
    bytes.resize(used);
  }
  if (!ok && error) *error = file.error();
  return ok;
}

}  // namespace

std::optional<std::filesystem::path> GameFolder::find(std::string_view name) const {
  std::error_code error;
  const std::filesystem::path exact = m_dir / std::string(name);
  if (std::filesystem::exists(exact, error)) return os::as_stored(exact);
  std::optional<std::filesystem::path> other;
  for (const auto& entry : std::filesystem::directory_iterator(m_dir, error)) {
    if (!same_name_ignoring_case(entry.path().filename().string(), name)) continue;
    if (entry.is_regular_file(error)) return entry.path();
    // The first match that is no regular file is only remembered, since a regular file may still
    // follow in the listing.
    if (!other && entry.exists(error)) other = entry.path();
  }
  return other;
}

std::string GameFolder::searched() const {
  std::error_code error;
  std::filesystem::path where = std::filesystem::absolute(m_dir, error).lexically_normal();
  if (error) where = m_dir;
  // A path ending in a separator has an empty last part: "/games/data/" becomes "/games/data".
  if (where.filename().empty() && where.has_parent_path()) where = where.parent_path();
  return "(looked in " + where.string() + ")";
}

std::filesystem::path GameFolder::path_for(std::string_view name) const {
  return find(name).value_or(m_dir / std::string(name));
}

std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  if (!read_into(path, bytes.max_size(), bytes, nullptr)) return std::nullopt;
  return bytes;
}

std::optional<std::vector<std::uint8_t>> read_file_start(const std::filesystem::path& path,
                                                         std::size_t max_bytes,
                                                         std::string* error) {
  std::vector<std::uint8_t> bytes;
  if (!read_into(path, max_bytes, bytes, error)) return std::nullopt;
  return bytes;
}

std::vector<std::string> split_lines(std::string_view contents) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = contents.size();
    std::string_view line = contents.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    // After a final line end, start equals the size and the loop stops, so "a\r\nb\n" gives "a"
    // and "b".
    start = last ? contents.size() : end + 1;
  }
  return lines;
}

TextFile::TextFile(const GameFolder& folder, std::string_view name, std::size_t max_bytes)
    : m_name(name), m_file(folder.find(name).value_or(folder.dir() / std::string(name))) {
  // Tested before is_open() so that an absent file gets its own message.
  if (m_file.missing()) {
    throw_fatal(fatal::kFileNotFound, "opening \"" + m_name + "\" " + folder.searched());
  }
  if (!m_file.is_open()) {
    throw_fatal(fatal::kBadFileMode, "opening \"" + m_name + "\": " + m_file.error());
  }
  if (m_file.size() > max_bytes) {
    throw_fatal(fatal::kBadFileMode, "opening \"" + m_name + "\": it is " +
                                         std::to_string(m_file.size()) +
                                         " bytes, far more than the game reads of it");
  }
  // The size is at least 1, so a read of 0 bytes can only mean the end.
  m_buffer.resize(std::min(kTextBufferBytes, m_file.size() + 1));
}

void TextFile::fill_buffer() {
  // Emptied before the read, so a throw leaves no stale bytes to hand out.
  m_at = 0;
  m_end = 0;
  const std::optional<std::size_t> got = m_file.read(m_buffer.data(), m_buffer.size());
  if (!got) throw_fatal(fatal::kBadFileMode, "reading \"" + m_name + "\": " + m_file.error());
  m_end = *got;
  m_ended = m_end == 0;
}

int TextFile::next_byte() {
  if (m_at == m_end && !m_ended) fill_buffer();
  if (m_at == m_end) return -1;
  // The cast keeps byte 255 distinct from the -1 that marks the end.
  return static_cast<unsigned char>(m_buffer[m_at++]);
}

bool TextFile::at_end() {
  if (m_at == m_end && !m_ended) fill_buffer();
  return m_at == m_end;
}

std::string TextFile::read_line() {
  int c = next_byte();
  if (c < 0) {
    throw_fatal(fatal::kInputPastEnd,
                "reading line " + std::to_string(m_lines_read + 1) + " of \"" + m_name + "\"");
  }
  std::string line;
  // The rest of a line longer than any screen is read past and dropped.
  for (; c >= 0 && c != '\n'; c = next_byte()) {
    if (line.size() < kMaxTextLineBytes) line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++m_lines_read;
  return line;
}

}  // namespace tavek
