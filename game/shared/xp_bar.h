// The progress bar of a game scene (reached through MyInstance): a filled UI
// image that grows one step per correct drop, following the sorted share at
// 0.2 of its length per second. Once the shown fill passes 0.98 the bar
// counts as full: from then on it drains at the same rate and stays empty.
// A step is 1 / pool size, or 1 / (3 x pool size) where every picture is
// sorted in three sizes.
#pragma once

#include "game/shared/drop_point.h"
#include "game/shared/singelton.h"
#include "platform/ui/ui.h"

namespace game {

class XpBar : public sp::Component {
  public:
    static XpBar* MyInstance() { return LookupInstance<XpBar>(); }

    sp::Ref<RandomItemInstatiater> randItem;
    sp::Ref<sp::UIImage> barImage;
    bool isDifferentSizes = false;

    static constexpr float kFillPerSecond = 0.2f;
    static constexpr float kFullThreshold = 0.98f;

    void Start() override;
    void Update() override;
    void FillBar();

    float CurrentValue() const { return currentValue; }
    float CurrentFill() const { return currentFill; }
    bool BarFull() const { return barFull; }

  private:
    void HandleBar(float dt);

    float nrOfObjects = 0;
    float onePiece = 0;
    float currentValue = 0;
    float currentFill = 0;
    bool barFull = false;
};

} // namespace game
