/*
 * Turns key presses into a moving choice and carries out what is chosen. Each frame ReadFrame
 * passes the keys to Key, which calls Move or Press, and then follows scene changes, glides and
 * vanished choices before drawing the ring. The list of choices is not stored: Choices builds it
 * anew from the carry and the scene whenever it is needed. What lasts between frames is the object
 * the ring is on (on_) and its place in the order (at_), and the two must be kept in step.
 */
#include "game/navigation/key_scan.h"

#include "game/navigation/fingers_touch.h"
#include "game/navigation/grown_ups_corner.h"
#include "game/navigation/tap_operation.h"
#include "game/shared/carry.h"
#include "game/shared/drag_item.h"
#include "platform/camera/camera.h"
#include "platform/core/registry.h"
#include "platform/render/sprite.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
const char* const kPressKeys[] = {"space", "return", "keypad enter", "enter"};
const char* const kNextKeys[] = {"tab", "right", "down"};
const char* const kEarlierKeys[] = {"left", "up"};
const char* const kPutBackKey = "escape";

template <size_t N> bool OneOf(const std::string& key, const char* const (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return key == n; });
}

/// Where `o` shows on the screen, in logical pixels: its canvas rectangle, its
/// sprite, its collider, or a button's size round its place.
sp::Rect ScreenRectOf(const sp::SceneObject& o, const sp::Camera* cam) {
    // Canvas objects know their own place on the screen and need no camera, so they come before
    // the camera check.
    if (const auto* rect = o.GetComponent<sp::UIRect>()) return rect->ScreenRect();
    std::optional<sp::Rect> world;
    if (const auto* r = o.GetComponent<sp::SpriteRenderer>(); r && r->enabled()) world = r->WorldBounds();
    // The collider counts only when no enabled sprite gave bounds.
    if (!world)
        if (const auto* c = o.GetComponent<sp::BoxCollider2D>()) world = c->WorldBounds();
    if (!cam) return {};
    if (world) {
        // Two opposite corners are projected, and min and max then put them in order whichever way
        // the camera turns the y axis.
        const sp::Vec3 a = cam->WorldToScreenPoint({world->x0, world->y1, 0});
        const sp::Vec3 b = cam->WorldToScreenPoint({world->x1, world->y0, 0});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    const sp::Vec3 p = cam->WorldToScreenPoint(o.transform.position());
    constexpr float kHalf = 100;
    return {p.x - kHalf, p.y - kHalf, p.x + kHalf, p.y + kHalf};
}

bool OnScreen(sp::Vec2 p) {
    return p.x >= 0 && p.x <= sp::Engine::kScreenWidth && p.y >= 0 && p.y <= sp::Engine::kScreenHeight;
}

bool IsHome(const sp::SceneObject& o) {
    const auto* tap = o.GetComponent<TapOperation>();
    const auto* loader = o.GetComponent<StartSceneLoader>();
    return (tap && tap->onBack && tap->isActiveAndEnabled()) || (loader && loader->onBack);
}

/// The start scene's arrow and tiles (what a child taps there to open a game).
bool IsStartChoice(const sp::SceneObject& o) {
    const auto* arrow = o.GetComponent<FingersTouchButtons>();
    const auto* tile = o.GetComponent<FingersTouchStartScene>();
    return (arrow && arrow->isarrowButton && arrow->isActiveAndEnabled()) ||
           (tile && tile->isActiveAndEnabled());
}

/// Left to right in rows from the top; the home control last.
void SortIntoRows(std::vector<KeyScan::Choice>& list) {
    using Choice = KeyScan::Choice;
    // Sorting by y first lets the rows be cut in one pass from top to bottom.
    std::stable_sort(list.begin(), list.end(),
                     [](const Choice& a, const Choice& b) { return a.Centre().y < b.Centre().y; });
    std::vector<std::pair<int, Choice>> rows;
    float rowTop = list.empty() ? 0 : list[0].Centre().y;
    int row = 0;
    for (const Choice& c : list) {
        // The distance is measured from the row's first choice, not from the one before, so a slow
        // staircase cannot merge into one row. With centres at y 100, 180 and 230, 180 joins the
        // first row (80 away) and 230 starts a new one (130 away, the limit being 120).
        if (c.Centre().y - rowTop >= KeyScan::kRowPixels) {
            ++row;
            rowTop = c.Centre().y;
        }
        rows.push_back({row, c});
    }
    // False sorts before true, so home controls come after all else; then the row decides, then x.
    // Row numbers are settled beforehand because comparing with a tolerance inside the sort would
    // not give a consistent order.
    auto key = [](const std::pair<int, Choice>& r) {
        return std::tuple(r.second.kind == KeyScan::Kind::Home, r.first, r.second.Centre().x);
    };
    std::stable_sort(rows.begin(), rows.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
    for (size_t i = 0; i < rows.size(); ++i)
        list[i] = rows[i].second;
}

} // namespace

// ReadFrame asks this first, so a key that means nothing here does not bring the ring up.
bool KeyScan::TakesKey(const std::string& key) {
    return OneOf(key, kPressKeys) || OneOf(key, kNextKeys) || OneOf(key, kEarlierKeys) || key == kPutBackKey;
}

KeyScan* KeyScan::Of(sp::Engine& e) {
    return e.Reader<KeyScan>();
}

std::vector<KeyScan::Choice> KeyScan::Choices() const {
    sp::Engine& e = sp::engine();
    const sp::Camera* cam = e.mainCamera();
    std::vector<Choice> list;
    auto add = [&](Kind kind, const sp::SceneObject& o) {
        list.push_back({kind, const_cast<sp::SceneObject&>(o).ref(), ScreenRectOf(o, cam)});
    };
    Carry* carry = Carry::Of(e);
    // The carry decides between containers and pictures, but the search through the scene's
    // objects below runs in both cases, so the home control can be reached while a picture is
    // held.
    if (carry && carry->Held()) {
        for (const sp::SceneObject* c : carry->Containers())
            if (c) add(Kind::Container, *c);
    } else if (carry) {
        for (DragItem* item : carry->Pictures())
            if (item) add(Kind::Picture, item->Picture());
    }
    e.ForEachObject([&](sp::SceneObject& o) {
        if (!o.activeInHierarchy() || o.destroyed()) return;
        const bool home = IsHome(o);
        // Home controls count in every scene, the arrow and the tiles only in scene 0.
        if (!home && !(e.activeSceneIndex() == 0 && IsStartChoice(o))) return;
        const sp::Rect r = ScreenRectOf(o, cam);
        // Only the centre is tested: a tile half out of view is offered as long as its middle is
        // on the screen.
        if (OnScreen({(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2})) add(home ? Kind::Home : Kind::Tap, o);
    });
    SortIntoRows(list);
    return list;
}

// Press goes through here too, so while a picture glides a press does nothing.
sp::SceneObject* KeyScan::RingOn() const {
    const Carry* carry = Carry::Of(sp::engine());
    if (!scanning_ || (carry && carry->Gliding())) return nullptr;
    return on_.get();
}

void KeyScan::Move(int step) {
    const std::vector<Choice> list = Choices();
    // Set even when there is nothing to choose, so the wait for the next step starts again from
    // here.
    movedAt_ = sp::engine().frame();
    if (list.empty()) {
        on_ = nullptr;
        return;
    }
    const int n = int(list.size());
    // Adding n before the second remainder keeps the result from 0 to n - 1 for steps back. With
    // five choices, a step of -1 from 0 gives 4, and a step of 1 from -1 gives 0, which is why
    // setting at_ to -1 before Move(1) means "the first".
    at_ = ((at_ + step) % n + n) % n;
    on_ = list[size_t(at_)].object;
}

void KeyScan::Press() {
    sp::SceneObject* o = RingOn();
    if (!o) return;
    sp::Engine& e = sp::engine();
    Carry* carry = Carry::Of(e);
    // The list is built again and the ring's object looked up in it, so something that stopped
    // being a choice since the last frame is not pressed.
    const std::vector<Choice> list = Choices();
    auto it = std::find_if(list.begin(), list.end(), [&](const Choice& c) { return c.object.get() == o; });
    if (it == list.end()) return;
    movedAt_ = e.frame();
    switch (it->kind) {
    case Kind::Picture:
        if (carry)
            for (DragItem* item : carry->Pictures())
                if (&item->Picture() == o) {
                    // If the carry refuses the picture, the ring stays where it is.
                    if (carry->Hold(*item, DragSource::Key)) {
                        at_ = -1; // the containers, from their first
                        Move(1);
                    }
                    break;
                }
        break;
    case Kind::Container:
        // The ring is not moved here: ReadFrame sees the glide and starts again at the first
        // choice once it is over.
        if (carry) carry->CarryTo(*o);
        break;
    case Kind::Tap:
    case Kind::Home:
        // What a tap does: the object's tap handlers, or its canvas click.
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<TapHandler*>(c.get());
                t && t->isActiveAndEnabled() && !c->destroyPending())
                t->Press();
        if (auto* events = o->GetComponent<sp::CanvasPointerEvents>())
            for (sp::OpBinding& b : events->onClick)
                b.Call();
        break;
    }
}

void KeyScan::Key(const std::string& key) {
    if (!scanning_) {
        // The first key only brings the ring up.
        if (!ring_.built()) ring_.Build();
        scanning_ = true;
        at_ = -1;
        Move(1);
        return;
    }
    if (OneOf(key, kPressKeys)) {
        Press();
    } else if (OneOf(key, kNextKeys)) {
        Move(1);
    } else if (OneOf(key, kEarlierKeys)) {
        Move(-1);
    } else if (key == kPutBackKey) {
        Carry* carry = Carry::Of(sp::engine());
        // Ignored during a glide, when the picture is already on its way to a container.
        if (carry && carry->Held() && !carry->Gliding()) {
            // Taken before PutDown, while the carry still names the picture.
            const sp::SceneObject* held = &carry->Held()->Picture();
            carry->PutDown();
            // Back on the picture that was held.
            const std::vector<Choice> list = Choices();
            // The first choice is the fallback when the picture is not in the new list.
            at_ = 0;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].object.get() == held) at_ = int(i);
            // A step of 0 moves nothing, but sets on_ from at_ and restarts the wait.
            Move(0);
        }
    }
}

