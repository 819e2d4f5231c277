/*
 * Translates the states of one pan gesture into drag events and, at the end, the subclass's
 * EndAction. OnEnable creates and registers the gesture, OnDisable takes it out again. In between,
 * each update first goes through the service's StartOrResetGesture, which can change the state, so
 * the state is read afresh after that call.
 */
#include "game/navigation/tap_handler.h"

namespace game {

void TapHandler::OnEnable() {
    if (cam.empty())
        if (sp::Camera* main = sp::Camera::main()) cam.push_back(main->ref<sp::Camera>());
    panGesture_ = std::make_shared<sp::PanGesture>();
    panGesture_->beginsOnTouchDown = true;
    // The lambda keeps a raw pointer to this handler, so the gesture must leave the service before
    // the handler is gone; OnDisable sees to that.
    panGesture_->StateUpdated = [this](sp::PanGesture& g) { PanGestureUpdated(g); };
    sp::engine().gestures().AddGesture(panGesture_);
}

void TapHandler::OnDisable() {
    // Asking for the service is enough to start it, so its existence is tested first: disabling a
    // handler must not bring it up just to remove a gesture.
    if (sp::engine().gesturesExist()) sp::engine().gestures().RemoveGesture(panGesture_);
}

std::vector<sp::Camera*> TapHandler::LiveCameras() {
    // A camera destroyed with an earlier scene is dropped; the main camera of the
    // scene now loaded takes its place.
    std::erase_if(cam, [](const sp::Ref<sp::Camera>& c) { return !c; });
    if (cam.empty())
        if (sp::Camera* main = sp::Camera::main()) cam.push_back(main->ref<sp::Camera>());
    std::vector<sp::Camera*> out;
    for (auto& c : cam)
        out.push_back(c.get());
    return out;
}

void TapHandler::PanGestureUpdated(sp::PanGesture& g) {
    // The order has to be saved before the service raises the sprite. A sprite at order 5 is saved
    // as 5, drawn at 1000 and put back to 5; saved after the call, it would stay at 1000.
    if (g.State() == sp::GestureState::Began && BringToFront) {
        auto* own = GetComponent<sp::SpriteRenderer>();
        spriteRenderer = own ? own->ref<sp::SpriteRenderer>() : sp::Ref<sp::SpriteRenderer>();
        startSortOrder = own ? own->sortingOrder : 0;
    }
    sp::engine().gestures().StartOrResetGesture(g, BringToFront, LiveCameras(), gameObject(),
                                                BringToFront ? spriteRenderer.get() : nullptr,
                                                sp::GestureLevel::RequireOverObject);
    if (g.State() == sp::GestureState::Possible) { // the touch came down beside the object
        spriteRenderer = nullptr;
        return;
    }
    switch (g.State()) {
    case sp::GestureState::Began:
        DragStarted.Raise();
        break;
    case sp::GestureState::Executing:
        DragUpdated.Raise();
        break;
    // A cancelled gesture that ends here also gets its drawing order back and raises DragEnded; it
    // just skips EndAction.
    case sp::GestureState::Ended:
        if (spriteRenderer && BringToFront) spriteRenderer->sortingOrder = startSortOrder;
        spriteRenderer = nullptr;
        DragEnded.Raise();
        if (!g.Canceled()) EndAction(); // the tap counts when the finger is lifted

        break;
    default:
        break;
    }
}

} // namespace game
