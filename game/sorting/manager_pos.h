// The slot game: three slots fed one picture at a time from the shuffled
// pool, three containers matched by the picture's container number. Slots
// fill 0.5 s apart after a 1 s start; a correct drop empties its slot, and
// ItemInOrder deals a new picture there 0.5 s later. When the pool is used
// up, the game completes on the drop that raises the third container flag.
#pragma once

#include "game/shared/drop_point.h"
#include "game/shared/random_item_instatiater.h"
#include "game/shared/singelton.h"
#include "platform/anim/animator.h"
#include "platform/render/sprite.h"

#include <string>
#include <vector>

namespace game {

class ManagerPos : public sp::Component {
  public:
    inline static sp::Ref<ManagerPos> instance;
    static ManagerPos* MyInstance() { return LookupInstance(instance); }

    sp::Ref<sp::SceneObject> dropPoint1, dropPoint2, dropPoint3;
    sp::Ref<DropPoint> dpS1, dpS2, dpS3;
    sp::Ref<sp::SceneObject> sceneStartCloud;
    sp::Ref<sp::SceneObject> cameraSceneTarget; // transform
    sp::Ref<sp::SceneObject> pos1, pos2, pos3;  // slot transforms
    sp::Vec3 scalePrefab{1, 1, 1};
    sp::Template dragablePrefab;
    sp::Ref<sp::SceneObject> confettiWindow;
    std::vector<std::string> objectNames;
    std::vector<int> distanceToDropPoint;
    std::vector<sp::Ref<sp::SceneObject>> completePrefabs;
    int completeSound = 0;
    sp::Ref<sp::SceneObject> gameAudioTrack;
    sp::Ref<sp::Animator> pos1Anim, pos2Anim, pos3Anim;

    // Properties
    std::vector<int>& DropNrArray() { return dropNrArray; }
    std::vector<int>& DistanceToDropPoint() { return distanceToDropPoint; }
    const std::vector<std::string>& ObjectNames() const { return objectNames; }
    const std::vector<sp::Ref<sp::SceneObject>>& CompletePrefabs() const { return completePrefabs; }
    bool Pos1Full() const { return pos1Full; }
    void Pos1Full(bool v) { pos1Full = v; }
    bool Pos2Full() const { return pos2Full; }
    void Pos2Full(bool v) { pos2Full = v; }
    bool Pos3Full() const { return pos3Full; }
    void Pos3Full(bool v) { pos3Full = v; }
    /// Slot n's full flag (1 to 3).
    bool& PosFull(int n) { return n == 1 ? pos1Full : n == 2 ? pos2Full : pos3Full; }

    void Awake() override;
    void Start() override;
    void ItemInOrder();
    void ReturnToMain();

    sp::Routine StartGameAfterTime(float time);
    sp::Routine setToPos1() { return DealIntoSlot(1); }
    sp::Routine setToPos2() { return DealIntoSlot(2); }
    sp::Routine setToPos3() { return DealIntoSlot(3); }
    sp::Routine GameComplete();

    int ArrayItemNr() const { return arrayItemNr; }
    bool StartUp() const { return startUp; }
    bool SettingPos(int n) const { return n == 1 ? settingPos1 : n == 2 ? settingPos2 : settingPos3; }
    sp::SceneObject* TempGo(int n) const { return (n == 1 ? tempGo1 : n == 2 ? tempGo2 : tempGo3).get(); }

  private:
    sp::Routine DealIntoSlot(int n);
    DropPoint* Container(int n) const { return (n == 1 ? dpS1 : n == 2 ? dpS2 : dpS3).get(); }

    int arrayItemNr = 0;
    int indexNr = 0;
    sp::Ref<RandomItemInstatiater> randomItem;
    sp::Ref<sp::SceneObject> tempGo1, tempGo2, tempGo3;
    sp::Ref<sp::SpriteRenderer> posImage, tempImage;
    bool settingPos1 = false, settingPos2 = false, settingPos3 = false;
    std::vector<int> dropNrArray;
    bool pos1Full = false, pos2Full = false, pos3Full = false;
    bool startUp = true;
};

void RegisterManagerPos(sp::Registry& r);

} // namespace game
