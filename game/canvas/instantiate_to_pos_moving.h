// InstantiateToPosMoving, the canvas moving game: every position "POS1",
// "POS2", ... "POS18" is filled at once 0.3 s after the start, each with the
// next picture of the shuffled pool and its container number; nothing is
// refilled. The items count their correct drops here: the 3rd fires "Move1"
// and the 9th "Move2" on the camera and the train track, the 18th shows the
// completion window and scene 0 loads six seconds later. The second and third
// groups of positions come on from the camera animation's events
// (EnableCameraEvents). Drops after the 18th count and fire nothing.
//
// A pool shorter than the positions fills as many positions as it has
// pictures, leaves the rest empty, and completes on the drop that places the
// last rolled-out picture when that comes before the 18th.
#pragma once

#include "game/shared/random_item_instatiater.h"
#include "game/shared/singelton.h"
#include "game/sorting/board.h"
#include "platform/anim/animator.h"
#include "platform/ui/ui.h"

#include <string>
#include <vector>

namespace game {

class InstantiateToPosMoving : public sp::Component, public Board {
  public:
    static InstantiateToPosMoving* MyInstance() { return LookupInstance<InstantiateToPosMoving>(); }

    // The board of the moving game's rules.
    void FreeSlot(int n) override { MarkPlaced(posEmpty, n); }
    void ItemSorted() override {
        ++currentNrObject;
        CheckPosition();
    }

    /// Correct drops that move the scene on, and the one that completes the game.
    static constexpr int kFirstMoveDrops = 3, kSecondMoveDrops = 9, kCompleteDrops = 18;
    static constexpr float kRollOutDelaySeconds = 0.3f, kCompleteWaitSeconds = 6.0f;

    // Authored.
    std::vector<sp::Ref<sp::SceneObject>> pos; ///< the positions in roll-out order, "POS1" first
    sp::Template dragablePrefab;
    sp::Ref<sp::SceneObject> confettiWindow;
    std::vector<int> distanceToDropPoint{0, 0, 0}; ///< radius of containers 1 to 3, canvas pixels
    sp::Ref<sp::Animator> camAnim, trainTrackAnim;
    sp::Ref<sp::SceneObject> pos2GO, pos3GO;
    std::vector<std::string> objectNames;                  ///< not read by this game
    std::vector<sp::Ref<sp::SceneObject>> completePrefabs; ///< not read by this game

    std::vector<bool> posEmpty; ///< true once the item rolled out at the position is placed
    int currentNrObject = 0;    ///< correct drops so far

    // Properties
    std::vector<bool>& PosEmpty() { return posEmpty; }
    int CurrentNrObject() const { return currentNrObject; }
    void CurrentNrObject(int v) { currentNrObject = v; }
    const std::vector<int>& DistanceToDropPoint() const { return distanceToDropPoint; }
    /// The radius of container n (1 to 3); 0 when none is given, so no drop counts.
    float RadiusOf(int n) const;
    /// Pictures laid out by the roll-out (0 before it).
    int RolledOut() const { return rolledOut; }

    void Start() override;
    void CheckPosition();
    void EnablePosGO2(bool t);
    void EnablePosGO3(bool t);
    void ReturnToMain();

    sp::Routine StartGameAfterTime(float time);
    sp::Routine GameComplete();

  private:
    void RollOutItemsToPos();
    /// The drop count that completes the game: 18, or all the pictures of a short pool.
    int CompletionDrops() const;

    sp::Ref<RandomItemInstatiater> randomItem;
    sp::Ref<sp::SceneObject> tempGo;
    sp::Ref<sp::UIImage> posImage, tempImage;
    int rolledOut = 0;
};

void RegisterInstantiateToPosMoving(sp::Registry& r);

} // namespace game
