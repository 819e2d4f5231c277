// Whether the native window is seen, and what follows from it: while it is
// hidden or minimised no game time passes (the fixed-step clock holds), the
// sound device is paused so the music stops where it was, and nothing is
// drawn. Once shown again the clock runs one tick on the first frame (no
// burst of catch-up ticks), the music goes on from where it stopped, and the
// frame is drawn in full.
#pragma once

#include "platform/core/fixed_step_clock.h"

#include <SDL2/SDL.h>

namespace native {

class NativeVisibility {
  public:
    /// `audio` may be 0 (running silent).
    NativeVisibility(sp::FixedStepClock& clock, SDL_AudioDeviceID audio) : clock_(clock), audio_(audio) {}
    /// Takes one SDL event; true when the window was just shown again (draw it all).
    bool Handle(const SDL_Event& event);
    bool hidden() const { return hidden_; }

  private:
    sp::FixedStepClock& clock_;
    SDL_AudioDeviceID audio_;
    bool hidden_ = false;
};

} // namespace native
