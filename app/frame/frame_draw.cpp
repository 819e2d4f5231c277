// The frame driver's drawing and the scenes' residency: the parts that need a renderer.
#include "app/frame/frame_driver.h"

#include "platform/render/gl/renderer.h"

#include <utility>

namespace shell {

FrameDriver::Drawn FrameDriver::Draw(int width, int height, int targetAge,
                                     const std::function<bool(const sp::DrawList&)>& holdBack) {
    if (!renderer_) return Drawn::None;
    // Mipmaps wait until the first picture is up (they cost a software renderer a lot).
    if (framesChanged_ == 1) renderer_->FinishMipmaps();
    sp::BuildDrawList(engine_, drawList_);
    if (holdBack && holdBack(drawList_)) return Drawn::Held;
    if (redraw_) renderer_->ForgetLastFrame();
    renderer_->SetTargetAge(targetAge);
    // Only what changed is drawn; a frame like the last makes no GL call.
    const bool changed = renderer_->DrawChanged(drawList_, width, height);
    redraw_ = false;
    ticked_ = false;
    firstDrawn_ = true;
    if (changed) ++framesChanged_;
    return changed ? Drawn::Changed : Drawn::Unchanged;
}

void FrameDriver::KeepScenesResident(std::function<bool(int index, std::string* why)> before,
                                     std::function<void(int index)> after) {
    engine_.prepareScene = [this, before = std::move(before), after = std::move(after)](int index,
                                                                                        std::string* why) {
        if (before && !before(index, why)) return false;
        if (renderer_ && !renderer_->UseScene(index, why)) return false;
        if (after) after(index);
        return true;
    };
}

} // namespace shell
