// The corner's gate (the gear held 3 s), the play-time count and the panda's
// sleep, and the tiles laid out for the games shown. The open corner's
// buttons are in grown_ups_corner_panel.cpp.
#include "game/navigation/grown_ups_corner.h"

#include "game/navigation/fingers_touch.h"
#include "game/navigation/tap_handler.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kRingRadius = 88, kDotPixels = 30;
// The camera's height in the start scene's first view (the tiles lie below it).
constexpr float kTopViewY = 140;
constexpr int kCanvasOrder = 100;

void Trigger(sp::SceneObject* o, const char* name) {
    if (auto* a = o ? o->GetComponent<sp::Animator>() : nullptr) a->SetTrigger(name);
}
} // namespace

void GrownUpsCorner::ShowImages(sp::SceneObject& o, bool on) {
    if (auto* img = o.GetComponent<sp::UIImage>(); img && img->enabled() != on) img->SetEnabled(on);
    for (sp::SceneObject* c : o.children())
        ShowImages(*c, on);
}

bool GrownUpsCorner::OverButton(sp::Vec2 p, sp::Vec2 centre) {
    constexpr float half = kButtonPixels / 2;
    return std::fabs(p.x - centre.x) <= half && std::fabs(p.y - centre.y) <= half;
}

bool GrownUpsCorner::TilesLocked() {
    auto* c = static_cast<GrownUpsCorner*>(sp::engine().services().Peek(typeid(GrownUpsCorner)));
    return c && (c->asleep_ || c->open_);
}

sp::SceneObject* GrownUpsCorner::Element(const std::string& name, sp::SceneObject* parent, sp::Vec2 centre,
                                         sp::Vec2 size, const std::string& sprite, sp::Color color) {
    sp::SceneObject* o = sp::engine().CreateObject(name, parent);
    auto* rect = o->AddComponent<sp::UIRect>();
    rect->anchor = {0, 0};
    rect->size = size;
    rect->SetScreenPosition(centre);
    auto* img = o->AddComponent<sp::UIImage>();
    img->SetSprite(sprite);
    img->color = color;
    img->raycastTarget = false;
    img->SetEnabled(false);
    return o;
}

std::string GrownUpsCorner::Picture(int i) const {
    return size_t(i) < pictures.size() ? pictures[size_t(i)].name : std::string();
}

void GrownUpsCorner::Build() {
    built_ = true;
    if (!GetComponent<sp::Canvas>()) gameObject().AddComponent<sp::Canvas>()->sortingOrder = kCanvasOrder;
    const sp::Vec2 button{kButtonPixels, kButtonPixels};
    sp::SceneObject* self = &gameObject();

    // The gear, and the dots that light round it while a press is held.
    sp::SceneObject* gear = Element("CornerGear", self, kGearCentre, button, Picture(0));
    gear->GetComponent<sp::UIImage>()->raycastTarget = true;
    auto* events = gear->AddComponent<sp::CanvasPointerEvents>();
    auto bind = [&](std::vector<sp::OpBinding>& list, const char* op) {
        list.push_back({self->ref(), op, {}});
    };
    bind(events->onDown, "GearDown");
    bind(events->onUp, "GearLift");
    bind(events->onClick, "GearLift");
    bind(events->onCancel, "GearLift");
    gear_ = gear->ref();
    for (int i = 0; i < kRingDots; ++i) {
        const float a = float(i) * 6.2831853f / kRingDots; // clockwise from the top
        const sp::Vec2 at{kGearCentre.x + kRingRadius * std::sin(a),
                          kGearCentre.y - kRingRadius * std::cos(a)};
        dots_[size_t(i)] =
            Element("CornerDot" + std::to_string(i + 1), gear, at, {kDotPixels, kDotPixels}, Picture(1))
                ->ref();
    }

    BuildPanel();
}

bool GrownUpsCorner::GearShown() const {
    sp::Engine& e = sp::engine();
    if (e.activeSceneIndex() != 0 || open_) return false;
    sp::Camera* cam = sp::Camera::main();
    return cam && cam->transform().position().y >= kTopViewY - 0.5f;
}

void GrownUpsCorner::GearDown() {
    if (!GearShown()) return;
    holding_ = true;
    holdStart_ = sp::engine().frame();
}

void GrownUpsCorner::GearDrag() {
    // Sliding off the gear gives the press up: no corner from this touch.
    const sp::Input& in = sp::engine().input();
    if (holding_ && (!in.pointerHeld() || !OverButton(in.pointerPosition(), kGearCentre))) holding_ = false;
}

void GrownUpsCorner::GearLift() {
    const bool held = holding_ && sp::engine().frame() - holdStart_ >= kHoldTicks;
    holding_ = false;
    if (held) Open();
}

