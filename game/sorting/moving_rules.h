// The moving games' completion count, shared by ManagerMoving and
// InstantiateToPosMoving. Their drop rules are the moving kind's (kind_rules.h).
#pragma once

#include <cstddef>

namespace game {

/// The drop count that completes a moving game: `completeDrops`, or every
/// rolled-out picture when the pool was shorter than the positions.
int CompletionDropsFor(size_t poolSize, size_t positions, int rolledOut, int completeDrops);

} // namespace game
