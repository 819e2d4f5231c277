/*
 * Runs three parking positions side by side, each with its own empty flag, flight flag, copy name
 * and entry in flying_. Send draws a copy from the pool and raises the flight flag, Update calls
 * Fly while that flag is up, and the arrival in Fly hands over to the board's real shape through
 * ActivateObject. Arrivals also chain: position 1 triggers a send to 2, and 2 a send to 3, when
 * the next one is empty. Positions count from 1, the flying_ array from 0.
 */
#include "game/shapes/transform_objects.h"

#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

namespace game {

void TransformObjects::Start() {
    StartRoutineByName("StartGame");
}

sp::Routine TransformObjects::StartGame() {
    co_await sp::Wait{kStartDelaySeconds};
    SendObject();
}

sp::Routine TransformObjects::GameComplete() {
    co_await sp::Wait{kCompleteDelaySeconds};
    sp::engine().LoadScene(0);
}

sp::SceneObject* TransformObjects::Flying(int n) const {
    return flying_[size_t(n - 1)].get();
}

void TransformObjects::Send(int n) {
    // A copy already on its way here keeps its flight.
    if (FlightFlag(n)) return;
    // Copies in the air stay in the pool until they arrive; none is drawn twice.
    std::vector<int> free;
    for (int k = 0; k < int(shapeObjects.size()); ++k) {
        sp::SceneObject* copy = shapeObjects[size_t(k)].get();
        if (copy && copy != Flying(1) && copy != Flying(2) && copy != Flying(3)) free.push_back(k);
    }
    // A used-up pool leaves the position empty, which is how the end condition in Update can be
    // reached.
    if (free.empty()) return;
    // The draw picks an entry of the free list, not of the pool: with four copies and number 1 in
    // the air, free is {0, 2, 3}, and a draw of 1 gives randNr 2.
    randNr = free[size_t(sp::engine().random().Range(0, int(free.size())))];
    sp::SceneObject* copy = shapeObjects[size_t(randNr)].get();
    NameOf(n) = copy->name;
    copy->SetActive(true);
    flying_[size_t(n - 1)] = copy->ref();
    if (EmptyFlag(n)) {
        if (sp::Animator* thrower = anim.get()) thrower->Play("Throw");
        FlightFlag(n) = true;
    }
}

void TransformObjects::Update() {
    for (int n = 1; n <= 3; ++n)
        if (FlightFlag(n)) Fly(n);
    // Read after the flights have moved, so arrivals of this frame and the sends they trigger
    // already count.
    const bool inTheAir = startMoving || startMoving2 || startMoving3;
    // startBool holds this back until position 1 has had an arrival, since all three positions are
    // also empty at the start; completed_ makes it happen once.
    if (!completed_ && startBool && isEmpty && isEmpty2 && isEmpty3 && !inTheAir && shapeObjects.empty()) {
        completed_ = true;
        if (sp::SceneObject* window = confettiWindow.get()) window->SetActive(true);
        StartRoutineByName("GameComplete");
    }
}

void TransformObjects::Fly(int n) {
    sp::SceneObject* copy = Flying(n);
    sp::SceneObject* position = Position(n);
    if (!copy || !position) return;
    const sp::Vec2 from = sp::CanvasPosition(*copy), to = sp::CanvasPosition(*position);
    const float dx = to.x - from.x, dy = to.y - from.y, distance = std::hypot(dx, dy);
    const float step = speed * sp::Engine::deltaTime;
    // The last step lands exactly on the target instead of overshooting, and a distance of 0 never
    // reaches the division. With a step of 10, an offset of (30, 40) is 50 long and moves the copy
    // by (6, 8).
    const sp::Vec2 now =
        distance <= step ? to : sp::Vec2{from.x + dx / distance * step, from.y + dy / distance * step};
    sp::SetCanvasPosition(*copy, now);
    if (std::hypot(to.x - now.x, to.y - now.y) >= kArrivalDistance) return;

    copy->SetActive(false);
    ActivateObject(NameOf(n), n);
    // Removed by identity, because randNr may belong to a later send and indexes shift whenever
    // another copy leaves the pool.
    std::erase_if(shapeObjects, [copy](const sp::Ref<sp::SceneObject>& c) { return c.get() == copy; });
    flying_[size_t(n - 1)] = nullptr;
    EmptyFlag(n) = false;
    FlightFlag(n) = false;
    if (n == 1) {
        startBool = true;
        if (isEmpty2) SendObject2();
    } else if (n == 2) {
        if (isEmpty3) SendObject3();
    }
}

void TransformObjects::ActivateObject(std::string shapeName, int posNr) {
    const int i = Manager::MemberOfConveyorName(shapeName);
    Manager* board = manager.get();
    sp::SceneObject* shape = board && i >= 0 ? board->Shape(i) : nullptr;
    if (!shape) return;
    shape->SetActive(true);
    sp::SceneObject* position = Position(posNr == 2 ? 2 : posNr == 1 ? 1 : 3);
    if (!position) return;
    // Re-parented keeping its place, turn and size on the screen.
    const sp::Vec2 at = sp::CanvasPosition(*shape);
    // World scale and turn are read before the parent changes; the local values are then worked
    // out against the new parent, so a world scale of 1 under a parent scaled 2 becomes 0.5.
    const sp::Vec3 scale = shape->transform.lossyScale(), parentScale = position->transform.lossyScale();
    const float turn = shape->transform.rotation();
    shape->transform.SetParent(&position->transform, true);
    auto keep = [](float world, float parent) { return parent != 0 ? world / parent : world; };
    shape->transform.localScale = {keep(scale.x, parentScale.x), keep(scale.y, parentScale.y),
                                   keep(scale.z, parentScale.z)};
    shape->transform.localRotation = turn - position->transform.rotation();
    sp::SetCanvasPosition(*shape, at);
    sp::SetLocalCanvasPosition(*shape, {0, 0});
    // Home must change together with the Parked mark: (0, 0) means the position's centre only once
    // the home is read as local.
    board->Home(i) = {0, 0};
    board->Parked(i);
}

} // namespace game
