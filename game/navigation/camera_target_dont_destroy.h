// The persistent camera target rig; carries the clouds flag that a game sets
// on its way back to the start scene.
#pragma once

#include "game/shared/singelton.h"

namespace game {

class CameraTargetDontDestroy : public Singelton<CameraTargetDontDestroy> {
  public:
    bool StartSceneClouds() const { return startSceneClouds; }
    void StartSceneClouds(bool v);

  private:
    bool startSceneClouds = false;
};

void RegisterCameraTargetDontDestroy(sp::Registry& r);

} // namespace game
