#include "game/shared/panda.h"

namespace game {

namespace {
void Report(Panda& p, const char* call) {
    sp::engine().Emit(sp::TraceEvent("panda").Str("object", p.gameObject().name).Str("call", call));
}
} // namespace

void Panda::PlayRandomAnim() { Report(*this, "PlayRandomAnim"); }
void Panda::PlayNo() { Report(*this, "PlayNo"); }
void Panda::PlayTickle() { Report(*this, "PlayTickle"); }
void Panda::PlayCompleteGame() { Report(*this, "PlayCompleteGame"); }

void RegisterPanda(sp::Registry& r) {
    r.Add<Panda>("Panda")
        .Op("PlayRandomAnim", &Panda::PlayRandomAnim)
        .Op("PlayNo", &Panda::PlayNo)
        .Op("PlayTickle", &Panda::PlayTickle)
        .Op("PlayCompleteGame", &Panda::PlayCompleteGame);
}

} // namespace game