// The order matters: touch and keys are read first, then the ring is corrected for what changed,
// and it is drawn last, so the frame shows the final choice.
void KeyScan::ReadFrame(sp::Engine& e) {
    Carry* carry = Carry::Of(e);
    // The grown-ups' switch reaches the carry when it differs from what it was
    // handed last (the carry starts on, as the setting does).
    if (const bool taps = e.settings().get().tapThenTap; carry && taps != handedTapThenTap_) {
        carry->enabled = taps;
        handedTapThenTap_ = taps;
    }
    const sp::Input& in = e.input();
    const auto* corner = static_cast<const GrownUpsCorner*>(e.services().Peek(typeid(GrownUpsCorner)));
    if (corner && corner->isOpen()) {
        scanning_ = false; // the corner is a grown-up's, by touch
    } else {
        // Touch is handled before the keys, so a key in the same frame brings the ring up again at
        // the first choice.
        if (in.pointerDown()) scanning_ = false; // touch play shows no ring
        for (const std::string& key : in.keys())
            if (TakesKey(key)) Key(key);
    }
    if (!ring_.built()) return; // no key yet: nothing of ours in the scene
    if (e.activeSceneIndex() != scene_) {
        scene_ = e.activeSceneIndex();
        at_ = -1;
        if (scanning_) Move(1);
    }
    const bool gliding = carry && carry->Gliding();
    // wasGliding_ carries the glide over to the first frame after it, where the restart happens
    // once.
    if (gliding) {
        wasGliding_ = true; // once down: the pictures again, from the first
    } else if (wasGliding_) {
        wasGliding_ = false;
        at_ = -1;
        Move(1);
    }
    if (scanning_ && !gliding) {
        // Keep the ring on its choice while others come and go; a choice that
        // went leaves the ring where it was in the order.
        const std::vector<Choice> list = Choices();
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const Choice& c) { return c.object.get() == on_.get(); });
        if (it != list.end()) {
            at_ = int(it - list.begin());
        } else if (!list.empty()) {
            // If the ring was on the last of four choices (3) and that one goes, at_ becomes 2,
            // the new last one.
            at_ = std::clamp(at_, 0, int(list.size()) - 1);
            on_ = list[size_t(at_)].object;
        } else {
            on_ = nullptr;
        }
        // A move made earlier in this frame leaves the difference at 0, so a key and the timer do
        // not both step the ring.
        if (e.frame() - movedAt_ >= e.settings().get().ScanTicks()) Move(1);
    }
    ShowRing();
}

void KeyScan::ShowRing() {
    sp::SceneObject* on = RingOn();
    // Worked out anew each frame, so the ring follows a choice that moves or a camera that pans.
    const sp::Rect around = on ? ScreenRectOf(*on, sp::engine().mainCamera()) : sp::Rect{};
    ring_.Show(on ? &around : nullptr);
}

void RegisterKeyScan(sp::Registry& r) {
    r.AddFrameReader([] { return std::make_shared<KeyScan>(); });
}

} // namespace game
