#include "platform/core/fixed_step_clock.h"

#include <algorithm>
#include <cmath>

namespace sp {

int FixedStepClock::Frame(double nowSeconds) {
    if (hidden_) return 0;
    if (!started_) {
        // The first frame's gap means nothing (a stale timestamp, the time
        // the window was hidden): it shows the first tick.
        started_ = true;
        lastSeconds_ = nowSeconds;
        owedTicks_ = 0;
        return paused_ ? 0 : speed_;
    }
    double gapTicks = std::max(0.0, nowSeconds - lastSeconds_) * kTicksPerSecond;
    lastSeconds_ = nowSeconds;
    if (paused_) {
        owedTicks_ = 0;
        return 0;
    }
    const double nearest = std::round(gapTicks);
    if (nearest >= 1 && std::fabs(gapTicks - nearest) < kJitterSeconds * kTicksPerSecond) gapTicks = nearest;
    gapTicks = std::min(gapTicks, kMaxCatchUpTicks);
    owedTicks_ += gapTicks;
    // Sums of frame gaps in seconds carry rounding: two halves may be a hair under one.
    const double ticks = std::floor(owedTicks_ + 1e-6);
    owedTicks_ -= ticks;
    return int(ticks) * speed_;
}

void FixedStepClock::SetHidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    started_ = false;
}

void FixedStepClock::SetSpeed(int ticksPerTick) {
    speed_ = std::clamp(ticksPerTick, 1, 8);
}

void FixedStepClock::SetPaused(bool paused) {
    paused_ = paused;
    owedTicks_ = 0;
}

double FixedStepClock::SecondsUntilNextTick() const {
    return std::max(0.0, 1 - owedTicks_) / kTicksPerSecond;
}

} // namespace sp
