/*
 * Adds up the time of each update and, whenever 0.1 s has gathered, puts the next sprite on the
 * image looked up in Awake.
 */
#include "game/shared/image_animator.h"

namespace game {

void ImageAnimator::Awake() {
    image = sp::RefTo(GetComponent<sp::UIImage>());
}

void ImageAnimator::Update() {
    Step(sp::Engine::deltaTime);
}

void ImageAnimator::Step(float dt) {
    timer += dt;
    if (timer < framerate) return;
    timer -= framerate;
    // No frames: nothing to show (and no division by zero).
    if (frameArray.empty()) return;
    // With three frames the order is 1, 2, 0, so frame 0 is first set after a full round.
    currentframe = (currentframe + 1) % int(frameArray.size());
    if (sp::UIImage* shown = image.get()) shown->SetSprite(frameArray[size_t(currentframe)].name);
}

void RegisterImageAnimator(sp::Registry& r) {
    r.Add<ImageAnimator>("ImageAnimator").Field("frameArray", &ImageAnimator::frameArray);
}

} // namespace game
