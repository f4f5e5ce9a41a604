#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace tavek {

// The files the game writes in its folder (the score file), mirrored into a
// folder that outlives the page (the browser's storage). The game writes its
// folder as it always does; the mirror notices a change by the folder's own
// time stamp, one cheap look per pass, and copies the files that changed.
class SaveMirror {
 public:
  SaveMirror(std::filesystem::path game_dir, std::filesystem::path save_dir);

  // Before start-up: copies every file kept in the save folder into the game
  // folder, over the packaged one, and takes what is then there as seen.
  void restore();

  // Copies into the save folder each file of the game folder that is new or
  // changed since the last look. Returns whether it copied anything, so that
  // the caller knows to write the save folder through to storage.
  bool look();

 private:
  struct Seen {
    unsigned long long inode = 0;
    long long size = 0;
    long long mtime_ns = 0;
    friend bool operator==(const Seen&, const Seen&) = default;
  };

  std::map<std::string, Seen> files_now() const;
  bool folder_changed();

  std::filesystem::path m_game_dir;
  std::filesystem::path m_save_dir;
  std::map<std::string, Seen> m_seen;
  long long m_folder_mtime_ns = -1;
  bool m_look_again = true;
};

}  // namespace tavek
