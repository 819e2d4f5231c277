#include "game/shared/xp_bar.h"

namespace game {

void XpBar::FillBar() { sp::engine().Emit(sp::TraceEvent("fill").Str("object", gameObject().name)); }

void RegisterXpBar(sp::Registry& r) { r.Add<XpBar>("XpBar").Op("FillBar", &XpBar::FillBar); }

} // namespace game
