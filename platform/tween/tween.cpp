#include "platform/tween/tween.h"

#include "platform/core/routine.h"

#include <algorithm>
#include <cmath>

namespace sp {

float Tweens::Evaluate(Ease ease, float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return f;
    case Ease::OutCubic:
        return 1 - (1 - f) * (1 - f) * (1 - f);
    case Ease::InOutSine:
        return -(std::cos(3.14159265f * f) - 1) / 2;
    }
    return f;
}

void Tweens::MoveY(SceneObject& target, float y, Options o) {
    Item it;
    it.target = target.ref();
    it.toY = y;
    it.delayTicks = o.delay > 0 ? TicksForSeconds(o.delay) : 0;
    it.durationTicks = o.duration > 0 ? TicksForSeconds(o.duration) : 1;
    it.ease = o.ease;
    it.loop = o.loop;
    items_.push_back(it);
}

void Tweens::Kill(SceneObject& target) {
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [&](const Item& i) { return i.target.get() == &target || !i.target; }),
                 items_.end());
}

void Tweens::Step() {
    for (auto& it : items_) {
        SceneObject* o = it.target.get();
        if (!o) continue;
        if (it.delayTicks > 0) {
            --it.delayTicks;
            continue;
        }
        Vec3 p = o->transform.position();
        if (!it.started) {
            it.started = true;
            it.fromY = p.y;
        }
        ++it.elapsed;
        float f = float(it.elapsed) / float(it.durationTicks);
        if (it.loop) {
            int64_t cycle = it.elapsed / it.durationTicks;
            float frac = float(it.elapsed % it.durationTicks) / float(it.durationTicks);
            f = (cycle % 2 == 0) ? frac : 1 - frac;
        }
        p.y = it.fromY + (it.toY - it.fromY) * Evaluate(it.ease, f);
        if (!it.loop && it.elapsed >= it.durationTicks) p.y = it.toY;
        o->transform.SetPosition(p);
    }
    items_.erase(
        std::remove_if(items_.begin(), items_.end(),
                       [](const Item& i) { return !i.target || (!i.loop && i.elapsed >= i.durationTicks); }),
        items_.end());
}

} // namespace sp
