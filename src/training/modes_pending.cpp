#include "training/training.hpp"

namespace tavek {

// Training is not in the game yet: choosing it ends at once, and the main
// menu redraws itself as it does after any mode.
void run_training(Game&) {}
void run_timed_training(Game&) {}
void show_scores(Game&) {}

}  // namespace tavek
