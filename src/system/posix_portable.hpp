#pragma once
#include <filesystem>
#include <string_view>

// The portable ways of the POSIX half, which a Linux build replaces with
// Linux's own calls (files_linux.cpp, places_linux.cpp) and a build on any
// other POSIX system uses alone (files_portable.cpp, places_portable.cpp).
// Both builds compile them, so their tests run on Linux too.
namespace tavek::os::portable {

// Renames `from` to `to` only while nothing stands at `to`: a hard link is
// made only where no name is, and then the old name goes. False with errno
// EEXIST when something is there, a link included; then both stay as they
// were.
bool rename_by_link(const std::filesystem::path& from, const std::filesystem::path& to);
// The same, both names relative to the folder `folder` holds open (or the
// working folder for kWorkingFolder).
bool rename_by_link_in(int folder, const std::filesystem::path& from,
                       const std::filesystem::path& to);

// The program's file from the name it was started by: a name with a slash
// is a path, from the current folder where relative; a bare name is looked
// for along `search_path` (PATH: folders between colons, an empty one the
// current folder), the first executable file found. Links resolved; empty
// when nothing is found.
std::filesystem::path program_path_from(std::string_view started_as, std::string_view search_path);

// The program's file as note_program_name found it (empty before).
std::filesystem::path noted_program_path();

}  // namespace tavek::os::portable
