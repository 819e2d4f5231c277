#include "game/navigation/grown_ups_corner.h"

#include "game/navigation/fingers_touch_buttons.h"
#include "game/navigation/tap_handler.h"
#include "game/shared/audio_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/camera/camera.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kHalf = GrownUpsCorner::kButtonPixels / 2;
constexpr float kRingRadius = 88, kDotPixels = 30;
// The camera's height in the start scene's first view (the tiles lie below it).
constexpr float kTopViewY = 140;
constexpr int kCanvasOrder = 100;
// Rows and columns of the open corner, in screen pixels.
constexpr float kRowMusic = 170, kRowPlayTime = 420, kRowGames[2] = {660, 900};
constexpr float kMusicX[2] = {200, 440};
constexpr float kChoiceX[4] = {800, 1040, 1280, 1520};
constexpr float kGameX0 = 360, kGameStep = 240;
constexpr int kGamesPerRow = 6;
const sp::Color kBackdrop{0.13f, 0.18f, 0.30f, 0.94f};
const sp::Color kMark{1.0f, 0.84f, 0.25f, 1.0f};
const sp::Color kShown{1, 1, 1, 1}, kHidden{1, 1, 1, 0.3f};

void ShowImages(sp::SceneObject& o, bool on) {
    if (auto* img = o.GetComponent<sp::UIImage>(); img && img->enabled() != on) img->SetEnabled(on);
    for (sp::SceneObject* c : o.children())
        ShowImages(*c, on);
}

bool Over(sp::Vec2 p, sp::Vec2 centre, float half) {
    return std::fabs(p.x - centre.x) <= half && std::fabs(p.y - centre.y) <= half;
}

void Trigger(sp::SceneObject* o, const char* name) {
    if (auto* a = o ? o->GetComponent<sp::Animator>() : nullptr) a->SetTrigger(name);
}
} // namespace

bool GrownUpsCorner::TilesLocked() {
    auto* c = static_cast<GrownUpsCorner*>(sp::engine().services().Peek(typeid(GrownUpsCorner)));
    return c && (c->asleep_ || c->open_);
}

sp::Vec2 GrownUpsCorner::MusicButton(bool on) const {
    return {kMusicX[on ? 0 : 1], kRowMusic};
}
sp::Vec2 GrownUpsCorner::EffectsButton(int step) const {
    return {kChoiceX[std::clamp(step, 0, 3)], kRowMusic};
}
sp::Vec2 GrownUpsCorner::PlayTimeButton(int choice) const {
    return {kChoiceX[std::clamp(choice, 0, 3)], kRowPlayTime};
}
sp::Vec2 GrownUpsCorner::GameButton(int game) const {
    const int i = std::clamp(game, 1, sp::Settings::kGames) - 1;
    return {kGameX0 + kGameStep * float(i % kGamesPerRow), kRowGames[i / kGamesPerRow]};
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

    // The open corner: a backdrop that takes every tap, the marks under the
    // chosen pictures, then the pictures.
    // (Wider and taller than the safe area: it covers the world round it on any screen.)
    sp::SceneObject* panel = Element("CornerPanel", self, {960, 540}, {3840, 2160}, "", kBackdrop);
    panel->GetComponent<sp::UIImage>()->raycastTarget = true;
    bind(panel->AddComponent<sp::CanvasPointerEvents>()->onClick, "CornerTap");
    panel_ = panel->ref();
    const sp::Vec2 mark{kButtonPixels + 24, kButtonPixels + 24};
    for (size_t i = 0; i < marks_.size(); ++i)
        marks_[i] = Element("CornerMark" + std::to_string(i + 1), panel, {0, 0}, mark, "", kMark)->ref();
    auto add = [&](std::vector<Button>& list, const std::string& name, sp::Vec2 at,
                   const std::string& sprite) {
        list.push_back({Element(name, panel, at, button, sprite)->ref(), at});
    };
    add(music_, "CornerMusicOn", MusicButton(true), Picture(3));
    add(music_, "CornerMusicOff", MusicButton(false), Picture(4));
    for (int step = 0; step <= sp::Settings::kEffectSteps; ++step)
        add(effects_, "CornerSound" + std::to_string(step), EffectsButton(step), Picture(5 + step));
    for (int c = 0; c < 4; ++c) {
        const std::string minutes = std::to_string(sp::Settings::kPlayMinuteChoices[c]);
        add(playTime_, "CornerClock" + minutes, PlayTimeButton(c), Picture(9 + c));
    }
    for (int n = 1; n <= sp::Settings::kGames; ++n)
        add(games_, "CornerGame" + std::to_string(n), GameButton(n), "tile_" + std::to_string(n));
    std::vector<Button> close;
    add(close, "CornerClose", CloseButton(), Picture(2));
    close_ = close[0];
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
    if (holding_ && (!in.pointerHeld() || !Over(in.pointerPosition(), kGearCentre, kHalf))) holding_ = false;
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

void GrownUpsCorner::ShowCorner(bool on) {
    if (sp::SceneObject* panel = panel_.get()) ShowImages(*panel, on);
    if (on) ShowChoices();
}

void GrownUpsCorner::ShowChoices() {
    const sp::Settings& s = sp::engine().settings().get();
    auto markAt = [&](size_t i, const Button& b) {
        if (sp::SceneObject* m = marks_[i].get()) m->GetComponent<sp::UIRect>()->SetScreenPosition(b.centre);
    };
    markAt(0, music_[s.music ? 0 : 1]);
    markAt(1, effects_[size_t(std::clamp(s.effects, 0, sp::Settings::kEffectSteps))]);
    for (size_t c = 0; c < playTime_.size(); ++c)
        if (sp::Settings::kPlayMinuteChoices[c] == s.playMinutes) markAt(2, playTime_[c]);
    for (int n = 1; n <= sp::Settings::kGames; ++n)
        if (sp::SceneObject* g = games_[size_t(n - 1)].object.get())
            g->GetComponent<sp::UIImage>()->color = s.GameShown(n) ? kShown : kHidden;
}

void GrownUpsCorner::Change(const sp::Settings& s) {
    sp::Engine& e = sp::engine();
    const sp::Settings before = e.settings().get();
    if (s == before) return;
    e.settings().Change(s);
    if (s.music != before.music)
        for (sp::AudioSource* player : e.FindObjectsOfType<sp::AudioSource>())
            player->MusicSettingChanged();
    if (s.playMinutes != before.playMinutes) playTicks_ = 0; // a new limit counts from now
    ShowChoices();
}

void GrownUpsCorner::CornerTap() {
    if (!open_) return;
    const sp::Vec2 p = sp::engine().input().pointerPosition();
    sp::Settings s = sp::engine().settings().get();
    auto hit = [&](const std::vector<Button>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            if (Over(p, list[i].centre, kHalf)) return int(i);
        return -1;
    };
    if (Over(p, close_.centre, kHalf)) {
        Close();
    } else if (int i = hit(music_); i >= 0) {
        s.music = i == 0;
        Change(s);
    } else if (int i = hit(effects_); i >= 0) {
        s.effects = i;
        Change(s);
        // The new level, to hear.
        if (auto* s = AudioManagerStartScene::Instance()) s->PlayOneShotSound(1);
    } else if (int i = hit(playTime_); i >= 0) {
        s.playMinutes = sp::Settings::kPlayMinuteChoices[i];
        Change(s);
    } else if (int i = hit(games_); i >= 0) {
        const uint32_t games = s.games ^ (1u << i);
        if (games != 0) { // the last game shown stays
            s.games = games;
            Change(s);
        }
    }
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
