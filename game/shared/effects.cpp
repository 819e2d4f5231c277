// The small effects; see effects.h.
#include "game/shared/effects.h"

#include <algorithm>

namespace game {

using Confetti = ConfettiScript::Confetti;

// ---- Confetti -----------------------------------------------------------------------

Confetti::Confetti(const sp::Template& prefab, sp::Transform& container, sp::Vec2 position, sp::Color color,
                   float minY) {
    // The piece keeps its motion in its own fields and holds the clone only by reference, so a
    // missing clone or rectangle leaves a record that still falls and expires.
    sp::Random& random = sp::engine().random();
    sp::SceneObject* clone = sp::engine().Instantiate(prefab, &container);
    if (clone) {
        transform = clone->ref();
        if (auto* rect = clone->GetComponent<sp::UIRect>()) recttrans = rect->ref<sp::UIRect>();
    }
    anchoredPosition = position;
    minimumY = minY;
    const float sizeFactor = random.Range(kMinSizeFactor, kMaxSizeFactor);
    if (sp::UIRect* rect = recttrans.get()) rect->size = rect->size * sizeFactor;
    euler = {0, 0, random.Range(0.0f, 360.0f)};
    eulerSpeed = random.Range(kMinSpin, kMaxSpin);
    // The upper end of an integer range is excluded, so the draw is 0 or 1 and about half the
    // pieces spin the other way.
    if (random.Range(0, 2) == 1) eulerSpeed = -eulerSpeed;
    moveAmount = {0, random.Range(-kFastestFall, -kSlowestFall)};
    if (clone)
        if (auto* image = clone->GetComponent<sp::UIImage>()) image->color = color;
    // Places the clone at once. Step spawns after it moves the pieces, so a new one would
    // otherwise keep the template's pose until the next step.
    Apply();
}

void Confetti::Apply() {
    sp::SceneObject* clone = transform.get();
    if (!clone) return;
    clone->transform.localRotation = euler.z;
    if (sp::UIRect* rect = recttrans.get()) {
        // In a window 600 high a piece starts at y 300, written as -300, and goes once its y is
        // below -300, written as 300.
        rect->anchoredPosition = {anchoredPosition.x, -anchoredPosition.y};
        rect->rotation = euler.z;
    }
}

bool Confetti::Update(float dt) {
    anchoredPosition = anchoredPosition + moveAmount * dt;
    euler.z += eulerSpeed * dt;
    Apply();
    if (anchoredPosition.y < minimumY) {
        // Erasing the record does not destroy the clone, so that happens here before true tells
        // Step to drop the record.
        if (sp::SceneObject* clone = transform.get()) sp::engine().Destroy(clone);
        return true;
    }
    return false;
}

// ---- ConfettiScript ---------------------------------------------------------------------

void ConfettiScript::Awake() {
    confettiList.clear();
}

void ConfettiScript::Update() {
    Step(sp::Engine::deltaTime);
}

void ConfettiScript::Step(float dt) {
    // Removal keeps the survivors in order; a piece's Update runs exactly once per step.
    confettiList.erase(std::remove_if(confettiList.begin(), confettiList.end(),
                                      [dt](Confetti& piece) { return piece.Update(dt); }),
                       confettiList.end());
    spawnTimer -= dt;
    if (spawnTimer <= 0) {
        // Adding the interval instead of resetting keeps the remainder. At 60 steps a second the
        // timer goes from 0 to -0.0167, spawns and becomes 0.0163; after a 0.1 s step it is still
        // -0.067, so the next step spawns too.
        spawnTimer += spawnTimerMax;
        const int count = sp::engine().random().Range(1, 4);
        for (int i = 0; i < count; ++i)
            SpawnConfetti();
    }
}

void ConfettiScript::SpawnConfetti() {
    auto* window = GetComponent<sp::UIRect>();
    // Without a rectangle the pieces start at the centre with their lower limit there too, so they
    // vanish on their next move.
    const float w = window ? window->size.x : 0, h = window ? window->size.y : 0;
    sp::Random& random = sp::engine().random();
    const sp::Vec2 position{random.Range(-w / 2, w / 2), h / 2};
    sp::Color color{1, 1, 1, 1};
    // An empty colour list gives white pieces; the check also keeps the draw from indexing an
    // empty list.
    if (!colorArray.empty()) color = colorArray[size_t(random.Range(0, int(colorArray.size())))];
    confettiList.emplace_back(confettiPrefab, transform(), position, color, -h / 2);
}

// ---- ImageAnimator ----------------------------------------------------------------------

void ImageAnimator::Awake() {
    image = sp::RefTo(GetComponent<sp::UIImage>());
}

void ImageAnimator::Update() {
    Step(sp::Engine::deltaTime);
}

void ImageAnimator::Step(float dt) {
    timer += dt;
    if (timer < framerate) return;
    // A step of 0.25 s shows one new frame and leaves 0.15, so the next update advances again
    // however short it is.
    timer -= framerate;
    // No frames: nothing to show (and no division by zero).
    if (frameArray.empty()) return;
    currentframe = (currentframe + 1) % int(frameArray.size());
    if (sp::UIImage* shown = image.get()) shown->SetSprite(frameArray[size_t(currentframe)].name);
}

// ---- DisableGo --------------------------------------------------------------------------

void DisableGo::Update() {
    if (++runTime > sp::TicksForSeconds(maxTime)) {
        // Without this reset the count would stay past the limit, and the object would go off
        // again in its first update after being reactivated.
        runTime = 0;
        gameObject().SetActive(false);
    }
}

void RegisterEffects(sp::Registry& r) {
    r.Add<ConfettiScript>("ConfettiScript")
        .Fields({{"confettiPrefab", &ConfettiScript::confettiPrefab},
                 {"colorArray", &ConfettiScript::colorArray}});
    r.Add<ImageAnimator>("ImageAnimator").Field("frameArray", &ImageAnimator::frameArray);
    r.Add<DisableGo>("DisableGo").Field("maxTime", &DisableGo::maxTime);
}

} // namespace game
