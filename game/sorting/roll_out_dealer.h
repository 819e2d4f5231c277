// RollOutDealer: what the moving games' controllers share, in the sprite world
// (ManagerMoving) and on the canvas (InstantiateToPosMoving). Every position
// "POS1", "POS2", ... is filled at once after the roll-out delay, each with
// the next picture of the shuffled pool and its container number (Dealer);
// nothing is refilled, and never past the pool's end: positions beyond it stay
// empty. The items count their correct drops here (`currentNrObject`) and call
// CheckPosition: two counts move the scene on (MoveOn), and the completion
// count ends the game, which is the controller's count or every rolled-out
// picture when the pool was shorter than the positions. Exact comparisons:
// the counter only grows, so each effect fires once. Drops after it count and
// fire nothing. The second and third groups of positions come on from
// animation events (EnablePosGO2, EnablePosGO3).
#pragma once

#include "game/shared/position_groups.h"
#include "game/sorting/dealer.h"

#include <string>
#include <vector>

namespace game {

class RollOutDealer : public Dealer, public PositionGroups, public ContainerPictures {
  public:
    static constexpr float kRollOutDelaySeconds = 0.3f;

    // Authored.
    std::vector<sp::Ref<sp::SceneObject>> pos; ///< the positions in roll-out order, "POS1" first
    sp::Ref<sp::SceneObject> pos2GO, pos3GO;

    std::vector<bool> posEmpty; ///< true once the item rolled out at the position is placed
    int currentNrObject = 0;    ///< correct drops so far

    // Properties
    std::vector<bool>& PosEmpty() { return posEmpty; }
    int CurrentNrObject() const { return currentNrObject; }
    void CurrentNrObject(int v) { currentNrObject = v; }
    /// Pictures laid out by the roll-out (0 before it).
    int RolledOut() const { return rolledOut; }

    void Start() override;
    void CheckPosition();

    // The board of the moving games: a placed picture marks its position and counts.
    void FreeSlot(int n) override {
        if (n >= 1 && size_t(n) <= posEmpty.size()) posEmpty[size_t(n - 1)] = true;
    }
    void ItemSorted() override {
        ++currentNrObject;
        CheckPosition();
    }
    void EnablePosGO2(bool t) override;
    void EnablePosGO3(bool t) override;

    sp::Routine StartGameAfterTime(float time);

  protected:
    /// The correct drops that move the scene on and the one that completes the game.
    struct Counts {
        int firstMoveDrops, secondMoveDrops, completeDrops;
        bool moveOnTheLastDrop; ///< a move count that is also the completion count moves the scene too
        bool showConfetti;      ///< the completion window comes on as the game completes
    };
    RollOutDealer(DealtPicture space, Counts counts) : Dealer(space), counts_(counts) {}
    /// The scene moves on after the first (1) or the second (2) move count.
    virtual void MoveOn(int step) = 0;

  private:
    void RollOutItemsToPos();
    /// The drop count that completes the game.
    int CompletionDrops() const;

    sp::Ref<sp::SceneObject> tempGo;
    int rolledOut = 0;
    const Counts counts_;
};

/// Registers the roll-out's authored fields, operations and needs on a controller's type.
template <class T> void RegisterRollOutDealer(sp::TypeBuilder<T>& b, DealtPicture picture) {
    // The roll-out reads the pool on its own object and clones the template (a
    // picture and a dealt item) under each position; the items tell their
    // positions by name.
    RegisterContainerNeeds(b, 3);
    RegisterDealer(b, picture, "a drag handler to roll out");
    b.Fields({{"pos", &T::pos}, {"pos2GO", &T::pos2GO}, {"pos3GO", &T::pos3GO}});
    RegisterContainerPictures(b);
    b.Op("CheckPosition", [](T& t) { t.CheckPosition(); })
        .Op("EnablePosGO2", [](T& t, bool on) { t.EnablePosGO2(on); })
        .Op("EnablePosGO3", [](T& t, bool on) { t.EnablePosGO3(on); })
        .template ServesAs<PositionGroups>();
}

} // namespace game
