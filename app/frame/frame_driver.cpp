#include "app/frame/frame_driver.h"

#include <utility>

namespace shell {

int FrameDriver::RunDue(double nowSeconds) {
    // The turn ends every touch: the first tick after the turn back cancels them.
    held_ = portraitHold_.Hold(portrait_, engine_.input(), pending_);
    if (held_) return 0;
    const int due = clock_.Frame(nowSeconds);
    int ran = 0;
    for (; ran < due && running_; ++ran) {
        // The first tick of a frame takes what arrived; catch-up ticks get
        // none, but the screen's density stays with every tick.
        sp::InputFrame in = std::move(pending_);
        pending_ = {};
        pending_.logicalPixelsPerMillimetre = in.logicalPixelsPerMillimetre;
        hooks_->AddInput(in, ticksRun_);
        TickOnce(in);
    }
    return ran;
}

bool FrameDriver::Step(sp::InputFrame in) {
    if (portraitHold_.Hold(portrait_, engine_.input(), in)) return false;
    TickOnce(in);
    return true;
}

void FrameDriver::TickOnce(const sp::InputFrame& in) {
    if (watchQuiet_ && (!in.fingers.empty() || !in.keys.empty())) quietTicks_ = 0;
    engine_.Tick(in);
    ++ticksRun_;
    ticked_ = true;
    if (watchQuiet_) {
        // What this tick changed, and on which clock.
        sp::BuildDrawList(engine_, tickList_);
        const bool poseTick = (engine_.frame() - 1) % sp::Engine::kPoseTicks == 0;
        if (!poseTick && !sp::SamePicture(tickList_, lastTickList_))
            quietTicks_ = 0;
        else
            ++quietTicks_;
        std::swap(tickList_, lastTickList_);
    }
    if (!hooks_->AfterTick()) running_ = false;
}

} // namespace shell
