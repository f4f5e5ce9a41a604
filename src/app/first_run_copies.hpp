#pragma once
#include <filesystem>
#include <string>

// The player's own folder filled from the installed data: on the first run,
// and again after an update, without ever taking what is the player's.
namespace tavek {

// Copies the installed data into the player's folder. A file the folder lacks
// is copied; the score file is never copied over one that is there, since it
// holds the player's best times; any other file is replaced by a newer
// installed one only while it is still the copy made earlier, so that a file
// the player changed stays theirs. Returns false with a reason.
bool fill_user_folder(const std::filesystem::path& installed, const std::filesystem::path& user,
                      std::string& error);

}  // namespace tavek
