// One switch, or keys: a ring steps over what the child can choose, and a
// press chooses it.
//
// Keys (the names the shells give): Space or Enter ("space", "return",
// "keypad enter"; a switch interface sends one of them) press; the arrows and
// Tab move the ring (right, down and Tab to the next, left and up to the one
// before); Escape puts a held picture back. Nothing shows before the first of
// these keys: that press only brings the ring up, on the first choice, so a
// child playing by touch never sees a ring. A finger on the screen takes the
// ring away again until the next key.
//
// What the ring visits, left to right in rows from the top (things less than
// a row's height apart in y share a row), the home control last:
// - nothing held: the pictures that can be picked up now (Carry::Pictures),
//   and in the start scene the arrow and the tiles the camera shows;
// - a picture held: the containers it can be dropped on (Carry::Containers).
// Every `scanSeconds` (the grown-ups' setting, 1.5 s unless changed) the ring
// moves on by itself, from the last choice back to the first; a key that
// moves it starts the wait again. A press on a picture holds it
// (Carry::Hold), on a container carries it there and judges it as a release
// at the container's centre (Carry::CarryTo); the ring then waits until the
// picture has landed and goes back to the pictures. A press on the home
// control, the arrow or a tile does what a tap on it does.
//
// The ring (scan_ring.h) is a frame round the choice it is on, made with the
// first key (a run by touch alone has no object of ours at all). The scanner
// is one per engine (a FrameReader, like the carry) and the ring's object
// outlives scene loads, so a child playing by switch keeps the ring from the
// tiles into the game and back. It also hands the grown-ups' tap-then-tap
// setting to the carry when it changes.
#pragma once

#include "game/navigation/scan_ring.h"
#include "platform/core/engine.h"
#include "platform/core/frame_reader.h"
#include "platform/ui/ui.h"

#include <string>
#include <vector>

namespace game {

class DragItem;

class KeyScan : public sp::FrameReader {
  public:
    static constexpr float kRowPixels = 120; ///< choices closer than this in y share a row

    enum class Kind { Picture, Container, Tap, Home };
    struct Choice {
        Kind kind = Kind::Tap;
        sp::Ref<sp::SceneObject> object;
        sp::Rect screen; ///< logical pixels
        sp::Vec2 Centre() const { return {(screen.x0 + screen.x1) / 2, (screen.y0 + screen.y1) / 2}; }
    };

    /// Whether the scanner acts on a key of that name (the shells' names).
    static bool TakesKey(const std::string& key);

    /// The engine's scanner (null when the game's types were not registered before it was made).
    static KeyScan* Of(sp::Engine& e);

    void ReadFrame(sp::Engine& e) override;

    /// Whether the ring is up (a key came, and no finger since).
    bool scanning() const { return scanning_; }
    /// What the ring visits now, in its order.
    std::vector<Choice> Choices() const;
    /// The object the ring is on, or null (not scanning, nothing to choose,
    /// or a picture on its way to a container).
    sp::SceneObject* RingOn() const;
    /// Whether the ring is drawn now.
    bool RingShown() const { return ring_.shown(); }

  private:
    void Key(const std::string& key);
    void Move(int step);
    void Press();
    void ShowRing();

    bool scanning_ = false;
    bool wasGliding_ = false;      ///< a picture was on its way to a container
    bool handedTapThenTap_ = true; ///< the tap-then-tap setting the carry was handed last
    int at_ = 0;                   ///< where the ring is in the order of the choices
    int64_t movedAt_ = 0;          ///< the frame the ring last moved (or came up)
    int scene_ = -1;
    sp::Ref<sp::SceneObject> on_; ///< the choice the ring is on, to keep it there while others come and go
    ScanRing ring_;
};

} // namespace game
