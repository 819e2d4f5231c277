// A flip-book on the UI image of its own scene object: the next frame of
// `frameArray` every 0.1 s, round and round. At most one frame step per
// update; what a long frame leaves over is worked off by the next updates.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

#include <vector>

namespace game {

class ImageAnimator : public sp::Component {
  public:
    std::vector<sp::SpriteName> frameArray;

    void Awake() override;
    void Update() override;
    /// One update of `dt` seconds.
    void Step(float dt);

    int CurrentFrame() const { return currentframe; }
    float Framerate() const { return framerate; }

  private:
    int currentframe = 0;
    float timer = 0;
    float framerate = 0.1f; ///< seconds per frame
    sp::Ref<sp::UIImage> image;
};

void RegisterImageAnimator(sp::Registry& r);

} // namespace game
