/*
 * Turns raw finger events into one touch per finger per frame, and derives a single pointer from
 * them. BeginFrame runs once a tick: it takes the events left over from the last frame, then the
 * new ones, updates the tracked fingers and rebuilds the touch list. Events that cannot be told
 * this frame wait in deferred_. PortraitHold sits in front of it, emptying what arrives during
 * portrait and putting cancels ahead of the first events after it.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace sp {

void Input::BeginFrame(const InputFrame& frame) {
    touches_.clear();
    keys_ = frame.keys;
    if (frame.logicalPixelsPerMillimetre > 0) pixelsPerMm_ = frame.logicalPixelsPerMillimetre;
    pointerDown_ = pointerUp_ = pointerCancelled_ = false;
    for (auto& f : live_)
        f.moved = false;

    std::vector<FingerEvent> events;
    // Left-over events go before the new ones, so each finger's events stay in the order they
    // came. The swap also empties deferred_ for this frame's own leftovers.
    events.swap(deferred_);
    events.insert(events.end(), frame.fingers.begin(), frame.fingers.end());

    auto touchOf = [&](int id) {
        return std::find_if(touches_.begin(), touches_.end(),
                            [&](const Touch& t) { return t.fingerId == id; });
    };
    for (const FingerEvent& e : events) {
        // A finger reports one phase per frame: whatever follows its Began or End waits a frame.
        if (touchOf(e.id) != touches_.end() ||
            std::any_of(deferred_.begin(), deferred_.end(),
                        [&](const FingerEvent& d) { return d.id == e.id; })) {
            // Down, Move and Up of one finger in a single frame give Began now; Move and Up both
            // wait and give Ended next frame.
            deferred_.push_back(e);
            continue;
        }
        auto it = std::find_if(live_.begin(), live_.end(), [&](const Finger& f) { return f.id == e.id; });
        switch (e.kind) {
        case FingerEvent::Down:
            if (it != live_.end()) break;                    // already down
            if (!multiTouchEnabled && !live_.empty()) break; // only one finger is tracked
            // The pointer lifted this frame: a finger that would be the next
            // pointer comes down the frame after, so the lift keeps its own
            // position and is handled before the next press.
            if (primaryId_ < 0 && pointerUp_) {
                deferred_.push_back(e);
                continue;
            }
            live_.push_back({e.id, e.position, e.position, false});
            touches_.push_back({e.id, TouchPhase::Began, e.position, e.position});
            if (primaryId_ < 0) {
                primaryId_ = e.id;
                pointerDown_ = pointerHeld_ = true;
                pointerPos_ = e.position;
            }
            break;
        case FingerEvent::Move:
            if (it == live_.end()) break;
            // No touch is made here, so several moves merge into the last position and an Up may
            // still follow in this frame.
            it->pos = e.position;
            it->moved = true;
            if (e.id == primaryId_) pointerPos_ = e.position;
            break;
        case FingerEvent::Up:
        case FingerEvent::Cancel:
            if (it == live_.end()) break;
            touches_.push_back({e.id, e.kind == FingerEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled,
                                e.position, it->start});
            if (e.id == primaryId_) {
                pointerUp_ = true;
                pointerCancelled_ = e.kind == FingerEvent::Cancel;
                pointerHeld_ = false;
                pointerPos_ = e.position;
                // Fingers still down do not take over the pointer; the next Down that is accepted
                // does.
                primaryId_ = -1;
            }
            live_.erase(it);
            break;
        }
    }
    for (const Finger& f : live_)
        if (touchOf(f.id) == touches_.end())
            touches_.push_back({f.id, f.moved ? TouchPhase::Moved : TouchPhase::Stationary, f.pos, f.start});
}

// Changes nothing here: the result has to be fed back through BeginFrame to take effect.
std::vector<FingerEvent> Input::CancelEveryFinger() const {
    std::vector<FingerEvent> out;
    for (const Finger& f : live_)
        out.push_back({FingerEvent::Cancel, f.id, f.pos});
    // A finger that came down in the last frame with its next event deferred.
    for (const FingerEvent& e : deferred_)
        if (std::none_of(out.begin(), out.end(), [&](const FingerEvent& c) { return c.id == e.id; }))
            out.push_back({FingerEvent::Cancel, e.id, e.position});
    return out;
}

bool PortraitHold::Hold(bool portrait, const Input& game, InputFrame& pending) {
    if (portrait) {
        // Taken only at the turn, while the game's fingers are as its last tick left them.
        if (!held_) cancels_ = game.CancelEveryFinger();
        held_ = true;
        pending.fingers.clear();
        pending.keys.clear();
        return true;
    }
    if (held_) {
        // In front, so a finger pressed again after the turn is cancelled first and its new Down
        // waits a frame.
        pending.fingers.insert(pending.fingers.begin(), cancels_.begin(), cancels_.end());
        cancels_.clear();
        held_ = false;
    }
    return false;
}

bool Input::GetKeyDown(const std::string& key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

} // namespace sp
