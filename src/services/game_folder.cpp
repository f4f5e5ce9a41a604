#include "services/game_folder.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "services/errors.hpp"

namespace tavek {
namespace {

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<std::filesystem::path> GameFolder::find(std::string_view name) const {
  std::error_code error;
  const std::filesystem::path exact = m_dir / std::string(name);
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(m_dir, error)) {
    if (entry.is_regular_file(error) &&
        same_name_ignoring_case(entry.path().filename().string(), name)) {
      return entry.path();
    }
  }
  return std::nullopt;
}

std::string GameFolder::searched() const {
  std::error_code error;
  std::filesystem::path where = std::filesystem::absolute(m_dir, error).lexically_normal();
  if (error) where = m_dir;
  if (where.filename().empty() && where.has_parent_path()) where = where.parent_path();
  return "(looked in " + where.string() + ")";
}

std::filesystem::path GameFolder::path_for(std::string_view name) const {
  return find(name).value_or(m_dir / std::string(name));
}

std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::vector<std::uint8_t>> read_file_start(const std::filesystem::path& path,
                                                         std::size_t max_bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(max_bytes);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(max_bytes));
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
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
    start = last ? contents.size() : end + 1;
  }
  return lines;
}

TextFile::TextFile(const GameFolder& folder, std::string_view name) : m_name(name) {
  const std::optional<std::filesystem::path> path = folder.find(name);
  if (!path) {
    throw_fatal(fatal::kFileNotFound, "opening \"" + m_name + "\" " + folder.searched());
  }
  m_in.open(*path, std::ios::binary);
  if (!m_in) throw_fatal(fatal::kBadFileMode, "reading \"" + m_name + "\"");
}

bool TextFile::at_end() {
  using Traits = std::ifstream::traits_type;
  return Traits::eq_int_type(m_in.peek(), Traits::eof());
}

std::string TextFile::read_line() {
  using Traits = std::ifstream::traits_type;
  if (Traits::eq_int_type(m_in.peek(), Traits::eof())) {
    if (m_in.bad()) throw_fatal(fatal::kBadFileMode, "reading \"" + m_name + "\"");
    throw_fatal(fatal::kInputPastEnd,
                "reading line " + std::to_string(m_lines_read + 1) + " of \"" + m_name + "\"");
  }
  std::string line;
  for (Traits::int_type c = m_in.get(); !Traits::eq_int_type(c, Traits::eof()) && c != '\n';
       c = m_in.get()) {
    if (line.size() == kMaxTextLineBytes) {
      m_in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      break;
    }
    line.push_back(Traits::to_char_type(c));
  }
  if (m_in.bad()) throw_fatal(fatal::kBadFileMode, "reading \"" + m_name + "\"");
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++m_lines_read;
  return line;
}

}  // namespace tavek
