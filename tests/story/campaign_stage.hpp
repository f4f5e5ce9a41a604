#pragma once
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/regular_file.hpp"
#include "game/game.hpp"
#include "services/game_folder.hpp"
#include "services/picture.hpp"
#include "shell/shell_run.hpp"
#include "story/story.hpp"
#include "support/headless_device.hpp"
#include "support/screen_reader.hpp"

namespace tavek::testing {

// Copies the built level pictures, the crash pictures and the game-over
// picture into a scratch game folder.
inline void copy_story_pictures(const TempFolder& folder) {
  std::vector<std::string> names = {"Gameover.vkd", "blam.vkd"};
  for (int level = 1; level <= kLevels; ++level) {
    names.push_back("level" + std::to_string(level) + ".lev");
  }
  for (const std::string& name : names) {
    std::filesystem::copy_file(std::filesystem::path(TAVEK_GAME_DIR) / name, folder.path() / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// A picture file as load_picture shows it.
inline Framebuffer picture_file(const std::filesystem::path& path) {
  Framebuffer fb;
  const auto bytes = read_file_bytes(path);
  EXPECT_TRUE(bytes.has_value()) << "no file " << path;
  if (bytes) load_picture_bytes(fb, *bytes);
  return fb;
}

// A campaign in a scratch folder with the built pictures, at one difficulty,
// on the shipped phrase file or on lines a test gives. Its keys come from a
// key script whose `shot NAME.vkd` directives keep the screens the test reads
// back; when the script is used up and the game looks for a key, the program
// ends.
struct CampaignStage {
  CampaignStage(int difficulty, const std::string& script,
                const std::vector<std::string>& lines = shipped_phrase_lines())
      : d(HeadlessDevice::script_options(script)), game(d.device) {
    copy_story_pictures(d.folder);
    game.StoryDifficulty = difficulty;
    for (int k = 1; k <= kPhraseLines; ++k) {
      game.PhraseList[k] = k <= static_cast<int>(lines.size()) ? lines[k - 1] : "";
    }
    for (int level = 0; level < kLevels; ++level) {
      game.LevelPictures[level] = "level" + std::to_string(level + 1) + ".lev";
    }
  }

  void run() { run_story(game); }

  // A screen the script wrote, or a picture of the folder.
  Framebuffer shot(const std::string& name) const { return picture_file(d.folder.path() / name); }
  bool has_shot(const std::string& name) const {
    return std::filesystem::exists(d.folder.path() / name);
  }

  HeadlessDevice d;
  Game game;
};

// Builds key scripts for campaigns.
class CampaignKeys {
 public:
  // Keys the rounds ignore, enough to pass every story page and caption
  // before a round; the rest fall into the round, which ignores them.
  CampaignKeys& to_round() { return press("1", 20); }

  CampaignKeys& press(const std::string& key, int times = 1) {
    for (int i = 0; i < times; ++i) m_script += "key " + key + "\n";
    return *this;
  }

  CampaignKeys& shot(const std::string& name) {
    m_script += "shot " + name + "\n";
    return *this;
  }

  CampaignKeys& wait(double seconds) {
    m_script += "wait " + std::to_string(seconds) + "\n";
    return *this;
  }

  // Every letter of `phrase` once, in order of first appearance.
  CampaignKeys& guess(const std::string& phrase) {
    std::string pressed;
    for (char c : phrase) {
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (std::isalpha(static_cast<unsigned char>(c)) && pressed.find(upper) == std::string::npos) {
        pressed += upper;
        press(std::string(1, upper));
      }
    }
    return *this;
  }

  // The round won on `phrase`, with `result_shot` taken of its result box
  // when given, and the box closed.
  CampaignKeys& win(const std::string& phrase, const std::string& result_shot = "") {
    guess(phrase);
    if (!result_shot.empty()) shot(result_shot);
    return press("1");
  }

  // Six letters that `phrase` does not hold.
  CampaignKeys& lose(const std::string& phrase, const std::string& result_shot = "") {
    std::string upper = phrase;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int wrong = 0;
    for (char c = 'Z'; c >= 'A' && wrong < 6; --c) {
      if (upper.find(c) != std::string::npos) continue;
      press(std::string(1, c));
      ++wrong;
    }
    if (!result_shot.empty()) shot(result_shot);
    return press("1");
  }

  const std::string& script() const { return m_script; }

 private:
  std::string m_script;
};

// The shipped phrase file's lines with its Normal and Hard phrases all
// replaced by `phrase`, so that a test knows what the rounds hold.
inline std::vector<std::string> lines_with_pool_phrase(const std::string& phrase) {
  std::vector<std::string> lines = shipped_phrase_lines();
  for (int k = 170; k <= 300; ++k) lines.at(k - 1) = phrase;
  return lines;
}

}  // namespace tavek::testing
