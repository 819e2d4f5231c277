// The system's Back in a game (the browser's Back button). The shell reports
// it and the game gets it as the key "back" with the next tick, which the home
// control takes (TapOperation, StartSceneLoader: `onBack`). A game scene that
// has not taken it six frames on (it has no home control) goes home all the
// same. In the start scene Back is the shell's own (the page leaves).
#pragma once

#include "platform/core/engine.h"
#include "platform/input/input.h"

#include <cstdint>

namespace game {

class SystemBack {
  public:
    /// Frames a game scene has to take the Back before it goes home regardless.
    static constexpr int kFramesToTakeIt = 6;

    /// The system's Back came: the key goes into `next`, the next tick's input.
    void Report(const sp::Engine& engine, sp::InputFrame& next);
    /// Whether a Back is on its way in a game scene: neither taken nor sent home yet.
    bool pending() const { return reportedAt_ >= 0; }
    /// Once a shell frame, after its ticks: a game scene that left the Back
    /// alone goes home; in the start scene nothing is on its way any more.
    void AfterFrame(sp::Engine& engine);

  private:
    int64_t reportedAt_ = -1; // the frame the Back was reported in, or -1
};

} // namespace game
