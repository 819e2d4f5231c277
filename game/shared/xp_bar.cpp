/*
 * Turns correct drops into a bar that moves smoothly. FillBar only raises a target, and Update
 * moves the shown fill towards it frame by frame, so the picture lags behind the count. Start has
 * to run first, because it takes the step size from the pool.
 */
#include "game/shared/xp_bar.h"

#include <algorithm>

namespace game {

namespace {
// Stops exactly at `to`, so HandleBar's equality test can end the movement.
float MoveTowards(float from, float to, float maxStep) {
    if (to > from) return std::min(from + maxStep, to);
    return std::max(from - maxStep, to);
}
} // namespace

void XpBar::Start() {
    nrOfObjects = randItem ? float(randItem->popUpObjects.size()) : 0.0f;
    // With 8 pictures a step is 1/8 = 0.125, or 1/24 with three sizes.
    onePiece = isDifferentSizes ? 1.0f / (3.0f * nrOfObjects) : 1.0f / nrOfObjects;
    if (barImage) barImage->fillAmount = currentValue;
}

void XpBar::FillBar() {
    // A bar without an image has nothing to show; the step is still counted.
    const float shown = barImage ? barImage->fillAmount : 0.0f;
    if (shown < 1) {
        currentValue += onePiece;
        currentFill = currentValue;
    }
    sp::engine().Emit(sp::TraceEvent("fill").Str("object", name()).Num("value", currentFill));
}

void XpBar::Update() {
    HandleBar(sp::Engine::deltaTime);
}

void XpBar::HandleBar(float dt) {
    sp::UIImage* image = barImage.get();
    if (!image) return;
    float& f = image->fillAmount;
    const float step = dt * kFillPerSecond;
    if (!barFull) {
        if (currentFill == f) return;
        f = MoveTowards(f, currentFill, step);
        // Passing the threshold falls through, so draining begins in this same call.
        if (f <= kFullThreshold) return;
        barFull = true;
    }
    // Full: drain to empty, whatever later steps add to currentFill.
    if (currentFill != 0) f = MoveTowards(f, 0, step);
}

void RegisterXpBar(sp::Registry& r) {
    r.Add<XpBar>("XpBar")
        .Fields({{"randItem", &XpBar::randItem},
                 {"barImage", &XpBar::barImage},
                 {"isDifferentSizes", &XpBar::isDifferentSizes}})
        .Op("FillBar", &XpBar::FillBar);
}

} // namespace game
