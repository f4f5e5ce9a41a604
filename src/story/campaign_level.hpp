#pragma once
#include "game/game.hpp"
#include "story/campaign_script.hpp"

namespace tavek {

// One level of the script: its picture, its opening and text, its round and
// what follows the round.
void play_campaign_level(Game& game, const CampaignStep& level);

// The two opening scenes with a second's pause between them: the hero and an
// envelope on the ground, then the envelope in his hand.
void open_level(Game& game);

}  // namespace tavek
