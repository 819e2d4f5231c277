/*
 * Queues the Back key for the next tick and remembers the current frame, which AfterFrame later
 * compares with the engine's to decide whether to load scene 0.
 */
#include "game/navigation/system_back.h"

#include "game/navigation/tap_operation.h"

namespace game {

void SystemBack::Report(const sp::Engine& engine, sp::InputFrame& next) {
    next.keys.push_back(TapOperation::kBackKey);
    reportedAt_ = engine.frame();
}

void SystemBack::AfterFrame(sp::Engine& engine) {
    const int scene = engine.activeSceneIndex();
    if (scene <= 0) reportedAt_ = -1;
    // A Back reported in frame 100 loads scene 0 at frame 107, the first above 100 + 6.
    if (scene > 0 && reportedAt_ >= 0 && engine.frame() > reportedAt_ + kFramesToTakeIt) {
        engine.LoadScene(0);
        reportedAt_ = -1;
    }
}

} // namespace game
