#include "story/story.hpp"

namespace tavek {

// The campaign is not in the game yet: choosing it ends at once, and the
// main menu redraws itself as it does after any mode.
void run_story(Game&) {}

}  // namespace tavek
