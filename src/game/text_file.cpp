/*
 * Serves a text file line by line from a buffer of at most 64 KiB. read_line takes its bytes from
 * next_byte, which calls fill_buffer once the unread span from m_at to m_end is empty. at_end may
 * refill the same way but consumes nothing, so the next read_line loses no byte.
 */
#include "game/text_file.hpp"

#include <algorithm>

#include "services/errors.hpp"

namespace tavek {
namespace {

// How much of a text file is read at a time.
constexpr std::size_t kTextBufferBytes = 64 * 1024;

}  // namespace

TextFile::TextFile(const GameFolder& folder, std::string_view name, std::size_t max_bytes)
    : m_name(name), m_file(folder.find(name).value_or(folder.dir() / std::string(name))) {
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
  // A 10-byte file gets 11 bytes; the extra one keeps the buffer non-empty even for an empty file.
  m_buffer.resize(std::min(kTextBufferBytes, m_file.size() + 1));
}

void TextFile::fill_buffer() {
  m_at = 0;
  m_end = 0;
  const std::optional<std::size_t> got = m_file.read(m_buffer.data(), m_buffer.size());
  if (!got) throw_fatal(fatal::kBadFileMode, "reading \"" + m_name + "\": " + m_file.error());
  m_end = *got;
  // Only a read of 0 bytes marks the end, so a short read does not cut the file off.
  m_ended = m_end == 0;
}

int TextFile::next_byte() {
  if (m_at == m_end && !m_ended) fill_buffer();
  if (m_at == m_end) return -1;
  // Without the unsigned cast, byte 0xFF could come out as -1 and pass for the end.
  return static_cast<unsigned char>(m_buffer[m_at++]);
}

bool TextFile::at_end() {
  if (m_at == m_end && !m_ended) fill_buffer();
  return m_at == m_end;
}

std::string TextFile::read_line() {
  int c = next_byte();
  // An empty line gives '\n' here, not -1, so it returns "" instead of throwing.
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
