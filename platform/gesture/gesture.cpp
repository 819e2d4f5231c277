/*
 * Turns the frame's touches into pan state changes. Update offers each touch to each live gesture,
 * lets a free one take hold on Began and passes later positions to MoveTo, which decides between
 * waiting, beginning and executing. Handlers run synchronously inside both and may reset the very
 * gesture being processed, so its touch id and state have to be read again after a Notify.
 */
#include "platform/gesture/gesture.h"

#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/sprite.h"

#include <algorithm>

namespace sp {

void PanGesture::Reset() {
    // Moves the finger from the tracked slot to the ignored one, where Update skips it until its
    // Ended or Canceled clears the slot. With no touch held, an id already being ignored stays.
    if (touchId_ >= 0) ignoredTouch_ = touchId_;
    touchId_ = -1;
    state_ = GestureState::Possible;
}

void GestureService::AddGesture(const std::shared_ptr<PanGesture>& g) {
    for (auto& w : gestures_)
        if (w.lock() == g) return;
    // Only a weak reference is kept: the caller has to hold the gesture for as long as it should
    // receive touches.
    gestures_.push_back(g);
}

void GestureService::RemoveGesture(const std::shared_ptr<PanGesture>& g) {
    gestures_.erase(
        std::remove_if(gestures_.begin(), gestures_.end(),
                       [&](const std::weak_ptr<PanGesture>& w) { return w.expired() || w.lock() == g; }),
        gestures_.end());
}

Camera* GestureService::StartOrResetGesture(PanGesture& g, bool bringToFront,
                                            const std::vector<Camera*>& cams, SceneObject& obj,
                                            SpriteRenderer* renderer, GestureLevel level) {
    // After Began the camera chosen then is returned without another hit test, so a drag goes on
    // when the finger leaves the object. The first of cams stands in if none was chosen.
    if (g.state_ != GestureState::Began) return g.camera_ ? g.camera_ : (cams.empty() ? nullptr : cams[0]);
    Engine& e = engine();
    for (Camera* cam : cams) {
        if (!cam) continue;
        if (level == GestureLevel::Anywhere) {
            g.camera_ = cam;
            return cam;
        }
        // Tests the touch-down point: a finger that came down beside the object and slid onto it
        // does not start the pan.
        Vec3 w = cam->ScreenToWorldPoint({g.start_.x, g.start_.y, 0});
        BoxCollider2D* hit = e.OverlapPoint({w.x, w.y});
        if (hit && &hit->gameObject() == &obj) {
            if (bringToFront && renderer) renderer->sortingOrder = 1000;
            g.camera_ = cam;
            return cam;
        }
    }
    g.Reset();
    return nullptr;
}

namespace {

void Notify(PanGesture& g) {
    if (g.StateUpdated) g.StateUpdated(g);
}

} // namespace

void GestureService::MoveTo(PanGesture& g, Vec2 position, float pixelsPerMillimetre) {
    if (g.state_ == GestureState::Possible) {
        // With 2 mm and the assumed phone's 16.7 pixels per millimetre this is about 33 logical
        // pixels. Squares are compared below, and a distance of exactly the threshold begins the
        // pan.
        const float threshold = g.thresholdMillimetres * pixelsPerMillimetre;
        const float dx = position.x - g.start_.x, dy = position.y - g.start_.y;
        if (dx * dx + dy * dy < threshold * threshold) {
            g.focus_ = position;
            return;
        }
        // Began at the touch-down point, then the movement that made it begin.
        g.focus_ = g.start_;
        g.state_ = GestureState::Began;
        Notify(g);
        if (g.touchId_ < 0 || g.state_ != GestureState::Began) return; // the handler let it go
    } else if (position.x == g.focus_.x && position.y == g.focus_.y) {
        return; // nothing new to report
    }
    g.focus_ = position;
    g.state_ = GestureState::Executing;
    Notify(g);
}

void GestureService::Update(const Input& input) {
    // Callbacks may add or remove gestures: work on a snapshot.
    std::vector<std::shared_ptr<PanGesture>> live;
    live.reserve(gestures_.size());
    // The locked pointers also keep a gesture alive through the loop when its owner drops it
    // inside a callback.
    for (auto& w : gestures_)
        if (auto g = w.lock()) live.push_back(std::move(g));
    const float pixelsPerMm = input.logicalPixelsPerMillimetre();
    for (const Touch& t : input.touches()) {
        for (auto& gp : live) {
            PanGesture& g = *gp;
            if (t.fingerId == g.ignoredTouch_) {
                if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) g.ignoredTouch_ = -1;
                continue;
            }
            switch (t.phase) {
            case TouchPhase::Began:
                // A gesture that already has a finger takes no second one.
                if (g.touchId_ < 0) {
                    g.touchId_ = t.fingerId;
                    g.start_ = g.focus_ = t.position;
                    g.state_ = GestureState::Possible;
                    g.camera_ = nullptr;
                    if (g.beginsOnTouchDown) {
                        g.state_ = GestureState::Began;
                        Notify(g);
                    }
                }
                break;
            case TouchPhase::Moved:
                if (g.touchId_ != t.fingerId) break;
                MoveTo(g, t.position, pixelsPerMm);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (g.touchId_ != t.fingerId) break;
                // The lift's own position is the last move (not for a cancelled touch).
                if (t.phase == TouchPhase::Ended) MoveTo(g, t.position, pixelsPerMm);
                // MoveTo may have run a handler that reset the gesture, so the finger is checked
                // again. A state still at Possible means the threshold was never reached, and
                // nothing is reported.
                if (g.touchId_ == t.fingerId &&
                    (g.state_ == GestureState::Began || g.state_ == GestureState::Executing)) {
                    g.state_ = GestureState::Ended;
                    g.canceled_ = t.phase == TouchPhase::Canceled;
                    Notify(g);
                    // The flag is true only while the Ended handler runs.
                    g.canceled_ = false;
                }
                if (g.touchId_ == t.fingerId) g.touchId_ = -1;
                // A reset during this lift stores the id after the check at the top of the loop.
                // No further event of this touch would clear it, and the next touch with the same
                // id would be skipped.
                if (g.ignoredTouch_ == t.fingerId) g.ignoredTouch_ = -1; // let go at its begin
                g.state_ = GestureState::Possible;
                g.camera_ = nullptr;
                break;
            }
        }
    }
    gestures_.erase(std::remove_if(gestures_.begin(), gestures_.end(),
                                   [](const std::weak_ptr<PanGesture>& w) { return w.expired(); }),
                    gestures_.end());
}

} // namespace sp
