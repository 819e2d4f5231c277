/*
 * Turns SDL events into engine input by queueing them in a pending frame, which the main loop
 * collects once per tick. Window size and density have to be set before events are handled,
 * because positions are converted with the current fit as they arrive and are not recalculated
 * after a resize. Mouse and finger state persists between frames, so a press can span many ticks
 * and be cancelled at its last known position.
 */
#include "app/native/native_input.h"

#include <cctype>

namespace native {

void NativeInput::SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                                float pointsPerInch) {
    // Both sizes are divisors in FromWindow, so zero or less becomes 1.
    windowWidth_ = windowWidth > 0 ? windowWidth : 1;
    windowHeight_ = windowHeight > 0 ? windowHeight : 1;
    fit_ = sp::gl::FitScreen(drawableWidth, drawableHeight);
    // Some drivers report nonsense (0, or a virtual screen's 1 dpi): only a
    // plausible density replaces the engine's assumption.
    logicalPixelsPerMm_ = 0;
    if (pointsPerInch >= 50 && pointsPerInch <= 1000 && fit_.scale > 0) {
        // Window points covered by one logical pixel. With scale 1, a 960-point window and a
        // 1920-pixel framebuffer this is 0.5; at 127 points per inch, 5 points per mm, the result
        // is 10 logical pixels per mm.
        const float pointsPerLogical = fit_.scale * float(windowWidth_) / float(fit_.framebufferWidth);
        logicalPixelsPerMm_ = pointsPerInch / 25.4f / pointsPerLogical;
    }
}

sp::Vec2 NativeInput::FromWindow(float x, float y) const {
    const float toPixelsX = float(fit_.framebufferWidth) / float(windowWidth_);
    const float toPixelsY = float(fit_.framebufferHeight) / float(windowHeight_);
    return fit_.ToLogical({x * toPixelsX, y * toPixelsY});
}

sp::Vec2 NativeInput::FromTouch(float nx, float ny) const {
    return fit_.ToLogical({nx * float(fit_.framebufferWidth), ny * float(fit_.framebufferHeight)});
}

bool NativeInput::IsTouchScreen(SDL_TouchID touch) {
    return SDL_GetTouchDeviceType(touch) == SDL_TOUCH_DEVICE_DIRECT;
}

NativeInput::Finger* NativeInput::FindFinger(SDL_FingerID finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return &it->second;
    if (!create) return nullptr;
    // The smallest id not in use; 0 is the mouse.
    int id = 1;
    // Rescans after each clash because the map is ordered by SDL's id, not ours. With 1 and 3 in
    // use, the new finger gets 2.
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& entry : fingers_)
            taken = taken || entry.second.id == id;
        if (taken) ++id;
    }
    return &(fingers_[finger] = Finger{id, {}});
}

void NativeInput::Handle(const SDL_Event& e) {
    using sp::FingerEvent;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        mouseDown_ = true;
        mouseLast_ = FromWindow(float(e.button.x), float(e.button.y));
        pending_.fingers.push_back({FingerEvent::Down, 0, mouseLast_});
        break;
    case SDL_MOUSEMOTION:
        // Motion without a held button is hovering and produces no event.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        mouseLast_ = FromWindow(float(e.motion.x), float(e.motion.y));
        pending_.fingers.push_back({FingerEvent::Move, 0, mouseLast_});
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        pending_.fingers.push_back({FingerEvent::Up, 0, FromWindow(float(e.button.x), float(e.button.y))});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (!isTouchScreen(e.tfinger.touchId)) break;
        // Only a press may create an entry; motion or release of an unknown finger finds null.
        Finger* finger = FindFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (!finger) break; // a finger that came down before we were watching
        const FingerEvent::Kind kind = e.type == SDL_FINGERDOWN ? FingerEvent::Down
                                       : e.type == SDL_FINGERUP ? FingerEvent::Up
                                                                : FingerEvent::Move;
        finger->last = FromTouch(e.tfinger.x, e.tfinger.y);
        pending_.fingers.push_back({kind, finger->id, finger->last});
        // Erased after the Up is queued, since finger points into the map. Its id is then free for
        // the next press.
        if (kind == FingerEvent::Up) fingers_.erase(e.tfinger.fingerId);
        break;
    }
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (std::string name = KeyName(e.key.keysym.sym); !name.empty()) pending_.keys.push_back(name);
        break;
    default:
        break;
    }
}

void NativeInput::CancelAll() {
    using sp::FingerEvent;
    if (mouseDown_) pending_.fingers.push_back({FingerEvent::Cancel, 0, mouseLast_});
    mouseDown_ = false;
    for (const auto& [sdlId, finger] : fingers_)
        pending_.fingers.push_back({FingerEvent::Cancel, finger.id, finger.last});
    // Fingers still touching stay ignored until pressed again, so no Up follows their Cancel.
    fingers_.clear();
}

sp::InputFrame NativeInput::Take() {
    sp::InputFrame frame;
    // The swap leaves pending_ empty, so a second call before new events returns only the density.
    std::swap(frame, pending_);
    frame.logicalPixelsPerMillimetre = logicalPixelsPerMm_;
    return frame;
}

std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // The cast keeps bytes of non-ASCII names from reaching tolower as negative values, which is
    // undefined.
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (key == SDLK_AC_BACK) name = "back"; // Android's back key: the game's Back
    return name;
}

} // namespace native
