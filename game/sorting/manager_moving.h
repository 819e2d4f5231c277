// The moving-train game: every position "POS1", "POS2", ... is filled at once
// 0.3 s after the start, each with the next picture of the shuffled pool and
// its container number; nothing is refilled. Correct drops are counted by
// the drag handlers: the 4th and the 8th move the train on ("Trigger1",
// "Trigger2"), the 12th plays "Final", switches the music off, plays the
// completion sound and loads scene 0 13.5 s later. Drops after that still
// count and fire nothing.
//
// A pool shorter than the positions fills as many positions as it has
// pictures, leaves the rest empty, and then completes on the drop that places
// the last rolled-out picture when that comes before the 12th.
#pragma once

#include "game/shared/random_item_instatiater.h"
#include "game/shared/singelton.h"
#include "game/sorting/board.h"
#include "platform/anim/animator.h"
#include "platform/render/sprite.h"

#include <string>
#include <vector>

namespace game {

class ManagerMoving : public sp::Component, public Board {
  public:
    static ManagerMoving* MyInstance() { return LookupInstance<ManagerMoving>(); }

    // The board of the train game's rules.
    void FreeSlot(int n) override { MarkPlaced(posEmpty, n); }
    void ItemSorted() override {
        ++currentNrObject;
        CheckPosition();
    }
    void ShowSorted(int k, const std::string& picture, sp::SceneObject&) override;
    bool Rolling() const override {
        const sp::Animator* train = movingAnim.get();
        return train && train->IsTag(kTrainMovingTag);
    }

    /// Correct drops that move the train on, and the one that completes the game.
    static constexpr int kFirstMoveDrops = 4, kSecondMoveDrops = 8, kCompleteDrops = 12;
    static constexpr float kRollOutDelaySeconds = 0.3f, kReturnDelaySeconds = 13.5f;
    /// Tag of the train animation's states in which the train is under way.
    static constexpr const char* kTrainMovingTag = "Moving";

    sp::Ref<sp::SceneObject> sceneStartCloud;
    sp::Ref<sp::SceneObject> cameraSceneTarget; // transform
    std::vector<sp::Ref<sp::SceneObject>> pos;  // position transforms, "POS1" first
    sp::Vec3 scalePrefab{1, 1, 1};
    std::vector<bool> posEmpty;
    sp::Template dragablePrefab;
    std::vector<sp::Ref<sp::SceneObject>> completePrefabs;
    sp::Ref<sp::SceneObject> pos2GO, pos3GO;
    sp::Ref<sp::Animator> movingAnim;
    int completeSound = 0;
    sp::Ref<sp::SceneObject> gameAudioTrack;
    int currentNrObject = 0;
    sp::Ref<sp::SceneObject> confettiWindow;
    std::vector<std::string> objectNames;
    std::vector<int> distanceToDropPoint = std::vector<int>(3);

    std::vector<bool>& PosEmpty() { return posEmpty; }
    int CurrentNrObject() const { return currentNrObject; }
    void CurrentNrObject(int v) { currentNrObject = v; }
    std::vector<sp::Ref<sp::SceneObject>>& CompletePrefabs() { return completePrefabs; }
    std::vector<int>& DistanceToDropPoint() { return distanceToDropPoint; }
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
    /// The drop count that completes the game: 12, or all the pictures of a short pool.
    int CompletionDrops() const;

    sp::Ref<RandomItemInstatiater> randomItem;
    sp::Ref<sp::SceneObject> tempGo;
    sp::Ref<sp::SpriteRenderer> posImage, tempImage;
    int rolledOut = 0;
};

void RegisterManagerMoving(sp::Registry& r);

} // namespace game
