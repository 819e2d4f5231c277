// ManagerPos, the slot game: three slots fed one picture at a time from the
// shuffled pool, three containers matched by the picture's container number.
// Slots fill 0.5 s apart after a 1 s start; a correct drop empties its slot,
// and ItemInOrder deals a new picture there 0.5 s later. When the pool is
// used up, the game completes on the drop that raises the third container
// flag, once and only with no picture left in a slot: confetti, music off,
// the completion sound, scene 0 six seconds later.
#pragma once

#include "game/shared/drop_point.h"
#include "game/shared/singelton.h"
#include "game/sorting/board.h"
#include "game/sorting/kind_rules.h"
#include "game/sorting/slot_dealer.h"

#include <string>
#include <vector>

namespace game {

class ManagerPos : public SlotDealer, public Board {
  public:
    static ManagerPos* MyInstance() { return LookupInstance<ManagerPos>(); }

    // The board of the slot game's rules.
    void FreeSlot(int n) override { PosFull(n) = false; }
    void ItemSorted() override { ItemInOrder(); }
    void ShowSorted(int k, const std::string& picture, sp::SceneObject&) override {
        ShowContainerPicture(objectNames, completePrefabs, k, picture);
    }

    std::array<sp::Ref<sp::SceneObject>, 3> dropPoint; ///< containers 1 to 3, by tag on creation
    std::array<sp::Ref<DropPoint>, 3> dpS;             ///< their DropPoints; flag N stands for slot N
    sp::Ref<sp::SceneObject> sceneStartCloud;
    sp::Ref<sp::SceneObject> cameraSceneTarget; // transform
    sp::Ref<sp::SceneObject> confettiWindow;
    std::vector<std::string> objectNames;
    std::vector<int> distanceToDropPoint;
    std::vector<sp::Ref<sp::SceneObject>> completePrefabs;
    int completeSound = 0;
    sp::Ref<sp::SceneObject> gameAudioTrack;

    // Properties
    std::vector<int>& DropNrArray() { return dropNrArray; }
    std::vector<int>& DistanceToDropPoint() { return distanceToDropPoint; }
    const std::vector<std::string>& ObjectNames() const { return objectNames; }
    const std::vector<sp::Ref<sp::SceneObject>>& CompletePrefabs() const { return completePrefabs; }

    void Awake() override;
    void Start() override;
    void ItemInOrder() override;
    void ReturnToMain();
    sp::Routine GameComplete();

  protected:
    DealRules Dealing() const override { return {.dealWaitSeconds = 0.5f, .dealSound = 2}; }
    void SlotLeftEmpty(int n) override;
    void SlotClaimed(int n) override { Container(n)->containerfull = false; }

  private:
    DropPoint* Container(int n) const { return dpS[size_t(n - 1)].get(); }

    std::vector<int> dropNrArray;
};

void RegisterManagerPos(sp::Registry& r);

} // namespace game
