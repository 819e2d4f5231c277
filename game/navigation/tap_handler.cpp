/*
 * Follows a touch through the gesture service and runs the subclass's EndAction when it ends
 * without being cancelled. OnEnable creates the gesture and OnDisable removes it; in between,
 * PanGestureUpdated records how far the finger strayed, which EndedAsTap compares with the drag
 * threshold. Press reaches the same EndAction without a touch, and `pressed_` makes EndedAsTap
 * accept it.
 */
#include "game/navigation/tap_handler.h"

#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace game {

bool TapHandler::EndedAsTap() {
    if (pressed_) return true;
    const sp::PanGesture* g = panGesture_.get();
    if (!g) return false;
    const float threshold = g->thresholdMillimetres * sp::engine().input().logicalPixelsPerMillimetre();
    // The farthest distance counts, not the last: with a threshold of 10 pixels, a finger that
    // strays 12 and comes back is no tap, and neither is one that reaches exactly 10.
    if (!(farthestPixels_ < threshold)) return false;
    auto* collider = GetComponent<sp::BoxCollider2D>();
    if (!collider) return false;
    for (sp::Camera* c : LiveCameras()) {
        const sp::Vec3 w = c->ScreenToWorldPoint({g->FocusX(), g->FocusY(), 0});
        if (collider->OverlapPoint({w.x, w.y})) return true;
    }
    return false;
}

void TapHandler::Press() {
    // The destructor clears the flag however EndAction is left, so a later touch is not mistaken
    // for a press.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{pressed_ = true};
    EndAction();
}

void TapHandler::OnEnable() {
    if (cam.empty())
        if (sp::Camera* main = sp::Camera::main()) cam.push_back(main->ref<sp::Camera>());
    panGesture_ = std::make_shared<sp::PanGesture>();
    panGesture_->beginsOnTouchDown = true;
    panGesture_->StateUpdated = [this](sp::PanGesture& g) { PanGestureUpdated(g); };
    sp::engine().gestures().AddGesture(panGesture_);
}

void TapHandler::OnDisable() {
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
    // The order is saved before StartOrResetGesture gets the sprite; saved afterwards, it could be
    // the raised one.
    if (g.State() == sp::GestureState::Began && BringToFront) {
        auto* own = GetComponent<sp::SpriteRenderer>();
        spriteRenderer = sp::RefTo(own);
        startSortOrder = own ? own->sortingOrder : 0;
    }
    sp::engine().gestures().StartOrResetGesture(g, BringToFront, LiveCameras(), gameObject(),
                                                BringToFront ? spriteRenderer.get() : nullptr,
                                                sp::GestureLevel::RequireOverObject);
    if (g.State() == sp::GestureState::Possible) { // the touch came down beside the object
        spriteRenderer = nullptr;
        return;
    }
    const sp::Vec2 start = g.StartFocus();
    const float away = std::hypot(g.FocusX() - start.x, g.FocusY() - start.y);
    switch (g.State()) {
    case sp::GestureState::Began:
        farthestPixels_ = 0;
        DragStarted.Raise();
        break;
    case sp::GestureState::Executing:
        farthestPixels_ = std::max(farthestPixels_, away);
        DragUpdated.Raise();
        break;
    case sp::GestureState::Ended:
        // The lift point is counted before EndAction runs, since EndedAsTap may be called from
        // there.
        farthestPixels_ = std::max(farthestPixels_, away);
        if (spriteRenderer && BringToFront) spriteRenderer->sortingOrder = startSortOrder;
        spriteRenderer = nullptr;
        DragEnded.Raise();
        // A cancelled touch still gets its drawing order back and raises DragEnded, but does not
        // run the action.
        if (!g.Canceled()) EndAction(); // the tap counts when the finger is lifted

        break;
    default:
        break;
    }
}

} // namespace game
