/*
 * Calls the bound operation after a tap or on Back, and loads scene 0 as the way home.
 * RegisterTapOperations makes both components known to scene data by name.
 */
#include "game/navigation/tap_operation.h"

namespace game {

void TapOperation::EndAction() {
    if (tapOnly && !EndedAsTap()) return;
    onTap.Call();
}

void TapOperation::Update() {
    // Calls onTap directly instead of going through EndAction, so tapOnly does not hold Back up.
    if (onBack && sp::engine().input().GetKeyDown(kBackKey)) onTap.Call();
}

void StartSceneLoader::ReturnToMain() {
    sp::engine().LoadScene(0);
}

void StartSceneLoader::Update() {
    if (onBack && sp::engine().input().GetKeyDown(TapOperation::kBackKey)) ReturnToMain();
}

void RegisterTapOperations(sp::Registry& r) {
    auto tap = r.Add<TapOperation>("TapOperation");
    TapHandlerFields(tap).Fields({{"onTap", &TapOperation::onTap},
                                  {"onBack", &TapOperation::onBack},
                                  {"tapOnly", &TapOperation::tapOnly}});
    r.Add<StartSceneLoader>("StartSceneLoader")
        .Field("onBack", &StartSceneLoader::onBack)
        .Op("ReturnToMain", &StartSceneLoader::ReturnToMain);
}

} // namespace game
