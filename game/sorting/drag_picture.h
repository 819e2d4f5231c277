// DragPicture: the one item template every drag class declares itself over
// (kind, controller, input, space, container count, slide home: drag_family.h
// says what each is and which constants the class states). The slide home is
// a whole number of units or pixels a frame, a template argument the web
// build's compiler takes.
//
// The item finds containers 1 to N by tag on creation; on its start step it
// takes its home (`initalPos`), its containers' DropPoints and, in the world,
// its container (`emptyPlace`), telling the hint pointer its slot when its
// feedback keeps the hint. A grab pauses the hint and stops a slide home; the
// picture follows keeping the grab offset (world) or with its pivot on the
// point (canvas); a release is judged at its own container by its rule: a
// correct drop plays its kind's rules with its feedback, any other the wrong
// drop (a canvas item whose number is none of its containers stays where it
// was let go, with no sound); a cancelled release slides home quietly.
#pragma once

#include "game/canvas/canvas_drag.h"
#include "game/shared/drag_item.h"
#include "game/sorting/drag_input.h"
#include "game/sorting/kind_rules.h"
#include "platform/core/autoplay.h"

#include <array>
#include <string>
#include <type_traits>
#include <vector>

namespace game {

/// The container number a class is dealt, under the name it has: `dropNR`,
/// or `dropNr` in the size games, with its property.
struct DropNRNumber {
    int dropNR = 0;
    int DropNR() const { return dropNR; }
    void DropNR(int v) { dropNR = v; }
};
struct DropNrNumber {
    int dropNr = 0; ///< the item's size, which is its container
    int DropNr() const { return dropNr; }
    void DropNr(int v) { dropNr = v; }
};

/// The canvas pointer's input: its ops are registered by RegisterCanvasDrag.
struct CanvasPointerDrag {};

// What an autoplayer asks of an item: the world goal of a gesture-dragged
// one, the canvas drag of a canvas one; a pointer twin offers neither.
template <class Item> class GoalForAutoplay : public sp::AutoplayTarget {
  public:
    bool AutoplayGoal(sp::Vec3& goal) const override { return static_cast<const Item&>(*this).Goal(goal); }
};
template <class Item> class CanvasDragForAutoplay : public sp::AutoplayCanvasTarget {
  public:
    bool AutoplayCanvasDrag(sp::Vec2& from, sp::Vec2& to, std::string& piece) const override {
        return static_cast<const Item&>(*this).CanvasGoal(from, to, piece);
    }
};
struct NoAutoplay {};
template <class Item, class Input, DragSpace S>
using AutoplayFor = std::conditional_t<
    S == DragSpace::Canvas, CanvasDragForAutoplay<Item>,
    std::conditional_t<std::is_same_v<Input, GestureDrag>, GoalForAutoplay<Item>, NoAutoplay>>;

template <class Self, Kind K, class ControllerT, class Input, DragSpace S, size_t Containers,
          int SlidePerFrame>
class DragPicture : public sp::Component,
                    public DragItem,
                    public Input,
                    public DealtItem,
                    public ReportsDropZones,
                    public AutoplayFor<Self, Input, S> {
  public:
    using Controller = ControllerT;
    static constexpr bool kWorld = S == DragSpace::World;
    static constexpr bool kGesture = std::is_same_v<Input, GestureDrag>;
    static constexpr bool kPointer = std::is_same_v<Input, PointerDrag>;
    static constexpr int kContainers = int(Containers);
    static constexpr float kSlideStepPerFrame = float(SlidePerFrame);

    std::array<sp::Ref<sp::SceneObject>, Containers> dropPoint; ///< containers 1 to N, by tag on creation
    std::array<sp::Ref<DropPoint>, Containers> dp;              ///< their DropPoints, taken on start
    sp::Ref<sp::SceneObject> emptyPlace;                        ///< world: the item's own container
    sp::Vec3 initalPos{};                                       ///< home
    std::string parentName;                                     ///< the slot or position, "POS1" ...
    bool enableTransform = false;                               ///< sliding home
    sp::Template effects; ///< cloned at a correct drop, as the feedback says

    sp::SceneObject* EmptyPlace() const { return emptyPlace.get(); }
    void EmptyPlace(sp::SceneObject* t) { emptyPlace = t ? t->ref() : sp::Ref<sp::SceneObject>(); }

    void Awake() override { FindContainers(dropPoint); }
    void TakeDropNumber(int dropNumber) override { Number(static_cast<Self&>(*this)) = dropNumber; }
    void OnEnable() override {
        if constexpr (kGesture) this->EnableGesture(*this, *this);
    }
    void OnDisable() override {
        if constexpr (kGesture) this->DisableGesture();
    }
    void Start() override {
        if constexpr (requires { Self::kAlwaysPointer; }) this->usingComputer = Self::kAlwaysPointer;
        initalPos = ItemPlace();
        DropPointsOf(dropPoint, dp);
        if constexpr (kWorld) SetEmptyPlace();
    }
    void Update() override {
        if constexpr (kWorld)
            SlideHome(transform(), initalPos, enableTransform, kSlideStepPerFrame);
        else
            SlideHomeOnCanvas(gameObject(), initalPos, enableTransform, kSlideStepPerFrame);
    }
    void OnMouseDown() override {
        if constexpr (kPointer) this->PointerDown(*this);
    }
    void OnMouseDrag() override {
        if constexpr (kPointer) this->PointerMoved(*this);
    }
    void OnMouseUp() override {
        if constexpr (kPointer) this->PointerUp(*this);
    }

    /// The item's container and slot; the hint pointer told of both when the feedback keeps the hint.
    void SetEmptyPlace() {
        emptyPlace = Numbered(dropPoint, OwnContainer(), emptyPlace);
        parentName = ParentName(*this);
        if (int slot = PositionNumber(parentName); slot && Feedback().hint)
            TellHintSlot(slot, &gameObject(), emptyPlace.get());
    }

    // DragItem
    DragSpace Space() const override { return S; }
    sp::Vec3 ItemPlace() const override {
        if constexpr (kWorld)
            return transform().position();
        else
            return CanvasPlace(*this);
    }
    bool Grabbable() const override {
        if constexpr (kPointer)
            if (this->locked) return false;
        return !hold_.held && !gameObject().destroyed() && gameObject().activeInHierarchy();
    }
    void Grabbed(DragSource source, sp::Vec3 point) override {
        PlayGrab(Feedback(), enableTransform);
        hold_.Grab(source, ItemPlace(), point);
    }
    void Moved(sp::Vec3 point) override {
        if constexpr (kWorld) {
            transform().SetPosition(hold_.Follow(point));
        } else {
            enableTransform = false;
            sp::SetCanvasPosition(gameObject(), {point.x, point.y});
        }
    }
    void Released(DragSource source, bool cancelled) override {
        hold_.LetGo();
        if (cancelled)
            PlayCancelledDrop(Feedback(), enableTransform);
        else
            Judge(source);
    }
    bool Held() const override { return hold_.held; }
    sp::SceneObject& Picture() const override { return gameObject(); }
    std::vector<const sp::SceneObject*> DropTargets() const override {
        std::vector<const sp::SceneObject*> out;
        for (const auto& c : dropPoint)
            if (c) out.push_back(c.get());
        return out;
    }
    float DragLookScale() const override {
        if constexpr (kGesture)
            return this->DragScale;
        else
            return 1.0f;
    }

    std::vector<DropZone> DropZones() const override {
        std::vector<DropZone> out;
        for (int k = 1; k <= kContainers; ++k)
            if (const sp::SceneObject* c = Container(k)) out.push_back({c, RuleAt(k, DragSource::Gesture)});
        return out;
    }

    /// Where a gesture-dragged item at rest belongs, for an autoplayer.
    bool Goal(sp::Vec3& goal) const {
        if (!emptyPlace || !this->GestureIdle(enableTransform)) return false;
        // While the train rolls on, its wagons (and the camera) move under the drag.
        if constexpr (K == Kind::Moving)
            if (const Controller* board = Controller::MyInstance(); board && board->Rolling()) return false;
        goal = emptyPlace->transform.position();
        return true;
    }
    /// A canvas item's drag from its pivot to its container's, for an autoplayer.
    bool CanvasGoal(sp::Vec2& from, sp::Vec2& to, std::string& piece) const {
        return CanvasAutoplayDrag(*this, Container(OwnContainer()), enableTransform, from, to, piece);
    }

  protected:
    /// The item's container number (1 to N; anything else is none).
    int OwnContainer() const { return Number(static_cast<const Self&>(*this)); }
    static constexpr const DropFeedback& Feedback() { return Self::kFeedback; }
    /// The rule a world item's release is judged by: its `kDropRule` unless
    /// it says otherwise (canvas items: the radius the controller authors for
    /// the container).
    virtual DropRule ReleaseRule(DragSource) const {
        if constexpr (requires { Self::kDropRule; })
            return Self::kDropRule;
        else
            return DropRule::Distance(0);
    }
    /// The moving kind's marks, its `kMarks`: the positions marked placed and
    /// whether the container picture shows.
    static constexpr MovingMarks Marks() {
        if constexpr (requires { Self::kMarks; })
            return Self::kMarks;
        else
            return {3, true};
    }
    /// What a correct drop does besides its kind's rules (the steps to extend).
    virtual void ExtraSteps(CorrectDropSteps&) {}

    /// Container n, or null when n is not one of them.
    sp::SceneObject* Container(int n) const {
        return n >= 1 && size_t(n) <= Containers ? dropPoint[size_t(n - 1)].get() : nullptr;
    }

  private:
    template <class T> static auto& Number(T& self) {
        if constexpr (std::is_base_of_v<DropNRNumber, Self>)
            return self.dropNR;
        else
            return self.dropNr;
    }
    DropRule RuleAt(int k, DragSource source) const {
        if constexpr (kWorld) {
            return ReleaseRule(source);
        } else {
            const Controller* board = Controller::MyInstance();
            return DropRule::Distance(board ? board->RadiusOf(k) : 0.0f);
        }
    }

    void Judge(DragSource source) {
        const int k = OwnContainer();
        const sp::SceneObject* target = kWorld ? emptyPlace.get() : Container(k);
        if (!kWorld && (k < 1 || k > kContainers)) return;
        sp::Vec3 at{};
        if (target) at = kWorld ? target->transform.position() : CanvasPlace(*target);
        bool* locked = nullptr;
        if constexpr (kPointer) locked = &this->locked;
        const DroppedItem item{*this, at, effects, PositionNumber(parentName), enableTransform, locked};
        if (!target || !RuleAt(k, source).Accepts(ItemPlace(), at)) {
            PlayWrongDrop(Feedback(), item);
            return;
        }
        const MovingMarks marks = Marks();
        CorrectDropSteps steps = KindSteps(K, {*this, Controller::MyInstance(), k, dropPoint, parentName,
                                               !kWorld, marks.lastMarkedPosition, marks.showPicture});
        ExtraSteps(steps);
        PlayCorrectDrop(Feedback(), item, steps);
    }

    DragHold hold_;
};

/// Registers a drag class under `name` with what every one of its kind
/// needs: the canvas pointer's ops, the services and containers of its
/// feedback, its controller, the pan gesture's look; the class adds its own fields.
template <class T>
sp::TypeBuilder<T> RegisterPicture(sp::Registry& r, const char* name, const char* controllerNeed) {
    auto b = r.Add<T>(name);
    if constexpr (!T::kWorld) RegisterCanvasDrag(b);
    RegisterDropNeeds(b, T::kFeedback, T::kContainers);
    b.template Needs<typename T::Controller>(controllerNeed);
    if constexpr (T::kGesture) b.Field("BringToFront", &T::BringToFront).Field("DragScale", &T::DragScale);
    return b;
}

} // namespace game
