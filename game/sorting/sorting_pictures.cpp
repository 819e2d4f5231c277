// What the sprite games' drag classes do besides their kinds' rules, and their
// registration under their names with their fields.
#include "game/sorting/sorting_pictures.h"

#include "platform/anim/animator.h"

namespace game {

// Holds what the sprite drag classes cannot state as constants: an extra step after the snap, drop
// boxes read from the live controller, and the registration that ties each class to its fields and
// its game's controller. The gesture handler and pointer twin of a game are registered with the
// same controller text.
void FingersTouchPos::ExtraSteps(CorrectDropSteps& steps) {
    // Capturing `this` means isScene5 and dropNR are read when the step runs, not when it is
    // built, so the item must still exist then.
    steps.afterSnap = [this] {
        if (!isScene5) return;
        if (sp::SceneObject* container = Container(dropNR))
            if (auto* a = container->GetComponent<sp::Animator>()) a->SetTrigger("Activate");
    };
}

DropRule FingersTouchMulti::Rule() {
    // Without its controller nothing is near enough to drop on.
    const ManagerMulti* manager = ManagerMulti::MyInstance();
    // The decltype operand is never evaluated, so a null manager is not dereferenced; it only
    // supplies the type of the fallback value.
    return DropRule::Box(manager ? manager->DistanceToDropPoint()
                                 : decltype(manager->DistanceToDropPoint()){});
}

DropRule FingersTouchDefault::ReleaseRule(DragSource) const {
    // Looked up at each call, so a change to the controller's distances applies from the next
    // release. X and Y are separate limits, unlike the multi game's single distance.
    const ManagerDifferentSizes* m = ManagerDifferentSizes::MyInstance();
    // With the controller switched off no release is near enough.
    return m ? DropRule::Box(m->DistanceToDropPointX(), m->DistanceToDropPointY()) : DropRule::Box(-1, -1);
}

void RegisterSortingPictures(sp::Registry& r) {
    constexpr const char* pos = "the slot game's controller ManagerPos";
    constexpr const char* multi = "the multi-container game's controller ManagerMulti";
    constexpr const char* sizes = "the size game's controller ManagerDifferentSizes";
    constexpr const char* moving = "the train game's controller ManagerMoving";
    RegisterPicture<FingersTouchPos>(r, "FingersTouchPos", pos)
        .Fields({{"effects", &FingersTouchPos::effects},
                 {"isScene5", &FingersTouchPos::isScene5},
                 {"dropNR", &FingersTouchPos::dropNR}});
    RegisterPicture<SpriteTouchPos>(r, "SpriteTouchPos", pos)
        .Fields({{"usingComputer", &SpriteTouchPos::usingComputer},
                 {"effects", &SpriteTouchPos::effects},
                 {"dropNR", &SpriteTouchPos::dropNR}});
    RegisterPicture<FingersTouchMulti>(r, "FingersTouchMulti", multi)
        .Field("effects", &FingersTouchMulti::effects);
    // No container number is registered for either multi class, since ManagerMulti hands it over.
    RegisterPicture<SpriteTouchMulti>(r, "SpriteTouchMulti", multi)
        .Fields(
            {{"usingComputer", &SpriteTouchMulti::usingComputer}, {"effects", &SpriteTouchMulti::effects}});
    RegisterPicture<FingersTouchDefault>(r, "FingersTouchDefault", sizes)
        .Field("effects", &FingersTouchDefault::effects);
    // The key is "dropNr" here but "dropNR" in the slot classes; scene data must use the matching
    // spelling.
    RegisterPicture<SpriteTouchDefault>(r, "SpriteTouchDefault", sizes)
        .Fields({{"usingComputer", &SpriteTouchDefault::usingComputer},
                 {"effects", &SpriteTouchDefault::effects},
                 {"dropNr", &SpriteTouchDefault::dropNr}});
    RegisterPicture<FingersTouchMoving>(r, "FingersTouchMoving", moving)
        .Field("effects", &FingersTouchMoving::effects);
    RegisterPicture<SpriteTouchMoving>(r, "SpriteTouchMoving", moving);
}

} // namespace game
