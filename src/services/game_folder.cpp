#include "services/game_folder.hpp"

#include <system_error>

#include "system/files.hpp"
#include "text/ascii.hpp"

namespace tavek {

std::optional<std::filesystem::path> GameFolder::find(std::string_view name) const {
  std::error_code error;
  const std::filesystem::path exact = m_dir / std::string(name);
  if (std::filesystem::exists(exact, error)) return os::as_stored(exact);
  std::optional<std::filesystem::path> other;
  for (const auto& entry : std::filesystem::directory_iterator(m_dir, error)) {
    if (!equal_ignoring_case(entry.path().filename().string(), name)) continue;
    if (entry.is_regular_file(error)) return entry.path();
    if (!other && entry.exists(error)) other = entry.path();
  }
  return other;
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

}  // namespace tavek
