// The small effects the scene data attaches where it needs them.
//
// ConfettiScript: the confetti that rains over the completion window. It sits
//   on the (inactive) completion window, which has a UI rectangle; from the
//   frame the window is activated it spawns a batch of 1 to 3 pieces every
//   0.033 s (at most one batch per frame) at random points of the window's top
//   edge. Each piece (a Confetti record) takes a random colour, size (0.8 to
//   1.3 of the template's), angle and spin (100 to 200 degrees per second,
//   either way), falls at 50 to 300 UI units per second and is removed once it
//   is below the window's bottom edge. The records count y upwards from the
//   window's centre (a piece falls with a negative speed); the UI counts y
//   downwards, so the sign flips where a record writes its rectangle.
// ImageAnimator: a flip-book on the UI image of its own scene object: the next
//   frame of `frameArray` every 0.1 s, round and round. At most one frame step
//   per update; what a long frame leaves over is worked off by the next updates.
// DisableGo: switches its own scene object off once it has been active for
//   more than `maxTime` seconds (an effect that is to show again). Time is
//   counted only while the object is active, in whole ticks like the engine's
//   waits (maxTime 2 is 120 ticks: the object goes off in the 121st); when it
//   switches itself off the count starts again from 0, while a switch-off by
//   other code keeps the count.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

#include <vector>

namespace game {

class ConfettiScript : public sp::Component {
  public:
    /// One falling piece: a clone of the template under the window, owned by the list.
    class Confetti {
      public:
        Confetti(const sp::Template& prefab, sp::Transform& container, sp::Vec2 position, sp::Color color,
                 float minimumY);

        sp::Ref<sp::SceneObject> transform;
        sp::Ref<sp::UIRect> recttrans;
        sp::Vec2 anchoredPosition{};
        sp::Vec3 euler{};
        float eulerSpeed = 0;  ///< degrees per second
        sp::Vec2 moveAmount{}; ///< UI units per second, y up
        float minimumY = 0;

        static constexpr float kMinSizeFactor = 0.8f, kMaxSizeFactor = 1.3f;
        static constexpr float kMinSpin = 100, kMaxSpin = 200;
        static constexpr float kSlowestFall = 50, kFastestFall = 300;

        /// Moves and turns the piece by `dt` seconds; true when it has been removed.
        bool Update(float dt = sp::Engine::deltaTime);

      private:
        void Apply();
    };

    sp::Template confettiPrefab;
    std::vector<sp::Color> colorArray;

    static constexpr float spawnTimerMax = 0.033f; ///< seconds between batches

    void Awake() override;
    void Update() override;
    /// One frame of `dt` seconds: moves every piece, then spawns at most one batch.
    void Step(float dt);
    void SpawnConfetti();

    const std::vector<Confetti>& ConfettiList() const { return confettiList; }
    float SpawnTimer() const { return spawnTimer; }

  private:
    std::vector<Confetti> confettiList;
    float spawnTimer = 0;
};

class ImageAnimator : public sp::Component {
  public:
    std::vector<sp::SpriteName> frameArray;

    void Awake() override;
    void Update() override;
    /// One update of `dt` seconds.
    void Step(float dt);

  private:
    int currentframe = 0;
    float timer = 0;
    float framerate = 0.1f; ///< seconds per frame
    sp::Ref<sp::UIImage> image;
};

class DisableGo : public sp::Component {
  public:
    float maxTime = 0; ///< seconds

    void Update() override;
    /// Seconds counted so far.
    float RunTime() const { return float(runTime) / sp::Engine::kTicksPerSecond; }

  private:
    int64_t runTime = 0; ///< ticks counted while active
};

} // namespace game
