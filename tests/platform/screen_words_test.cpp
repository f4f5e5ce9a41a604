// What the game tells a back-end beside the pixels, over whole games played
// from the docs' key scripts: the input it waits for at each key, and the
// screen's text as its console knows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/key_script.hpp"
#include "platform/platform_wrapper.hpp"
#include "services/errors.hpp"
#include "services/font.hpp"
#include "services/game_folder.hpp"
#include "shell/start_up.hpp"
#include "support/headless_device.hpp"
#include "support/screen_reader.hpp"

namespace tavek {
namespace {

using testing::HeadlessDevice;
using testing::TempFolder;

// Notes what the game waited for when each key was handed to it, and checks
// every frame's text against its pixels: a cell the text holds must show
// that very glyph, in ink, since a reader of the text would speak it.
class Watch : public PlatformWrapper {
 public:
  using PlatformWrapper::PlatformWrapper;

  void await(Awaited input) override {
    m_awaited = input;
    PlatformWrapper::await(input);
  }
  void take_keys(KeyBuffer& buffer) override {
    const std::size_t before = buffer.size();
    PlatformWrapper::take_keys(buffer);
    for (std::size_t i = before; i < buffer.size(); ++i) {
      if (m_runs.empty() || m_runs.back().first != m_awaited) m_runs.emplace_back(m_awaited, "");
      m_runs.back().second += static_cast<char>(buffer[i]);
    }
  }
  void present(const Frame& frame) override {
    PlatformWrapper::present(frame);
    if (frame.text == nullptr) {
      ADD_FAILURE() << "a frame without its text";
      return;
    }
    if (frame.version == m_checked_version && frame.text->version == m_checked_text) return;
    m_checked_version = frame.version;
    m_checked_text = frame.text->version;
    check_text(frame);
  }

  // The keys in runs of one awaited input each.
  const std::vector<std::pair<Awaited, std::string>>& runs() const { return m_runs; }
  int stale_cells() const { return m_stale; }
  int frames_with_text() const { return m_frames_with_text; }
  const std::vector<std::string>& pointed_items() const { return m_pointed; }

 private:
  void check_text(const Frame& frame) {
    Framebuffer fb;
    fb.memory() = frame.pixels;
    bool any = false;
    for (int row = 1; row <= kTextRows; ++row) {
      const std::string shown = testing::cell_text(fb, row, 1, kTextColumns);
      for (int column = 1; column <= kTextColumns; ++column) {
        const auto kept = static_cast<char>(frame.text->cells[row - 1][column - 1]);
        if (kept == ' ') continue;
        any = true;
        if (shown[column - 1] != kept && m_stale++ < 5) {
          ADD_FAILURE() << "row " << row << " column " << column << " keeps '" << kept
                        << "' but shows '" << shown[column - 1]
                        << "': " << testing::row_text(fb, row);
        }
      }
    }
    if (any) ++m_frames_with_text;
    const int pointed = frame.text->pointed_row;
    if (pointed != 0) {
      const auto& cells = frame.text->cells[pointed - 1];
      std::string item(cells.begin(), cells.end());
      item.erase(0, item.find_first_not_of(' '));
      item.erase(item.find_last_not_of(' ') + 1);
      if (m_pointed.empty() || m_pointed.back() != item) m_pointed.push_back(item);
    }
  }

  Awaited m_awaited = Awaited::kAnyKey;
  std::vector<std::pair<Awaited, std::string>> m_runs;
  std::uint64_t m_checked_version = ~std::uint64_t{0};
  std::uint64_t m_checked_text = ~std::uint64_t{0};
  int m_stale = 0;
  int m_frames_with_text = 0;
  std::vector<std::string> m_pointed;
};

// What a watch saw over one whole game.
struct Seen {
  std::vector<std::pair<Awaited, std::string>> runs;
  std::vector<std::string> pointed;
  int stale = 0;
  int frames_with_text = 0;
};

// Plays the docs' key script `name` from the intro to its end through a
// watch.
Seen play_script(const std::string& name) {
  TempFolder folder;
  for (const auto& entry : std::filesystem::directory_iterator(TAVEK_GAME_DIR)) {
    if (entry.is_regular_file() && entry.path().filename() != "tavek") {
      std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());
    }
  }
  HeadlessPlatform::Options options = HeadlessDevice::quiet_options();
  options.script = load_key_script(std::string(TAVEK_SOURCE_DIR) + "/docs/" + name);
  options.end_when_script_used_up = true;
  if (options.script.clock_s) options.clock_s = *options.script.clock_s;
  HeadlessPlatform platform(options);
  Watch watch(platform);
  Device device(watch, GameFolder(folder.path()));
  if (options.script.seed) device.pin_seed(*options.script.seed);
  Game game(device);
  try {
    start_up(game);
  } catch (const ProgramEnd&) {
  }
  return {watch.runs(), watch.pointed_items(), watch.stale_cells(), watch.frames_with_text()};
}

std::string keys_of(const std::vector<std::pair<Awaited, std::string>>& runs, Awaited input) {
  std::string keys;
  for (const auto& [awaited, run] : runs) {
    if (awaited == input) keys += run + "|";
  }
  return keys;
}

TEST(ScreenWords, EachKeyComesWhileTheGameWaitsForItsKind) {
  const struct {
    const char* script;
    const char* letters;  // every run handed over while a round waited
    const char* words;    // every run of typed entry
    const char* count;
  } cases[] = {
      {"round_robin.keys", "tavekwhris|easnliuc|", "Where is Tavek?\r|The dark tower\r|", "2|"},
      {"training_demo.keys", "THEKYSARONICBL|HOMEISWRTHFA|", "ZED\r|", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const Seen seen = play_script(c.script);
    EXPECT_EQ(keys_of(seen.runs, Awaited::kLetter), c.letters);
    EXPECT_EQ(keys_of(seen.runs, Awaited::kWords), c.words);
    EXPECT_EQ(keys_of(seen.runs, Awaited::kCount), c.count);
    // The menus' keys, the result boxes' Enter, everything else: any key.
    EXPECT_NE(keys_of(seen.runs, Awaited::kAnyKey).find('\r'), std::string::npos);
    EXPECT_EQ(seen.stale, 0);
    EXPECT_GT(seen.frames_with_text, 10);
  }
}

TEST(ScreenWords, TheMenusPointAtTheItemUnderTheCursor) {
  const Seen seen = play_script("round_robin.keys");
  ASSERT_GE(seen.pointed.size(), 3U);
  EXPECT_EQ(seen.pointed[0], "STORY MODE");
  EXPECT_EQ(seen.pointed[1], "2 PLAYER MODE");
}

}  // namespace
}  // namespace tavek
