// InstantiateToPos, the canvas slot game: the slot game played with UI
// elements on the screen-space canvas. Three slots fed from the shuffled pool
// (0.6, 1.1 and 1.6 s after start, then 0.5 s after each correct drop into
// the slot it emptied), three containers matched by the picture's container
// number, radii in canvas pixels. When the pool is used up the drop that
// raises the third container flag shows the completion window; scene 0
// loads six seconds later. No deal sound, no completion sound, no clouds.
// Its containers' DropPoints are authored (`dpS1`..`dpS3`).
#pragma once

#include "game/canvas/canvas_drag.h"
#include "game/shared/singelton.h"
#include "game/sorting/slot_dealer.h"

namespace game {

class InstantiateToPos : public SlotGame {
  public:
    static InstantiateToPos* MyInstance() { return LookupInstance<InstantiateToPos>(); }

    /// The radius of container n (1 to 3); 0 when none is given, so no drop counts.
    float RadiusOf(int n) const { return CanvasRadius(distanceToDropPoint, n); }

    InstantiateToPos() : SlotGame(DealtPicture::CanvasImage) {}
    sp::Routine GameComplete() override { return EndGame(6.0f); }

  protected:
    DealRules Dealing() const override { return CanvasDealing(); }
};

} // namespace game
