// Registers every component type of the game with the engine's registry.
#pragma once

namespace game {
void RegisterGame();
}
