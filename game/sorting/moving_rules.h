// The train game's rules, shared by its gesture handler FingersTouchMoving and
// its pointer twin SpriteTouchMoving: an item belongs to the container of its
// number (1 to 3), judged where that container is at the release (the wagons
// move with the train); a correct drop marks the item's position empty in
// ManagerMoving, may show the matching container picture, and counts the drop
// there, which moves the train on or completes the game.
#pragma once

#include "game/sorting/drag_family.h"

#include <array>
#include <string>

namespace game {

using MovingContainers = std::array<sp::Ref<sp::SceneObject>, 3>;
using MovingDropPoints = std::array<sp::Ref<DropPoint>, 3>;

/// What a handler's correct drop does besides counting.
struct MovingMarks {
    int lastMarkedPosition; ///< "POS1" .. "POS<n>" are marked empty, other names are not
    bool showPicture;       ///< switch on the matching container picture
};

/// Records the parent's name; for a number 1 to 3 marks the position empty and,
/// with `showPicture`, shows the first container picture named like the item's sprite.
void ChangeMovingPosition(sp::Component& item, int dropNR, std::string& parentName, MovingMarks marks);

/// The correct-drop steps of an item of container `dropNR`.
CorrectDropSteps MovingGameSteps(sp::Component& item, int dropNR, std::string& parentName, MovingMarks marks);

/// The drop count that completes a moving game: `completeDrops`, or every
/// rolled-out picture when the pool was shorter than the positions.
int CompletionDropsFor(size_t poolSize, size_t positions, int rolledOut, int completeDrops);

/// The container of `dropNR` (1 to 3), or none.
sp::Ref<sp::SceneObject> MovingTarget(const MovingContainers& containers, int dropNR);

} // namespace game
