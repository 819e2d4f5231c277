// The grown-ups' corner: a gear in the start scene's top-right corner, and the
// settings it opens. No words: pictures only, every button 216 pixels.
//
// The gate: a press held 3 s on the gear opens the corner (twelve dots round
// the gear light one by one while it is held). Lifting earlier, or sliding
// off the gear, opens nothing; the next press starts again. The gear shows
// only in the start scene's first view (not over the tiles, not in a game).
//
// The corner covers the screen (nothing behind it takes a tap) and offers, in
// rows: music on or off, the effects' volume (off and three steps); tap,
// then tap on or off, the play time (no limit, 10, 20, 30 minutes); the
// twelve games, each tapped on or off (the last one shown stays on), beside
// them the scanning ring's time on a picture (1, 1.5, 2.5, 4 s). The cross
// top right closes it. Every change goes to the engine's settings service,
// which keeps it.
//
// The tiles: hidden games' tiles are inactive (not drawn, not tappable) and the
// shown ones take the first places of the grid in their order, so no gap
// stays. A play-time limit counts game time while the corner is closed; when
// it is reached the running game plays on to its end, and back in the start
// scene the panda yawns, lies down and sleeps ("sleep" on its controller) and
// no tile opens until a grown-up opens the corner (the panda wakes, the
// count starts again).
//
// The corner's canvas outlives scene loads, so the count goes on in games.
#pragma once

#include "game/shared/singelton.h"
#include "platform/ui/ui.h"

#include <array>
#include <vector>

namespace game {

class GrownUpsCorner : public Singelton<GrownUpsCorner> {
  public:
    static constexpr int kHoldTicks = 3 * sp::Engine::kTicksPerSecond;
    static constexpr int kRingDots = 12;
    static constexpr float kButtonPixels = 216;
    static constexpr sp::Vec2 kGearCentre{1790, 130};

    /// The corner's pictures, in this order: the gear, a dot of its ring, the
    /// cross, music on, music off, the effects' steps 0 to 3, the play times
    /// none, 10, 20, 30, tap-then-tap on and off, the scanning times 1, 1.5,
    /// 2.5, 4 s. (The games show their own tiles' pictures.)
    std::vector<sp::SpriteName> pictures;
    static constexpr int kPictures = 19;

    void Update() override;

    // The gear's pointer events (a slide off it is watched every frame).
    void GearDown();
    void GearLift();
    /// A tap on the open corner: the button under the pointer.
    void CornerTap();

    bool isOpen() const { return open_; }
    bool asleep() const { return asleep_; }
    /// No tile opens: the panda sleeps, or the corner is open.
    static bool TilesLocked();
    /// The screen centres of the corner's buttons, for tests and the browser hooks.
    sp::Vec2 MusicButton(bool on) const;
    sp::Vec2 EffectsButton(int step) const;
    sp::Vec2 PlayTimeButton(int choice) const;
    sp::Vec2 GameButton(int game) const;
    sp::Vec2 TapThenTapButton(bool on) const;
    /// The scanning time `choice` (0 to 3: 1, 1.5, 2.5, 4 s).
    sp::Vec2 ScanButton(int choice) const;
    sp::Vec2 CloseButton() const { return kGearCentre; }

  private:
    struct Button {
        sp::Ref<sp::SceneObject> object;
        sp::Vec2 centre;
    };
    static sp::SceneObject* Element(const std::string& name, sp::SceneObject* parent, sp::Vec2 centre,
                                    sp::Vec2 size, const std::string& sprite, sp::Color color = {1, 1, 1, 1});
    /// Shows or hides every picture of o and its children.
    static void ShowImages(sp::SceneObject& o, bool on);
    /// Whether p lies on the button centred at centre.
    static bool OverButton(sp::Vec2 p, sp::Vec2 centre);
    void Build();
    /// The open corner's backdrop, marks and buttons (grown_ups_corner_panel.cpp).
    void BuildPanel();
    std::string Picture(int i) const;
    void Open();
    void Close();
    void ShowCorner(bool on);
    void ShowChoices();
    void Change(const sp::Settings& s);
    void LayOutTiles();
    void BlockWorldTaps(bool block);
    void GearDrag();
    void FallAsleep();
    bool GearShown() const;

    bool built_ = false, open_ = false, asleep_ = false, limitReached_ = false;
    bool holding_ = false;
    int64_t holdStart_ = 0, playTicks_ = 0;
    int shownDots_ = -1;
    sp::Ref<sp::SceneObject> gear_, panel_;
    std::array<sp::Ref<sp::SceneObject>, kRingDots> dots_;
    std::vector<Button> music_, effects_, playTime_, games_, taps_, scan_;
    Button close_;
    std::array<sp::Ref<sp::SceneObject>, 5> marks_; // the chosen music, volume, play time, taps and scan time
    // The tiles and the grid places they were authored at, in game order.
    std::vector<sp::Ref<sp::SceneObject>> tiles_;
    std::vector<sp::Vec3> places_;
    sp::Ref<sp::SceneObject> sleptPanda_;
};

} // namespace game
