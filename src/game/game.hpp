#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/phrase_lines.hpp"
#include "game/score_entry.hpp"
#include "services/device.hpp"

namespace tavek {

inline constexpr int kLevels = 9;
// A round's phrase fills one 40-column text row.
inline constexpr int kMaxPhraseLength = 40;
inline constexpr const char* kEndMarker = "End";

// The state of the round in progress, reset when a round starts.
struct RoundState {
  int length = 0;                   // characters before the end marker
  std::array<bool, 41> Revealed{};  // positions 1 to 40
  int HiddenLeft = 0;
  int TriesLeft = 0;
  std::string PressedLetters;  // distinct letters in the order pressed, as typed
};

// What StoryDifficulty holds while a campaign runs.
namespace story_difficulty {
inline constexpr int kEasy = 1;
inline constexpr int kNormal = 2;
inline constexpr int kHard = 3;
}  // namespace story_difficulty

// The state of one story campaign, as it stands at its start.
struct CampaignState {
  int StoryLine = 1;      // the phrase list line the text readers show next
  int ContinuesLeft = 3;  // lost rounds a Normal campaign survives, plus one
  // The line before the next Easy phrase.
  int EasyPhraseNumber = phrase_lines::kEasyPhrases.first - 1;
  int CurrentLevel = 0;  // 1 to 9 once the first level has begun
  int TextColour = 1;    // the colour of the story and level text
  int TextRow = 1;       // the line counter of the two text readers
  bool Ended = false;    // left with Esc, or lost: back to the main menu
};

// The state of the two-player modes. Entries 1 and 2 of the pairs belong to
// players 1 and 2; index 0 is unused.
struct VersusState {
  // The player who types the next phrase.
  int CurrentPlayer = 1;
  // Round robin: entry p counts the phrases player p typed that the other
  // player solved. Time attack: entry p counts the rounds player p won.
  std::array<int, 3> WinTally{};
  // The matches of the current round robin, 1 to 8.
  int MatchCount = 1;
  // Time attack: the seconds of player p's won round. Never cleared; only
  // read for a win counted in the same race.
  std::array<float, 3> PlayerTime{};
};

// Everything the game's routines share, alive for the whole run. The names
// are the game's own: shared state in capitalised words, as the routines that
// read and write it call it. Routines hand their results back through it.
struct Game {
  explicit Game(Device& d) : device(d) {}

  Device& device;

  PhraseLines PhraseList;
  // Entries 1 to 15, best time first; index 0 is unused.
  std::array<ScoreEntry, kScoreEntries + 1> ScoreTable;
  // Numbered 0 to 8.
  std::array<std::string, kLevels> LevelPictures;
  std::string SoundSetting = "On";
  Sprite MenuCursor;
  int StoryDifficulty = 0;
  int MenuChoice = 0;
  int HelpState = 0;

  // Cells 0 to 41: a phrase of n characters in cells 1 to n, one character a
  // cell, and the end marker "End" in cell n + 1. Cell 0 is never used.
  std::array<std::string, kMaxPhraseLength + 2> RoundPhrase;
  int RoundStatus = 0;
  std::string RoundResult;
  int SecondsUsed = 0;
  RoundState Round;

  CampaignState Campaign;
  VersusState Versus;
  Sprite RocketImage;
  Sprite RocketMask;
  Sprite RocketBackdrop;
  Sprite EnvelopeBackdrop;

  // Every beep of the game sounds only while the setting is exactly "On".
  bool sound_on() const { return SoundSetting == "On"; }
};

}  // namespace tavek
