// Autoplay by keys alone (`--autoplay keys`): the ring of the switch scanner
// is moved with Tab to the picture the game wants next and Space holds it,
// then Tab to its container and Space carries it there; in the start scene
// the arrow, then the tile of the game to open. No finger touches the screen.
#include "app/headless/runner.h"

#include "game/navigation/key_scan.h"
#include "game/shared/carry.h"
#include "game/shared/drag_item.h"
#include "platform/camera/camera.h"
#include "platform/core/autoplay.h"

#include <cmath>
#include <limits>

namespace headless {

namespace {
constexpr int64_t kKeyGapFrames = 6;      // a tenth of a second between presses
constexpr int64_t kAfterPressFrames = 20; // a hold or a tap settles

/// The picture the game wants next and where it goes (screen pixels), as the drag autoplay finds it.
bool NextGoal(sp::Engine& e, const sp::SceneObject*& picture, sp::Vec2& to) {
    sp::Camera* cam = e.mainCamera();
    bool found = false;
    e.ForEachObject([&](sp::SceneObject& o) {
        if (found || !o.activeInHierarchy() || o.destroyed()) return;
        for (auto& c : o.components()) {
            if (found || !c->isActiveAndEnabled()) continue;
            sp::Vec3 goal;
            sp::Vec2 from;
            std::string piece;
            if (auto* t = dynamic_cast<sp::AutoplayTarget*>(c.get()); t && cam && t->AutoplayGoal(goal)) {
                const sp::Vec3 s = cam->WorldToScreenPoint(goal);
                picture = &o;
                to = {s.x, s.y};
                found = true;
            } else if (auto* t = dynamic_cast<sp::AutoplayCanvasTarget*>(c.get());
                       t && t->AutoplayCanvasDrag(from, to, piece)) {
                picture = o.name == piece ? &o : e.Find(piece);
                found = picture != nullptr;
            }
        }
    });
    return found;
}

/// The container choice over `to` (the smallest there), else the nearest.
const sp::SceneObject* ContainerAt(const std::vector<game::KeyScan::Choice>& choices, sp::Vec2 to) {
    const sp::SceneObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& c : choices) {
        if (c.kind != game::KeyScan::Kind::Container) continue;
        const bool over =
            to.x >= c.screen.x0 && to.x <= c.screen.x1 && to.y >= c.screen.y0 && to.y <= c.screen.y1;
        const sp::Vec2 m = c.Centre();
        const float score = over ? -1.0f / (1 + (c.screen.x1 - c.screen.x0) * (c.screen.y1 - c.screen.y0))
                                 : std::hypot(m.x - to.x, m.y - to.y);
        if (score < bestScore) {
            bestScore = score;
            best = c.object.get();
        }
    }
    return best;
}
} // namespace

void KeyAutoplay::Plan(sp::Engine& e, InputScript& script, int64_t frame) {
    if (frame < busyUntil_) return;
    game::KeyScan* scan = game::KeyScan::Of(e);
    game::Carry* carry = game::Carry::Of(e);
    if (!scan || !carry) return;
    auto press = [&](const char* key, int64_t settle) {
        script.AddKey(frame, key);
        busyUntil_ = frame + settle;
    };
    if (!scan->scanning()) return press("tab", kKeyGapFrames);
    if (carry->Gliding()) return;
    const std::vector<game::KeyScan::Choice> choices = scan->Choices();
    const sp::SceneObject* want = nullptr;
    if (e.activeSceneIndex() == 0) {
        if (openScene <= 0) return;
        // The tile once the camera shows it, else the arrow that goes down to the tiles.
        for (const char* name : {"", "ArrowButton"}) {
            const std::string wanted = *name ? name : "Tile" + std::to_string(openScene);
            for (const auto& c : choices)
                if (!want && c.object && c.object->name == wanted) want = c.object.get();
        }
    } else if (const game::DragItem* held = carry->Held()) {
        if (&held->Picture() != goal_.get()) return press("escape", kKeyGapFrames); // not the one wanted
        want = ContainerAt(choices, goalTo_);
    } else {
        const sp::SceneObject* picture = nullptr;
        if (!NextGoal(e, picture, goalTo_)) return;
        goal_ = const_cast<sp::SceneObject*>(picture)->ref();
        want = picture;
    }
    if (!want) return;
    if (scan->RingOn() == want)
        press("space", kAfterPressFrames);
    else
        press("tab", kKeyGapFrames);
}

} // namespace headless
