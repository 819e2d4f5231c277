#include "game/sorting/fingers_touch_pos.h"

#include "game/shared/audio_manager.h"
#include "game/shared/panda.h"
#include "game/shared/xp_bar.h"
#include "game/sorting/manager_pos.h"
#include "game/sorting/pointer_starter.h"

namespace game {

namespace {

sp::Ref<DropPoint> DropPointOf(const sp::Ref<sp::SceneObject>& o) {
    DropPoint* d = o ? o->GetComponent<DropPoint>() : nullptr;
    return d ? d->ref<DropPoint>() : sp::Ref<DropPoint>();
}

int SlotNumber(const std::string& parentName) {
    if (parentName == "POS1") return 1;
    if (parentName == "POS2") return 2;
    if (parentName == "POS3") return 3;
    return 0;
}

std::string ParentName(const sp::Component& c) {
    sp::SceneObject* p = c.gameObject().parent();
    return p ? p->name : "";
}

// The container transform for a container number 1..3; other numbers keep `current`.
sp::Ref<sp::SceneObject> TargetFor(int dropNR, const sp::Ref<sp::SceneObject>& d1,
                                   const sp::Ref<sp::SceneObject>& d2, const sp::Ref<sp::SceneObject>& d3,
                                   const sp::Ref<sp::SceneObject>& current) {
    switch (dropNR) {
    case 1:
        return d1;
    case 2:
        return d2;
    case 3:
        return d3;
    default:
        return current;
    }
}

void SetHintSlot(int slot, sp::SceneObject* item, sp::SceneObject* place) {
    PointerStarter* ps = PointerStarter::MyInstance();
    sp::Ref<sp::SceneObject> i = item ? item->ref() : sp::Ref<sp::SceneObject>();
    sp::Ref<sp::SceneObject> p = place ? place->ref() : sp::Ref<sp::SceneObject>();
    switch (slot) {
    case 1:
        ps->PosChild1 = i, ps->pos1EmpyPlace = p;
        break;
    case 2:
        ps->PosChild2 = i, ps->pos2EmpyPlace = p;
        break;
    case 3:
        ps->PosChild3 = i, ps->pos3EmpyPlace = p;
        break;
    default:
        break;
    }
}

void CloneEffects(const sp::Template& effects, sp::Vec3 at) {
    if (!effects) return;
    if (sp::SceneObject* fx = sp::engine().Instantiate(effects, nullptr)) fx->transform.SetPosition(at);
}

} // namespace

void ChangePOScontainer(sp::Component& item, int dropNR, std::string& parentName,
                        const std::vector<sp::Ref<DropPoint>>& dps) {
    parentName = ParentName(item);
    if (dropNR < 1 || dropNR > 3) return;
    ManagerPos* manager = ManagerPos::MyInstance();
    if (int slot = SlotNumber(parentName)) {
        // The flag raised is the slot's own, whatever container took the item.
        manager->PosFull(slot) = false;
        dps[size_t(slot - 1)]->containerfull = true;
    }
    auto* drawable = item.GetComponent<sp::SpriteRenderer>();
    const std::string shown = drawable ? drawable->spriteName() : "";
    const auto& names = manager->ObjectNames();
    for (int k = 4 * (dropNR - 1); k < 4 * dropNR && k < int(names.size()); ++k) {
        if (names[size_t(k)] == shown) {
            if (k < int(manager->CompletePrefabs().size()))
                if (sp::SceneObject* picture = manager->CompletePrefabs()[size_t(k)].get())
                    picture->SetActive(true);
            break;
        }
    }
}

// ---- FingersTouchPos ------------------------------------------------------------------

void FingersTouchPos::Awake() {
    dropPoint1 = FindContainer(1);
    dropPoint2 = FindContainer(2);
    dropPoint3 = FindContainer(3);
}

void FingersTouchPos::OnEnable() {
    DefaultCameras(cam);
    panGesture = std::make_shared<sp::PanGesture>();
    panGesture->StateUpdated = [this](sp::PanGesture& g) { PanGestureUpdated(g); };
    auto* r = GetComponent<sp::SpriteRenderer>();
    spriteRenderer = r ? r->ref<sp::SpriteRenderer>() : sp::Ref<sp::SpriteRenderer>();
    sp::engine().gestures().AddGesture(panGesture);
}

void FingersTouchPos::OnDisable() {
    if (sp::engine().gesturesExist()) sp::engine().gestures().RemoveGesture(panGesture);
}

void FingersTouchPos::Start() {
    initalPos = transform().position();
    dp1 = DropPointOf(dropPoint1);
    dp2 = DropPointOf(dropPoint2);
    dp3 = DropPointOf(dropPoint3);
    parentName = ParentName(*this);
    SetEmptyPlace();
}

void FingersTouchPos::SetEmptyPlace() {
    emptyPlace = TargetFor(dropNR, dropPoint1, dropPoint2, dropPoint3, emptyPlace);
    parentName = ParentName(*this);
    if (int slot = SlotNumber(parentName)) SetHintSlot(slot, &gameObject(), emptyPlace.get());
}

void FingersTouchPos::PanGestureUpdated(sp::PanGesture& g) {
    sp::Camera* camera = sp::engine().gestures().StartOrResetGesture(
        g, BringToFront, cam, gameObject(), spriteRenderer.get(), sp::GestureLevel::RequireOverObject);
    switch (g.State()) {
    case sp::GestureState::Began: {
        PointerStarter* ps = PointerStarter::MyInstance();
        ps->ActiveTimer(false);
        ps->ScreenTouched(true);
        transform().localScale = transform().localScale * DragScale;
        PanDrag drag;
        drag.Begin(transform(), *camera, g);
        panZ = drag.panZ;
        panOffset = drag.panOffset;
        DragStarted.Raise();
        break;
    }
    case sp::GestureState::Executing:
        if (camera) PanDrag{panZ, panOffset}.Move(transform(), *camera, g);
        DragUpdated.Raise();
        break;
    case sp::GestureState::Ended:
        transform().localScale = transform().localScale / DragScale;
        if (spriteRenderer && BringToFront) spriteRenderer->sortingOrder = startSortOrder;
        DragEnded.Raise();
        if (emptyPlace &&
            BoxDrop(transform().position(), emptyPlace->transform.position(), kDropToleranceWorldUnits))
            CorrectDrop();
        else
            WrongDrop();
        break;
    default:
        break;
    }
}

void FingersTouchPos::CorrectDrop() {
    ChangePOScontainer(*this, dropNR, parentName, {dp1, dp2, dp3});
    CloneEffects(effects, transform().position());
    ManagerPos::MyInstance()->ItemInOrder();
    XpBar::MyInstance()->FillBar();
    Panda::MyInstance()->PlayRandomAnim();
    AudioManager::MyInstance()->PlayOneShotSound(0);
    sp::Vec3 target = emptyPlace->transform.position();
    transform().SetPosition({target.x, target.y, 0});
    PointerStarter* ps = PointerStarter::MyInstance();
    ps->ScreenTouched(false);
    if (int slot = SlotNumber(parentName)) SetHintSlot(slot, nullptr, nullptr);
    ps->ActiveTimer(true);
    ps->TouchCountTime(5.5f);
    if (isScene5 && dropNR >= 1 && dropNR <= 3) {
        sp::Ref<sp::SceneObject> container = TargetFor(dropNR, dropPoint1, dropPoint2, dropPoint3, nullptr);
        if (container)
            if (auto* a = container->GetComponent<sp::Animator>()) a->SetTrigger("Activate");
    }
    sp::engine().Destroy(&gameObject());
}

void FingersTouchPos::WrongDrop() {
    PointerStarter* ps = PointerStarter::MyInstance();
    ps->ScreenTouched(false);
    ps->TouchCountTime(1);
    ps->ActiveTimer(true);
    AudioManager::MyInstance()->PlayOneShotSound(1);
    enableTransform = true;
    Panda::MyInstance()->PlayNo();
}

bool FingersTouchPos::AutoplayGoal(sp::Vec3& goal) const {
    if (!emptyPlace || enableTransform || !panGesture || panGesture->tracking()) return false;
    goal = emptyPlace->transform.position();
    return true;
}

void FingersTouchPos::Update() {
    SlideHome(transform(), initalPos, enableTransform);
}

// ---- SpriteTouchPos --------------------------------------------------------------------

void SpriteTouchPos::Awake() {
    dropPoint1 = FindContainer(1);
    dropPoint2 = FindContainer(2);
    dropPoint3 = FindContainer(3);
}

void SpriteTouchPos::Start() {
    initalPos = transform().position();
    dp1 = DropPointOf(dropPoint1);
    dp2 = DropPointOf(dropPoint2);
    dp3 = DropPointOf(dropPoint3);
    SetEmptyPlace();
}

void SpriteTouchPos::SetEmptyPlace() {
    emptyPlace = TargetFor(dropNR, dropPoint1, dropPoint2, dropPoint3, emptyPlace);
}

bool SpriteTouchPos::TouchOnMe(sp::Vec2 screen, sp::Vec3& world) const {
    world = ScreenToWorld(screen);
    sp::BoxCollider2D* hit = sp::engine().OverlapPoint({world.x, world.y});
    return hit && &hit->gameObject() == &gameObject();
}

void SpriteTouchPos::OnMouseDown() {
    if (!usingComputer || locked) return;
    sp::Vec3 w = ScreenToWorld(sp::engine().input().pointerPosition());
    mousePos = {w.x, w.y};
    deltaX = w.x - transform().position().x;
    deltaY = w.y - transform().position().y;
}

void SpriteTouchPos::OnMouseDrag() {
    if (!usingComputer || locked) return;
    sp::Vec3 w = ScreenToWorld(sp::engine().input().pointerPosition());
    mousePos = {w.x, w.y};
    transform().SetPosition({w.x - deltaX, w.y - deltaY, 0});
}

void SpriteTouchPos::OnMouseUp() {
    if (!usingComputer) return;
    Judge(kPointerToleranceWorldUnits);
}

void SpriteTouchPos::Update() {
    SlideHome(transform(), initalPos, enableTransform);
    if (locked) return;
    const sp::Input& in = sp::engine().input();
    if (in.touchCount() == 0) return;
    const sp::Touch& t = in.GetTouch(0);
    sp::Vec3 w;
    switch (t.phase) {
    case sp::TouchPhase::Began:
        if (TouchOnMe(t.position, w)) {
            deltaX = w.x - transform().position().x;
            deltaY = w.y - transform().position().y;
        }
        break;
    case sp::TouchPhase::Moved:
        if (TouchOnMe(t.position, w)) transform().SetPosition({w.x - deltaX, w.y - deltaY, 0});
        break;
    case sp::TouchPhase::Ended:
        if (TouchOnMe(t.position, w)) Judge(kTouchToleranceWorldUnits);
        break;
    default:
        break;
    }
}

void SpriteTouchPos::Judge(float tolerance) {
    if (emptyPlace && BoxDrop(transform().position(), emptyPlace->transform.position(), tolerance)) {
        ChangePOScontainer(*this, dropNR, parentName, {dp1, dp2, dp3});
        CloneEffects(effects, transform().position());
        ManagerPos::MyInstance()->ItemInOrder();
        XpBar::MyInstance()->FillBar();
        Panda::MyInstance()->PlayRandomAnim();
        AudioManager::MyInstance()->PlaySound(0);
        sp::Vec3 target = emptyPlace->transform.position();
        transform().SetPosition({target.x, target.y, 0});
        locked = true;
        sp::engine().Destroy(&gameObject());
    } else {
        AudioManager::MyInstance()->PlaySound(1);
        enableTransform = true;
        Panda::MyInstance()->PlayNo();
    }
}

void RegisterFingersTouchPos(sp::Registry& r) {
    r.Add<FingersTouchPos>("FingersTouchPos")
        .Field("BringToFront", &FingersTouchPos::BringToFront)
        .Field("DragScale", &FingersTouchPos::DragScale)
        .Field("effects", &FingersTouchPos::effects)
        .Field("isScene5", &FingersTouchPos::isScene5)
        .Field("dropNR", &FingersTouchPos::dropNR);
    r.Add<SpriteTouchPos>("SpriteTouchPos")
        .Field("usingComputer", &SpriteTouchPos::usingComputer)
        .Field("effects", &SpriteTouchPos::effects)
        .Field("dropNR", &SpriteTouchPos::dropNR);
}

} // namespace game
