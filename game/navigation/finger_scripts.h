// Two small scripts a scene may carry.
//
// test: keeps its object under the first finger on the screen, every frame:
// the object's place becomes (x, y, 0) of the first touch's screen position
// (on the canvas: its pivot on that pixel). A second finger is never
// followed; with no finger down the object stays where it is.
//
// CompareStringToObject: a marker with no behaviour of its own.
#pragma once

#include "platform/core/engine.h"

namespace game {

class test : public sp::Component {
  public:
    void Update() override;
};

class CompareStringToObject : public sp::Component {};

void RegisterFingerScripts(sp::Registry& r);

} // namespace game
