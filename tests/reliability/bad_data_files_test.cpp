// Data files as players leave them after editing by hand: each one either
// loads, with what it holds, or ends the game with the game's own message;
// and reading it costs a few megabytes at most, however big it is.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "formats/picture_file.hpp"
#include "game/game.hpp"
#include "game/phrase_lines.hpp"
#include "game/text_file.hpp"
#include "reliability/child_process.hpp"
#include "rounds/round_phrase.hpp"
#include "services/errors.hpp"
#include "shell/phrase_file.hpp"
#include "support/headless_device.hpp"
#include "support/screen_reader.hpp"
#include "training/score_file.hpp"

namespace tavek {
namespace {

using testing::HeadlessDevice;

// "A few megabytes": the phrase list at its longest lines is about 1.6 MB.
// AddressSanitizer's allocator touches about 3 MB of its own in a fresh child
// before the first file is read (a picture of 0 bytes grows by 3.1 to 3.2 MB
// under it, 1.5 MB without it), so its builds allow for that on top.
#if defined(__SANITIZE_ADDRESS__)  // g++
#define TAVEK_UNDER_ASAN 1
#elif defined(__has_feature)  // clang
#if __has_feature(address_sanitizer)
#define TAVEK_UNDER_ASAN 1
#endif
#endif
#if defined(TAVEK_UNDER_ASAN)
constexpr std::size_t kSanitizerAllowanceKb = 4 * 1024;
#else
constexpr std::size_t kSanitizerAllowanceKb = 0;
#endif
constexpr std::size_t kMemoryBoundKb = 4 * 1024 + kSanitizerAllowanceKb;
// Far bigger than anything the game reads; written as a sparse file, so it
// costs the disk nothing.
constexpr std::uintmax_t kHugeFileBytes = 200u * 1024 * 1024;
constexpr int kBeforeColour = 5;
constexpr int kPictureColour = 7;
constexpr const char* kPictureName = "Pic.vkd";

enum class Reader { Phrases, Scores, Picture };

// The lines "line 1" to "line n", each ended by `end`.
std::string numbered_lines(int count, const std::string& end = "\r\n") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + end;
  return text;
}

// A picture file: the header with `length` in its length field, then `data`
// bytes of one colour.
std::string picture(std::size_t length, std::size_t data) {
  std::string bytes = {static_cast<char>(kPictureMarker),
                       0,
                       static_cast<char>(0xA0),
                       0,
                       0,
                       static_cast<char>(length & 0xFF),
                       static_cast<char>(length >> 8)};
  return bytes + std::string(data, static_cast<char>(kPictureColour));
}

// A score file of these fifteen time lines and fifteen name lines.
std::string score_lines(const std::string& time, const std::string& name) {
  std::string text;
  for (int k = 0; k < kScoreEntries; ++k) text += time + "\r\n";
  for (int k = 0; k < kScoreEntries; ++k) text += name + "\r\n";
  return text;
}

struct Loaded {
  HeadlessDevice d;
  Game game{d.device};
  // Pixels the picture load changed from the colour the screen had.
  int changed_pixels() const {
    return kScreenBytes - testing::count_colour(d.device.screen(), kBeforeColour);
  }
};

struct BadFile {
  const char* what;
  Reader reader;
  std::string contents;
  // The file is made this long, the bytes after `contents` all zero.
  std::optional<std::uintmax_t> size = std::nullopt;
  // The fatal error it ends in, with a part of where; none when it loads.
  std::optional<std::string> message = std::nullopt;
  std::string where = "";
  std::function<void(Loaded&)> check = [](Loaded&) {};
};

const char* file_name(Reader reader) {
  switch (reader) {
    case Reader::Phrases:
      return "Text.VKD";
    case Reader::Scores:
      return kScoreFileName;
    case Reader::Picture:
      return kPictureName;
  }
  return "";
}

void read(Reader reader, Game& game) {
  switch (reader) {
    case Reader::Phrases:
      load_phrase_file(game);
      return;
    case Reader::Scores:
      load_score_file(game);
      return;
    case Reader::Picture:
      game.device.load_picture(kPictureName);
      return;
  }
}

void make_file(const Loaded& l, const BadFile& c) {
  const std::filesystem::path path = l.d.folder.path() / file_name(c.reader);
  l.d.folder.write(file_name(c.reader), c.contents);
  if (c.size) std::filesystem::resize_file(path, *c.size);
}

std::vector<BadFile> bad_files() {
  const std::string nul_and_high = std::string("A\0B", 3) + "\x80\xC9\xFF";
  std::string mixed_ends;
  for (int i = 1; i <= 401; ++i)
    mixed_ends += "line " + std::to_string(i) + (i % 2 ? "\n" : "\r\n");
  std::string nul_lines;
  for (int i = 1; i <= 401; ++i) nul_lines += nul_and_high + "\r\n";
  const std::string long_line(1000, 'W');
  std::string long_lines;
  for (int i = 1; i <= 401; ++i) long_lines += long_line + "\r\n";
  const std::string longest(kMaxTextLineBytes + 10, 'L');

  return {
      // The phrase file.
      {"empty phrase file", Reader::Phrases, "", {}, fatal::kInputPastEnd, "line 1 of"},
      {"phrase file of 400 lines",
       Reader::Phrases,
       numbered_lines(400),
       {},
       fatal::kInputPastEnd,
       "line 401 of"},
      {"phrase file of 100,000 lines",
       Reader::Phrases,
       numbered_lines(100000),
       {},
       {},
       "",
       [](Loaded& l) { EXPECT_EQ(l.game.PhraseList[401], "line 401"); }},
      {"phrase file with NUL bytes and bytes above 127",
       Reader::Phrases,
       nul_lines,
       {},
       {},
       "",
       [=](Loaded& l) {
         EXPECT_EQ(l.game.PhraseList[1], nul_and_high);
         EXPECT_EQ(l.game.PhraseList[401], nul_and_high);
       }},
      {"phrase file of 1,000-character lines",
       Reader::Phrases,
       long_lines,
       {},
       {},
       "",
       [=](Loaded& l) {
         EXPECT_EQ(l.game.PhraseList[300], long_line) << "kept whole";
         Game round(l.d.device);
         load_round_phrase(round, l.game.PhraseList[300]);
         EXPECT_EQ(round_phrase_length(round), kMaxPhraseLength) << "cut to 40 for a round";
       }},
      {"phrase file with no final line end",
       Reader::Phrases,
       numbered_lines(400) + "the last line",
       {},
       {},
       "",
       [](Loaded& l) { EXPECT_EQ(l.game.PhraseList[401], "the last line"); }},
      {"phrase file of LF and CR LF mixed",
       Reader::Phrases,
       mixed_ends,
       {},
       {},
       "",
       [](Loaded& l) {
         EXPECT_EQ(l.game.PhraseList[1], "line 1");
         EXPECT_EQ(l.game.PhraseList[2], "line 2");
         EXPECT_EQ(l.game.PhraseList[401], "line 401");
       }},
      {"phrase file of CR alone",
       Reader::Phrases,
       numbered_lines(401, "\r"),
       {},
       fatal::kInputPastEnd,
       "line 2 of"},
      {"phrase file with a line longer than any screen",
       Reader::Phrases,
       longest + "\r\n" + numbered_lines(400),
       {},
       {},
       "",
       [](Loaded& l) {
         EXPECT_EQ(l.game.PhraseList[1], std::string(kMaxTextLineBytes, 'L'));
         EXPECT_EQ(l.game.PhraseList[2], "line 1") << "the next line is the next line";
       }},
      {"phrase file of the longest read, without a line end", Reader::Phrases, "x",
       kMaxPhraseFileBytes, fatal::kInputPastEnd, "line 2 of"},
      // Refused by their size alone: a sparse 4 GB line took 10 s to read.
      {"phrase file a byte longer than the longest read", Reader::Phrases, "x",
       kMaxPhraseFileBytes + 1, fatal::kBadFileMode, "far more than the game reads"},
      {"phrase file of 200 MB without a line end", Reader::Phrases, "x", kHugeFileBytes,
       fatal::kBadFileMode, "far more than the game reads"},
      {"phrase file of 4 GB", Reader::Phrases, "x", 4ull << 30, fatal::kBadFileMode,
       "4294967296 bytes, far more"},
      // The score file.
      {"empty score file", Reader::Scores, "", {}, fatal::kInputPastEnd, "line 1 of"},
      {"score file with letters where times belong",
       Reader::Scores,
       score_lines("TAV", "TAV"),
       {},
       {},
       "",
       [](Loaded& l) {
         EXPECT_EQ(l.game.ScoreTable[1].time, kUnreadableScoreTime);
         EXPECT_EQ(l.game.ScoreTable[15].time, kUnreadableScoreTime);
       }},
      {"score file with numbers beyond 16 bits",
       Reader::Scores,
       score_lines(" 70000 ", "X"),
       {},
       {},
       "",
       [](Loaded& l) { EXPECT_EQ(l.game.ScoreTable[1].time, kUnreadableScoreTime); }},
      {"score file with negative numbers beyond 16 bits",
       Reader::Scores,
       score_lines("-99999999999", "X"),
       {},
       {},
       "",
       [](Loaded& l) { EXPECT_EQ(l.game.ScoreTable[7].time, kUnreadableScoreTime); }},
      {"score file with NUL bytes and bytes above 127",
       Reader::Scores,
       score_lines(" 5 ", nul_and_high),
       {},
       {},
       "",
       [=](Loaded& l) {
         EXPECT_EQ(l.game.ScoreTable[1].time, 5);
         EXPECT_EQ(l.game.ScoreTable[15].name, nul_and_high);
       }},
      // Refused by their size alone: reading 8 GB line by line took seconds.
      {"score file of 200 MB without a line end", Reader::Scores, " 5 ", kHugeFileBytes,
       fatal::kBadFileMode, "far too long for a score file"},
      {"score file of 8 GB", Reader::Scores, " 5 ", 8ull << 30, fatal::kBadFileMode,
       "8589934592 bytes, far too long"},
      {"score file a byte longer than the longest read", Reader::Scores, " 5 ",
       kMaxScoreFileBytes + 1, fatal::kBadFileMode, "far too long"},
      // Pictures.
      {"picture of 0 bytes", Reader::Picture, "", {}, fatal::kBadFileMode, kPictureName},
      {"picture of 6 bytes",
       Reader::Picture,
       picture(64000, 0).substr(0, 6),
       {},
       fatal::kBadFileMode,
       kPictureName},
      {"picture of 7 bytes",
       Reader::Picture,
       picture(64000, 0),
       {},
       {},
       "",
       [](Loaded& l) { EXPECT_EQ(l.changed_pixels(), 0); }},
      {"picture of 64,007 bytes",
       Reader::Picture,
       picture(64000, 64000),
       {},
       {},
       "",
       [](Loaded& l) { EXPECT_EQ(l.changed_pixels(), kScreenBytes); }},
      {"picture of 70,000 bytes",
       Reader::Picture,
       picture(64000, 70000 - 7),
       {},
       {},
       "",
       [](Loaded& l) { EXPECT_EQ(l.changed_pixels(), kScreenBytes); }},
      {"picture whose header claims 65,535 bytes and holds them",
       Reader::Picture,
       picture(65535, 65535),
       {},
       {},
       "",
       [](Loaded& l) { EXPECT_EQ(l.changed_pixels(), kScreenBytes) << "clipped"; }},
      {"picture whose header claims 65,535 bytes and holds 100",
       Reader::Picture,
       picture(65535, 100),
       {},
       {},
       "",
       [](Loaded& l) { EXPECT_EQ(l.changed_pixels(), 100) << "what it has"; }},
      {"picture of 200 MB",
       Reader::Picture,
       picture(64000, 0),
       kHugeFileBytes,
       {},
       "",
       [](Loaded& l) { EXPECT_EQ(l.changed_pixels(), kScreenBytes) << "zeros"; }},
  };
}

TEST(BadDataFiles, EachLoadsOrEndsTheGameAndMemoryStaysSmall) {
  for (const BadFile& c : bad_files()) {
    SCOPED_TRACE(c.what);
    Loaded l;
    make_file(l, c);
    l.d.device.fill_box(0, 0, 319, 199, kBeforeColour);
    try {
      read(c.reader, l.game);
      EXPECT_EQ(c.message, std::nullopt) << "loaded";
      c.check(l);
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message(), c.message.value_or("(loads)")) << error.where();
      EXPECT_NE(error.where().find(c.where), std::string::npos) << error.where();
    }

    Loaded again;
    make_file(again, c);
    const std::size_t growth_kb = testing::peak_memory_growth_kb([&] {
      try {
        read(c.reader, again.game);
      } catch (const FatalError&) {
      }
    });
    EXPECT_LT(growth_kb, kMemoryBoundKb) << "kilobytes more at the peak";
  }
}

}  // namespace
}  // namespace tavek
