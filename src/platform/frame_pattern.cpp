/*
 * Reads the pattern that names a film's frames, writes the file name of a given frame, and tells
 * whether a name could be one of the film's. A pattern comes only from parse(), which splits the
 * file name around its number field into the parts before and after it. file_name() and names()
 * work from those same parts, so a change to how numbers are written in one has to be made in the
 * other.
 */
#include "platform/frame_pattern.hpp"

#include <algorithm>
#include <cctype>

#include "platform/screen_file.hpp"
#include "system/text.hpp"

namespace tavek {
namespace {

// The file name's text with %% undone around its one number field. Returns
// false with the reason when the name has no field, more than one, or a %
// that starts no field.
bool split_at_field(const std::string& name, std::string& before, std::string& after, int& digits,
                    std::string& problem) {
  bool found = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    std::string& text = found ? after : before;
    if (name[i] != '%') {
      text += name[i];
      continue;
    }
    // Tested before the field, so a doubled sign is never taken for one: "50%%_%03d.png" gives
    // "50%_" before, 3 digits and ".png" after.
    if (i + 1 < name.size() && name[i + 1] == '%') {
      text += '%';
      ++i;
      continue;
    }
    // %d, or %0, a digit from 1 to 9 and d.
    std::size_t end = i + 1;
    int width = 0;
    // The width counts only in the full form; "%0d" and "%12d" leave `end` on a digit, and the
    // test for 'd' below refuses them.
    if (end + 2 < name.size() && name[end] == '0' && name[end + 1] >= '1' && name[end + 1] <= '9') {
      width = name[end + 1] - '0';
      end += 2;
    }
    if (end >= name.size() || name[end] != 'd') {
      problem = "a % that is no number field (%d or %05d, say; %% for a percent sign)";
      return false;
    }
    if (found) {
      problem = "more than one number field";
      return false;
    }
    found = true;
    digits = width;
    // The loop's own step then moves past the 'd'.
    i = end;
  }
  if (!found) problem = "no number field (%d or %05d, say)";
  return found;
}

bool same_letters(std::string_view a, std::string_view b) {
  // With both ends given, ranges of different lengths compare unequal. The casts are needed
  // because tolower is undefined for a negative char.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<FramePattern> FramePattern::parse(const std::string& text, std::string& problem) {
  const std::filesystem::path path = os::path_from_utf8(text);
  const std::string name = os::utf8_of(path.filename());
  FramePattern pattern;
  pattern.m_folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (os::utf8_of(pattern.m_folder).find('%') != std::string::npos) {
    problem = "the number field belongs in the file name, not in its folder: " + text;
    return std::nullopt;
  }
  // Only a name with no % at all is a film of one file; "50%%.png" goes to the split and is
  // refused for having no field.
  if (name.find('%') == std::string::npos && same_letters(os::utf8_of(path.extension()), ".png")) {
    pattern.m_before = name;
    pattern.m_one_file = true;
  } else if (!split_at_field(name, pattern.m_before, pattern.m_after, pattern.m_digits, problem)) {
    problem += " (or a name ending in .png, for the film as one animated PNG): " + text;
    return std::nullopt;
  } else if (!is_screen_file_name(pattern.file_name(1))) {
    problem = "a frame's name must end in .png or .vkd: " + text;
    return std::nullopt;
  }
  std::error_code error;
  // With the error code given, a folder that cannot be looked up is refused here instead of
  // throwing.
  if (!std::filesystem::is_directory(pattern.m_folder, error)) {
    problem = "names a folder that does not exist: " + pattern.m_folder.string();
    return std::nullopt;
  }
  return pattern;
}

std::string FramePattern::file_name(int number) const {
  if (m_one_file) return m_before;
  std::string digits = std::to_string(number);
  // With %05d, 42 becomes 00042, while 123456 is written in full; %d has m_digits 0 and is never
  // padded.
  if (static_cast<int>(digits.size()) < m_digits) {
    digits.insert(0, static_cast<std::size_t>(m_digits) - digits.size(), '0');
  }
  return m_before + digits + m_after;
}

bool FramePattern::names(std::string_view name) const {
  if (m_one_file) return same_letters(name, m_before);
  // Must come first: for a shorter name the length of the number part below would wrap around.
  if (name.size() < m_before.size() + m_after.size()) return false;
  const std::string_view number =
      name.substr(m_before.size(), name.size() - m_before.size() - m_after.size());
  if (!same_letters(name.substr(0, m_before.size()), m_before) ||
      !same_letters(name.substr(name.size() - m_after.size()), m_after)) {
    return false;
  }
  // Frames are numbered from 1, each with at least m_digits digits and no
  // more leading zeros than that needs.
  if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      })) {
    return false;
  }
  const std::size_t first = number.find_first_not_of('0');
  if (first == std::string_view::npos) return false;
  const std::size_t significant = number.size() - first;
  // With %03d, "007" has one significant digit and the three characters due, so it matches, as
  // "1234" does; "0007" has one zero too many.
  return number.size() == std::max(significant, static_cast<std::size_t>(m_digits));
}

}  // namespace tavek
