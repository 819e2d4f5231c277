// The frame driver's drawing and the scenes' residency: the parts that need a renderer.
#include "app/frame/frame_driver.h"

#include "platform/render/gl/renderer.h"

namespace shell {

FrameDriver::Drawn FrameDriver::Draw(int width, int height, int targetAge) {
    if (!renderer_) return Drawn::None;
    // Mipmaps wait until the first picture is up (they cost a software renderer a lot).
    if (framesChanged_ == 1) renderer_->FinishMipmaps();
    sp::BuildDrawList(engine_, drawList_);
    if (hooks_->HoldBack(drawList_)) return Drawn::Held;
    if (redraw_) renderer_->ForgetLastFrame();
    renderer_->SetTargetAge(targetAge);
    // Only what changed is drawn; a frame like the last makes no GL call.
    const bool changed = renderer_->DrawChanged(drawList_, width, height);
    redraw_ = false;
    ticked_ = changedSinceDraw_ = false;
    firstDrawn_ = true;
    if (changed) ++framesChanged_;
    return changed ? Drawn::Changed : Drawn::Unchanged;
}

void FrameDriver::KeepScenesResident() {
    engine_.prepareScene = [this](int index, std::string* why) {
        if (!hooks_->BeforeScene(index, why)) return false;
        if (renderer_ && !renderer_->UseScene(index, why)) return false;
        hooks_->AfterScene(index);
        return true;
    };
}

} // namespace shell
