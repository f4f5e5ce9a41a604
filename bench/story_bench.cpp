// The whole nine-level Easy campaign, every round won, headless: the story
// pages, the level pictures and scenes, the rocket, the ending and its pauses
// on the virtual clock, as a key script plays it.

#include <benchmark/benchmark.h>

#include <cctype>
#include <string>

#include "game/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/key_script.hpp"
#include "services/device.hpp"
#include "services/game_folder.hpp"
#include "shell/phrase_file.hpp"
#include "story/story.hpp"

namespace tavek {
namespace {

constexpr int kKeysBeforeRound = 20;   // pages and captions; the round ignores the rest
constexpr int kKeysForLastPages = 10;  // more than the last pages need

// Keys that the rounds ignore pass the pages and captions; then every letter
// of the level's phrase once, and a key for the result box.
std::string easy_campaign_script(const Game& game) {
  std::string script;
  for (int level = 1; level <= kLevels; ++level) {
    for (int k = 0; k < kKeysBeforeRound; ++k) script += "key 1\n";
    std::string pressed;
    for (char c : game.PhraseList[160 + level]) {
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (!std::isalpha(static_cast<unsigned char>(c)) ||
          pressed.find(upper) != std::string::npos) {
        continue;
      }
      pressed += upper;
      script += std::string("key ") + upper + "\n";
    }
    script += "key 1\n";
  }
  // The pause after the hero's last words runs its four seconds.
  script += "wait 5\n";
  for (int k = 0; k < kKeysForLastPages; ++k) script += "key 1\n";
  return script;
}

void BM_EasyCampaignAllRoundsWon(benchmark::State& state) {
  std::string script;
  {
    HeadlessPlatform platform({});
    Device device(platform, GameFolder(TAVEK_GAME_DIR));
    Game game(device);
    load_phrase_file(game);
    script = easy_campaign_script(game);
  }
  for (auto _ : state) {
    HeadlessPlatform::Options options;
    options.script = parse_key_script(script);
    HeadlessPlatform platform(std::move(options));
    Device device(platform, GameFolder(TAVEK_GAME_DIR));
    Game game(device);
    load_phrase_file(game);
    for (int level = 0; level < kLevels; ++level) {
      game.LevelPictures[level] = "level" + std::to_string(level + 1) + ".lev";
    }
    game.StoryDifficulty = story_difficulty::kEasy;
    run_story(game);
    if (game.Campaign.Ended || game.Campaign.CurrentLevel != kLevels) {
      state.SkipWithError("the campaign did not reach its end");
      break;
    }
    state.counters["game_seconds"] = platform.monotonic_s();
  }
}
BENCHMARK(BM_EasyCampaignAllRoundsWon)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavek
