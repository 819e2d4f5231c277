// The fixed-step clock both shells run the 60 Hz tick by: the real time of
// each display frame in, the number of ticks to run now out.
//
// - Real time is owed to the game and paid in whole ticks of 1/60 s; the
//   rest waits for the next frame, so a 120 Hz display ticks every other frame
//   and a 30 Hz one twice a frame.
// - A frame gap within 1 ms of a whole number of ticks counts as exactly that
//   many: a 60 Hz display's jitter never gives 0 and then 2 ticks.
// - A stall (a gap longer than a quarter second) is caught up for its first
//   15 ticks; the rest of it is lost, so the game never races to catch up.
// - While the window is hidden no game time passes; the first frame (and the
//   first after the window is shown again) runs one tick.
// - Tests may run several ticks per tick of real time (`speed`) or hold the
//   game still (`paused`).
#pragma once

namespace sp {

class FixedStepClock {
  public:
    static constexpr double kTicksPerSecond = 60;
    static constexpr double kJitterSeconds = 0.001;
    static constexpr double kMaxCatchUpTicks = 15;

    /// The time of a display frame in seconds, on any steady clock; returns
    /// the ticks to run before drawing it.
    int Frame(double nowSeconds);
    /// The window was hidden or shown again.
    void SetHidden(bool hidden);
    /// Ticks per 1/60 s of real time (1 to 8).
    void SetSpeed(int ticksPerTick);
    void SetPaused(bool paused);
    /// Real seconds from the last frame until the next tick is owed.
    double SecondsUntilNextTick() const;

  private:
    double lastSeconds_ = 0;
    bool started_ = false; // a frame has been seen since the start or the window was shown
    bool hidden_ = false;
    bool paused_ = false;
    int speed_ = 1;
    double owedTicks_ = 0; // real time not yet ticked, in ticks
};

} // namespace sp
