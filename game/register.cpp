#include "game/register.h"

#include "platform/core/registry.h"

namespace game {

/// Registers the component types of one file under their names, with their
/// fields and operations; each is defined in the file of its types.
using Registration = void(sp::Registry&);
Registration RegisterDropPoint, RegisterAudioManagers, RegisterPanda, RegisterXpBar, RegisterPointerStarter,
    RegisterEffects, RegisterStartScene, RegisterSceneOrganizer, RegisterTapHandlers, RegisterTapOperations,
    RegisterGrownUpsCorner, RegisterManagerPos, RegisterShapes, RegisterManagerMoving, RegisterSceneScripts,
    RegisterManagerMulti, RegisterManagerDifferentSizes, RegisterSortingPictures, RegisterCanvasGames,

    RegisterKeyScan, RegisterCarry;

void RegisterGame() {
    static bool done = false;
    if (done) return;
    done = true;
    sp::Registry& r = sp::Registry::Get();
    RegisterDropPoint(r);
    RegisterAudioManagers(r);
    RegisterPanda(r);
    RegisterXpBar(r);
    RegisterPointerStarter(r);
    RegisterEffects(r);
    RegisterStartScene(r);
    RegisterSceneOrganizer(r);
    RegisterTapHandlers(r);
    RegisterTapOperations(r);
    RegisterGrownUpsCorner(r);
    RegisterManagerPos(r);
    RegisterShapes(r);
    RegisterManagerMoving(r);
    RegisterSceneScripts(r);
    RegisterManagerMulti(r);
    RegisterManagerDifferentSizes(r);
    RegisterSortingPictures(r);
    RegisterCanvasGames(r);
    // The frame readers, made with every engine: the scanner first, as it hands
    // the carry the tap-then-tap setting.
    RegisterKeyScan(r);
    RegisterCarry(r);
}

} // namespace game
