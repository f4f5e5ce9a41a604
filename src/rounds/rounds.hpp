#pragma once
// Everything a mode needs to play rounds: the round's phrase, the rounds
// themselves, typed entry and the mode menu.
#include "rounds/gallows.hpp"
#include "rounds/mode_menu.hpp"
#include "rounds/play_round.hpp"
#include "rounds/round_outcome.hpp"
#include "rounds/round_phrase.hpp"
#include "rounds/round_result.hpp"
#include "rounds/type_phrase.hpp"
