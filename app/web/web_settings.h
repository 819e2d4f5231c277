// The grown-ups' settings in the browser: read from localStorage at start and
// written there on every change (key "sortplay.settings", the settings file's
// text). A page that cannot store (private mode, storage off) plays with the
// defaults and keeps changes for the visit only.
#pragma once

#include "platform/core/engine.h"

namespace sp::web {

void UseStoredSettings(Engine& engine);

} // namespace sp::web
