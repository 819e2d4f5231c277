/*
 * Runs timed moves of world y, one tick per Step. MoveY queues an item holding the goal and tick
 * counts; Step counts down its delay, notes the start height, then writes an eased height each
 * tick. Items refer to their objects weakly, so dead ones are skipped and swept out later.
 */
#include "platform/tween/tween.h"

#include "platform/core/routine.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

bool Rotated(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p->localRotation != 0) return true;
    return false;
}

// Writes world y only. Without rotation local y alone decides world y, so x and z
// are left bit for bit as they were instead of being rebuilt through the parents.
void SetWorldY(Transform& t, float y) {
    Vec3 world = t.position();
    world.y = y;
    Vec3 local = t.parent() ? t.parent()->InverseTransformPoint(world) : world;
    if (Rotated(t))
        t.localPosition = local;
    else
        t.localPosition.y = local.y;
}

} // namespace

float Tweens::Evaluate(Ease ease, float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return f;
    case Ease::OutCubic:
        // Fast start, slow finish: f = 0.5 gives 1 - 0.125 = 0.875.
        return 1 - (1 - f) * (1 - f) * (1 - f);
    case Ease::InOutSine:
        return -(std::cos(3.14159265f * f) - 1) / 2;
    }
    return f;
}

void Tweens::MoveY(SceneObject& target, float y, Options o) {
    // Keeps it to one item per object.
    Kill(target);
    Item it;
    it.target = target.ref();
    it.toY = y;
    it.delayTicks = TicksForSeconds(o.delay);
    it.durationTicks = o.duration > 0 ? TicksForSeconds(o.duration) : 1;
    it.ease = o.ease;
    it.loop = o.loop;
    items_.push_back(it);
}

void Tweens::Kill(SceneObject& target) {
    // Also drops items whose object is gone.
    std::erase_if(items_, [&](const Item& i) { return i.target.get() == &target || !i.target; });
}

bool Tweens::IsTweening(const SceneObject& target) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& i) { return i.target.get() == &target; });
}

size_t Tweens::active() const {
    return size_t(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return bool(i.target); }));
}

void Tweens::Step() {
    for (auto& it : items_) {
        SceneObject* o = it.target.get();
        if (!o) continue;
        // A delay of 6 uses up six steps; the seventh moves the object.
        if (it.delayTicks > 0) {
            --it.delayTicks;
            continue;
        }
        if (!it.started) {
            it.started = true;
            it.fromY = o->transform.position().y;
        }
        ++it.elapsed;
        float f = float(it.elapsed) / float(it.durationTicks);
        if (it.loop) {
            // Out on even legs, back on odd ones.
            int64_t leg = it.elapsed / it.durationTicks;
            float frac = float(it.elapsed % it.durationTicks) / float(it.durationTicks);
            f = leg % 2 == 0 ? frac : 1 - frac;
        }
        float y = it.fromY + (it.toY - it.fromY) * Evaluate(it.ease, f);
        // Lands on the goal itself, free of rounding in the interpolation.
        if (!it.loop && it.elapsed >= it.durationTicks) y = it.toY;
        SetWorldY(o->transform, y);
    }
    // Erasing waits until the loop is over, as it would invalidate the iteration.
    std::erase_if(items_,
                  [](const Item& i) { return !i.target || (!i.loop && i.elapsed >= i.durationTicks); });
}

} // namespace sp
