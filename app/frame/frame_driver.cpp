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
    if (!watchQuiet_)
        ticked_ = true;
    else {
        // What this tick changed, and on which clock.
        sp::BuildDrawList(engine_, tickList_);
        const int64_t frame = engine_.frame() - 1;
        const bool poseTick = frame % sp::Engine::kPoseTicks == 0;
        const bool changed = !sp::SamePicture(tickList_, lastTickList_);
        if (!poseTick && changed)
            quietTicks_ = 0;
        else
            ++quietTicks_;
        // Slow idle poses wait for the slow clock's frame; anything else that
        // changes shows them with it. A tick that changed nothing is due only
        // while none wait (it draws nothing then).
        if (changed && SlowPosesOnly(poseTick)) {
            if (!changedSinceDraw_) ticked_ = false; // the frame drawn still stands
            slowPosesWaiting_ = true;
        } else if (changed || !slowPosesWaiting_ || (poseTick && sp::Engine::SlowPoseFrame(frame))) {
            ticked_ = true;
            changedSinceDraw_ = changedSinceDraw_ || changed || slowPosesWaiting_;
            slowPosesWaiting_ = false;
        }
        std::swap(tickList_, lastTickList_);
    }
    if (!hooks_->AfterTick()) running_ = false;
}

bool FrameDriver::SlowPosesOnly(bool poseTick) const {
    const int64_t frame = engine_.frame() - 1;
    // Off the slow clock, nothing but the pose clock's change for a while
    // (no finger, no slide), and no picture of the pose clock's own (the hint hand).
    if (!poseTick || sp::Engine::SlowPoseFrame(frame) || !engine_.onlySlowPoses() ||
        quietTicks_ <= sp::Engine::kPoseTicks || tickList_.onPoseClock)
        return false;
    // The same pictures in the same colours, only moved: a breath, not a new sprite or a fade.
    if (tickList_.quads.size() != lastTickList_.quads.size()) return false;
    for (size_t i = 0; i < tickList_.quads.size(); ++i) {
        const sp::DrawQuad &a = tickList_.quads[i], &b = lastTickList_.quads[i];
        if (a.sprite != b.sprite || a.fill != b.fill || a.color.r != b.color.r || a.color.g != b.color.g ||
            a.color.b != b.color.b || a.color.a != b.color.a)
            return false;
    }
    return true;
}

} // namespace shell