void GrownUpsCorner::Update() {
    sp::Engine& e = sp::engine();
    if (!built_) Build();
    const bool inStart = e.activeSceneIndex() == 0;
    if (open_ && !inStart) Close();

    const bool gearOn = GearShown();
    if (!gearOn) holding_ = false;
    GearDrag(); // the gear binds no drag: it is never carried, only held
    if (holding_ && e.frame() - holdStart_ >= kHoldTicks) {
        holding_ = false;
        Open();
    }
    const int lit = holding_ ? int((e.frame() - holdStart_) * kRingDots / kHoldTicks) : 0;
    if (sp::SceneObject* gear = gear_.get()) {
        auto* img = gear->GetComponent<sp::UIImage>();
        if (img->enabled() != (gearOn && !open_)) img->SetEnabled(gearOn && !open_);
        if (lit != shownDots_) {
            for (int i = 0; i < kRingDots; ++i)
                if (sp::SceneObject* dot = dots_[size_t(i)].get()) ShowImages(*dot, gearOn && i < lit);
            shownDots_ = lit;
        }
    }

    const sp::Settings& s = e.settings().get();
    if (s.playMinutes > 0 && !open_ && !asleep_ && !limitReached_ &&
        ++playTicks_ >= int64_t(s.playMinutes) * 60 * sp::Engine::kTicksPerSecond)
        limitReached_ = true;
    // The game under way plays to its end; back in the start scene the panda sleeps.
    if (limitReached_ && inStart && !asleep_) FallAsleep();
    if (inStart && !open_) LayOutTiles();
}

void GrownUpsCorner::FallAsleep() {
    sp::Engine& e = sp::engine();
    asleep_ = true;
    limitReached_ = false;
    sp::SceneObject* panda = e.Find("Panda");
    Trigger(panda, "sleep");
    sleptPanda_ = panda ? panda->ref() : sp::Ref<sp::SceneObject>();
    // Over the tiles: back up to the panda.
    if (sp::SceneObject* target = e.Find("CameraTarget"))
        if (auto* a = target->GetComponent<sp::Animator>(); a && a->currentState() == "MoveDown")
            a->SetTrigger("MoveUp");
}

void GrownUpsCorner::Open() {
    if (open_ || sp::engine().activeSceneIndex() != 0) return;
    open_ = true;
    if (asleep_) {
        asleep_ = false;
        Trigger(sleptPanda_.get(), "wake");
    }
    limitReached_ = false;
    playTicks_ = 0;
    holding_ = false;
    BlockWorldTaps(true);
    ShowCorner(true);
}

void GrownUpsCorner::Close() {
    open_ = false;
    ShowCorner(false);
    BlockWorldTaps(false);
    LayOutTiles();
}

void GrownUpsCorner::LayOutTiles() {
    sp::Engine& e = sp::engine();
    const bool known =
        !tiles_.empty() && std::all_of(tiles_.begin(), tiles_.end(), [](auto& t) { return bool(t); });
    if (!known) {
        std::vector<std::pair<int, sp::SceneObject*>> found;
        e.ForEachObject([&](sp::SceneObject& o) {
            if (auto* t = o.GetComponent<FingersTouchStartScene>(); t && !o.destroyed())
                if (t->sceneNumber >= 1 && t->sceneNumber <= sp::Settings::kGames)
                    found.push_back({t->sceneNumber, &o});
        });
        std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
        tiles_.clear();
        places_.clear();
        for (auto& [n, o] : found) {
            tiles_.push_back(o->ref());
            places_.push_back(o->transform.localPosition);
        }
    }
    // Only what changes is touched: with every game shown nothing moves.
    const sp::Settings& s = e.settings().get();
    size_t place = 0;
    for (size_t i = 0; i < tiles_.size(); ++i) {
        sp::SceneObject* tile = tiles_[i].get();
        const bool shown = s.GameShown(tile->GetComponent<FingersTouchStartScene>()->sceneNumber);
        if (shown) tile->transform.localPosition = places_[place++];
        if (tile->activeSelf() != shown) tile->SetActive(shown);
    }
}

void GrownUpsCorner::BlockWorldTaps(bool block) {
    // The world's tap handlers do not see the canvas: while the corner is
    // open they are off, so a tap on it never reaches the panda or the arrow.
    for (TapHandler* t : sp::engine().FindObjectsOfType<TapHandler>())
        if (t->enabled() == block) t->SetEnabled(!block);
}

void RegisterGrownUpsCorner(sp::Registry& r) {
    r.Add<GrownUpsCorner>("GrownUpsCorner")
        .Field("dontDestroy", &GrownUpsCorner::dontDestroy)
        .Field("pictures", &GrownUpsCorner::pictures)
        .Op("GearDown", &GrownUpsCorner::GearDown)
        .Op("GearLift", &GrownUpsCorner::GearLift)
        .Op("CornerTap", &GrownUpsCorner::CornerTap);
}

} // namespace game
