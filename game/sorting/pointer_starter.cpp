#include "game/sorting/pointer_starter.h"

namespace game {

namespace {
void Report(const char* field, sp::TraceEvent e) { sp::engine().Emit(e.Str("field", field)); }
} // namespace

void PointerStarter::ScreenTouched(bool v) {
    screenTouched = v;
    Report("ScreenTouched", sp::TraceEvent("hint").Bool("value", v));
}
void PointerStarter::ActiveTimer(bool v) {
    activeTimer = v;
    Report("ActiveTimer", sp::TraceEvent("hint").Bool("value", v));
}
void PointerStarter::TouchCountTime(float v) {
    touchCountTime = v;
    Report("TouchCountTime", sp::TraceEvent("hint").Num("value", v));
}

void RegisterPointerStarter(sp::Registry& r) {
    r.Add<PointerStarter>("PointerStarter")
        .Field("PosChild1", &PointerStarter::PosChild1)
        .Field("PosChild2", &PointerStarter::PosChild2)
        .Field("PosChild3", &PointerStarter::PosChild3)
        .Field("pos1EmpyPlace", &PointerStarter::pos1EmpyPlace)
        .Field("pos2EmpyPlace", &PointerStarter::pos2EmpyPlace)
        .Field("pos3EmpyPlace", &PointerStarter::pos3EmpyPlace);
}

} // namespace game
