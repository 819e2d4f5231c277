// What the parts of the browser shell share.
#pragma once

namespace sp {
class Engine;
}

namespace sp::web {

/// The running engine, or null before it exists (debug hooks).
Engine* CurrentEngine();
/// Keeps the engine's recent trace lines for Module.sortplayTrace() (debug_hooks.cpp).
void KeepTrace(Engine& engine);

} // namespace sp::web
