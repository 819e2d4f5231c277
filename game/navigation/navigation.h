// Registration of the navigation's component types: the camera rig, the start
// scene's screens, the scene organizer, the tap handlers and the taps bound
// to named operations.
#pragma once

#include "platform/core/registry.h"

namespace game {

void RegisterNavigation(sp::Registry& r);

} // namespace game
