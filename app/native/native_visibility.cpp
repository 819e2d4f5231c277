/*
 * Folds SDL window events into one hidden flag and passes only its changes on to the clock and
 * sound device.
 */
#include "app/native/native_visibility.h"

namespace native {

bool NativeVisibility::Handle(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return false;
    bool hidden = hidden_;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
        hidden = true;
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        hidden = false;
        break;
    default:
        return false;
    }
    // When restored follows shown, the second event ends here, so one return to view reports true
    // just once.
    if (hidden == hidden_) return false;
    hidden_ = hidden;
    clock_.SetHidden(hidden);
    if (audio_) SDL_PauseAudioDevice(audio_, hidden ? 1 : 0);
    return !hidden;
}

} // namespace native
