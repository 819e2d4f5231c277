// Registration of the navigation's component types: the camera rig, the start
// scene's screens, the scene organizer and the tap handlers.
#pragma once

#include "platform/core/registry.h"

namespace game {

void RegisterNavigation(sp::Registry& r);

} // namespace game
