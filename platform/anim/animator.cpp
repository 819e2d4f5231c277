/*
 * Reads animation controllers from JSON and plays them tick by tick on a scene object.
 * ParseController checks names and cross references up front, so the player can look states up
 * without handling bad data from a file. Each Step advances the state's tick, fires due clip
 * events, then takes a trigger transition or handles the end of the state, and last writes the
 * pose. State changes go through Enter, which takes the old clip's offsets off before it binds the
 * new clip's tracks. An event may itself change the state, so `entries_` is compared around calls
 * that could do so.
 */
#include "platform/anim/animator.h"

#include "platform/core/engine.h"
#include "platform/core/library.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace sp {

using nlohmann::json;

// The result points into `states`, so it holds only while the description lives and that vector
// does not grow. Null when no state has the name.
const AnimStateDesc* ControllerDesc::Find(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

std::shared_ptr<const ControllerDesc> ParseController(const json& j, const std::string& file,
                                                      SceneLibrary& library) {
    // Throws on each call, so the code after a failed check can rely on what was checked.
    auto fail = [&](const std::string& path, const std::string& what) -> void {
        throw LoadError(file + ": " + path + ": " + what);
    };
    auto d = std::make_shared<ControllerDesc>();
    d->file = file;
    if (!j.is_object()) fail("/", "expected an object");
    for (auto& [k, v] : j.items())
        if (k != "default" && k != "states" && k != "transitions")
            fail("/" + k, "unknown key (expected default, states, transitions)");
    // At least one state is required because `states[0]` is the default when the file names none.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        fail("/states", "expected a non-empty array of states");
    for (size_t i = 0; i < j["states"].size(); ++i) {
        const json& s = j["states"][i];
        std::string p = "/states/" + std::to_string(i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            fail(p, "expected an object with a string \"name\"");
        AnimStateDesc st;
        st.name = s["name"].get<std::string>();
        // Tells a written length from a missing one: a written length, even 0, wins over the
        // clip's.
        bool hasLength = false;
        for (auto& [k, v] : s.items()) {
            if (k == "name") continue;
            if (k == "tag" && v.is_string())
                st.tag = v.get<std::string>();
            else if (k == "length" && v.is_number() && v.get<double>() >= 0) {
                st.length = v.get<float>();
                hasLength = true;
            } else if (k == "next" && v.is_string())
                st.next = v.get<std::string>();
            else if (k == "loop" && v.is_boolean())
                st.loop = v.get<bool>();
            else if (k == "clip" && v.is_object())
                st.clip = ParseClip(v, file, p + "/clip", library);
            else if (k == "clip" && v.is_string()) {
                // The error is thrown again with the controller's file and the state's path in
                // front, so the message shows who asked for the bad clip.
                try {
                    st.clip = LoadClipFile(v.get<std::string>(), library);
                } catch (const LoadError& e) {
                    fail(p + "/clip", std::string("bad clip: ") + e.what());
                }
            } else
                fail(p + "/" + k,
                     "unknown key or wrong type (tag: string, length: seconds, next: state, loop: "
                     "boolean, clip: clip file path or clip object)");
        }
        if (hasLength)
            st.lengthTicks = TicksForSeconds(st.length);
        else if (st.clip) {
            // Here the ticks are the source and the seconds follow: an 18-tick clip gives 0.3 s at
            // 60 ticks a second.
            st.lengthTicks = st.clip->lengthTicks;
            st.length = float(st.lengthTicks) / float(Engine::kTicksPerSecond);
        }
        // Looked up before the push, so a state cannot match itself. A second state of the same
        // name could never be reached, as Find stops at the first.
        if (d->Find(st.name)) fail(p + "/name", "state '" + st.name + "' appears twice");
        d->states.push_back(st);
    }
    // Checked only once all states are read, so `next` may name a state further down the file.
    for (size_t i = 0; i < d->states.size(); ++i)
        if (!d->states[i].next.empty() && !d->Find(d->states[i].next))
            fail("/states/" + std::to_string(i) + "/next", "no state '" + d->states[i].next + "'");
    d->defaultState = d->states[0].name;
    if (j.contains("default")) {
        if (!j["default"].is_string() || !d->Find(j["default"].get<std::string>()))
            fail("/default", "expected the name of a state");
        d->defaultState = j["default"].get<std::string>();
    }
    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) fail("/transitions", "expected an array");
        for (size_t i = 0; i < j["transitions"].size(); ++i) {
            const json& t = j["transitions"][i];
            std::string p = "/transitions/" + std::to_string(i);
            for (const char* k : {"from", "trigger", "to"})
                if (!t.is_object() || !t.contains(k) || !t[k].is_string())
                    fail(p, "expected an object with strings from, trigger and to");
            AnimTransition tr{t["from"].get<std::string>(), t["trigger"].get<std::string>(),
                              t["to"].get<std::string>()};
            // "any" is a wildcard for `from` only; `to` must name a real state.
            if (tr.from != "any" && !d->Find(tr.from)) fail(p + "/from", "no state '" + tr.from + "'");
            if (!d->Find(tr.to)) fail(p + "/to", "no state '" + tr.to + "'");
            d->transitions.push_back(tr);
        }
    }
    return d;
}

void Animator::Awake() {
    // A controller already given through SetController wins over the path.
    if (!controller.path.empty() && !desc_) {
        desc_ = engine().library().LoadController(controller.path);
        Enter(desc_->defaultState);
    }
}

void Animator::SetController(std::shared_ptr<const ControllerDesc> desc) {
    // Must come before the assignment: the bindings point at tracks inside the old controller's
    // clips, which may be freed with it. The Unbind in Enter then finds nothing left to do.
    Unbind();
    desc_ = std::move(desc);
    if (desc_) Enter(desc_->defaultState);
}

const std::string& Animator::currentStateTag() const {
    static const std::string none;
    return stateDesc_ ? stateDesc_->tag : none;
}

void Animator::SetTrigger(const std::string& name) {
    engine().Emit(TraceEvent("trigger").Str("object", gameObject().name).Str("name", name));
    // A set, so a trigger raised twice before a transition uses it still counts once.
    triggers_.insert(name);
}

void Animator::ResetTrigger(const std::string& name) {
    engine().Emit(TraceEvent("reset_trigger").Str("object", gameObject().name).Str("name", name));
    triggers_.erase(name);
}

void Animator::Play(const std::string& stateName) {
    // An unknown name, or no controller, leaves the current state running.
    if (desc_ && desc_->Find(stateName)) Enter(stateName);
}

// Entering the current state again is a full restart. Unbind has to come first: Bind starts with
// fresh bindings that take the object's present value as their base, so an offset left on would be
// added for good. The pose is written at once, without waiting for the next step.
void Animator::Enter(const std::string& state) {
    Unbind();
    state_ = state;
    stateDesc_ = desc_->Find(state);
    stateTicks_ = 0;
    ++entries_;
    StartPass();
    engine().Emit(TraceEvent("state").Str("object", gameObject().name).Str("name", state));
    Bind();
    ApplyPose(true);
}

// Rewinds the clip without touching `stateTicks_`, so a short looping clip can repeat while its
// state's length keeps running. The -1 matches no clip tick, so the next pose is written.
void Animator::StartPass() {
    passStart_ = stateTicks_;
    nextEvent_ = 0;
    posedTick_ = -1;
}

// Clip time is counted from the start of the pass: with a pass begun at state tick 36, state tick
// 40 is clip tick 4. A one-shot clip stops at its length; a looping one is not wrapped here but
// restarted by Step.
int64_t Animator::ClipTick() const {
    const ClipDesc* clip = stateDesc_ ? stateDesc_->clip.get() : nullptr;
    const int64_t t = stateTicks_ - passStart_;
    if (!clip || clip->loop) return t;
    return t < clip->lengthTicks ? t : clip->lengthTicks;
}

void Animator::Step() {
    if (!desc_ || !isActiveAndEnabled()) return;
    const std::shared_ptr<const ControllerDesc> keep = desc_; // an event may swap the controller
    // The tick advances before anything is judged, so a state of 18 ticks ends on its 18th step,
    // after the events at tick 18 have fired.
    ++stateTicks_;
    const uint64_t entered = entries_;
    // Events the clip's time has crossed come first, those at the clip's end included.
    FireDueEvents();
    if (entries_ == entered) {
        // At most one transition per step. Only the trigger it uses is cleared; the others stay
        // set for later steps.
        for (auto& t : desc_->transitions) {
            if ((t.from == "any" || t.from == state_) && triggers_.count(t.trigger)) {
                triggers_.erase(t.trigger);
                Enter(t.to);
                break;
            }
        }
    }
    // Skipped if an event or transition has entered a state in this step, since the new state has
    // not run yet.
    if (entries_ == entered && stateDesc_) {
        const AnimStateDesc& s = *stateDesc_;
        const ClipDesc* clip = s.clip.get();
        // A length of 0 never ends the state, and `next` wins over `loop` when both are given.
        if (s.lengthTicks > 0 && stateTicks_ >= s.lengthTicks && !s.next.empty()) {
            Enter(s.next);
        } else if (s.lengthTicks > 0 && stateTicks_ >= s.lengthTicks && s.loop) {
            stateTicks_ = 0;
            StartPass();
        } else if (clip && clip->loop && ClipTick() >= clip->lengthTicks &&
                   nextEvent_ >= clip->events.size()) {
            // Reached only when the pass has no events left, so those held back by a switched-off
            // animator are not lost. The end tick becomes tick 0 of the new pass.
            StartPass();
        }
    }
    // A state just entered (by a transition, by Play since the last step, or by
    // an event) or a pass just begun fires its events at 0; each may enter yet
    // another state, so this is bounded.
    for (int hops = 0; hops < 8; ++hops) {
        // Ends at the first round that enters no state. After eight rounds, events still due wait
        // for the next step.
        const uint64_t before = entries_;
        FireDueEvents();
        if (entries_ == before) break;
    }
    ApplyPose();
}

void Animator::FireDueEvents() {
    if (!stateDesc_ || !stateDesc_->clip) return;
    // Holds the clip while operations run, since one of them may replace the controller and `ev`
    // points into this clip.
    const std::shared_ptr<const ClipDesc> clip = stateDesc_->clip;
    const int64_t t = ClipTick();
    const uint64_t entered = entries_;
    // Stops at the first event that is not due, which relies on the events being in tick order.
    while (nextEvent_ < clip->events.size() && clip->events[nextEvent_].tick <= t) {
        // The index moves on before the call: an operation that enters a state resets it to 0, and
        // a later increment would skip that state's first event.
        const AnimEvent& ev = clip->events[nextEvent_++];
        SceneObject& o = gameObject();
        Component* target = nullptr;
        for (auto& c : o.components())
            if (!c->destroyPending() && c->type() && c->type()->ops.count(ev.name)) {
                target = c.get();
                break;
            }
        if (!target) {
            // The event counts as fired even without a target, and is logged once per name.
            if (warned_.insert("event:" + ev.name).second)
                engine().Log("Animator on '" + o.name + "': no component has the operation '" + ev.name +
                             "' called by an event of state '" + state_ + "'");
            continue;
        }
        engine().Emit(TraceEvent("anim_event").Str("object", o.name).Str("name", ev.name));
        engine().CallOperation(*target, ev.name, ev.arg);
        // A new state has its own events; a switched-off animator fires the rest when it runs again.
        if (entries_ != entered || !isActiveAndEnabled()) return;
    }
}

// Walks down one name at a time and takes the first living child of that name, switched off or
// not. An empty path gives the animated object itself.
SceneObject* Animator::FindPath(const AnimTrack& t) const {
    SceneObject* o = &gameObject();
    for (const std::string& part : t.pathParts) {
        SceneObject* found = nullptr;
        for (SceneObject* c : o->children())
            if (!c->destroyed() && c->name == part) {
                found = c;
                break;
            }
        if (!found) return nullptr;
        o = found;
    }
    return o;
}

void Animator::Bind() {
    bindings_.clear();
    if (!stateDesc_ || !stateDesc_->clip) return;
    for (const AnimTrack& t : stateDesc_->clip->tracks) {
        SceneObject* o = FindPath(t);
        if (!o) {
            // The prefix keeps kinds of fault apart in `warned_`. The state is not in the key, so
            // a second state with the same bad path logs nothing more.
            if (warned_.insert("path:" + t.path).second)
                engine().Log("Animator on '" + gameObject().name + "': state '" + state_ + "' animates '" +
                             t.path + "', which is not a child path of the object");
            continue;
        }
        Binding b;
        // Points into the clip, which the current controller keeps alive; Unbind drops it before
        // the controller changes.
        b.track = &t;
        b.object = o->ref();
        if (t.property == AnimProperty::Color || t.property == AnimProperty::Alpha ||
            t.property == AnimProperty::Sprite) {
            if (auto* sr = o->GetComponent<SpriteRenderer>())
                b.sprite = sr->ref<SpriteRenderer>();
            else if (auto* im = o->GetComponent<UIImage>())
                b.image = im->ref<UIImage>();
            else {
                if (warned_.insert("drawable:" + t.path).second)
                    engine().Log("Animator on '" + gameObject().name + "': state '" + state_ +
                                 "' animates the " + "colour or sprite of '" +
                                 (t.path.empty() ? o->name : t.path) +
                                 "', which has no SpriteRenderer or UIImage");
                continue;
            }
        }
        bindings_.push_back(std::move(b));
    }
}

namespace {
Vec3 Mul(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
} // namespace

// The object's own value under a relative track's offset: the stored base where
// the value is still what the track wrote (exact, no rounding drift), else the
// value with the offset taken off (someone else moved it meanwhile).
Vec3 Animator::Rebase(Vec3 cur, const Binding& b, bool multiply) {
    auto one = [multiply](float c, float written, float base, float offset) {
        // Works per axis. With base 10 and offset 2 the track wrote 12: a value still at 12 gives
        // exactly 10, while one moved to 15 gives 13. The multiplied form divides, so it needs
        // offsets other than 0.
        if (c == written) return base;
        return multiply ? c / offset : c - offset;
    };
    return {one(cur.x, b.written.x, b.base.x, b.offset.x), one(cur.y, b.written.y, b.base.y, b.offset.y),
            one(cur.z, b.written.z, b.base.z, b.offset.z)};
}

void Animator::ApplyPose(bool entering) {
    if (bindings_.empty() || !stateDesc_ || !stateDesc_->clip) return;
    const ClipDesc& clip = *stateDesc_->clip;
    // Held poses change nothing on the screen, so those frames draw nothing.
    // An idle clip shows its first pose when its state is entered, and from
    // then on a new one only on the scene's shared pose frames.
    if (clip.idle && !entering && !engine().poseFrame()) return;
    const int64_t t = clip.idle ? clip.IdlePoseTick(ClipTick(), posedTick_) : clip.PoseTick(ClipTick());
    // Ticks that share a pose are written once, and a finished one-shot clip, whose tick no longer
    // moves, stops writing.
    if (t == posedTick_) return;
    posedTick_ = t;
    // The flag is true only for a slow clip's pose that lands on no key; the search needs
    // `keyTicks` sorted.
    engine().NotePose(clip.slow && !std::binary_search(clip.keyTicks.begin(), clip.keyTicks.end(), t));
    const uint64_t entered = entries_;
    // If a write leads to another state being entered, `bindings_` has been rebuilt and the rest
    // of this pose no longer applies.
    for (size_t i = 0; i < bindings_.size() && entries_ == entered; ++i) {
        Binding& b = bindings_[i];
        SceneObject* o = b.object.get();
        if (!o) continue;
        float v[4];
        // `v` receives the sampled numbers; the returned key serves sprite and active tracks,
        // which do not blend.
        const AnimKey& key = b.track->Sample(t, v);
        Transform& tr = o->transform;
        // Relative tracks lay an offset over the object's own value; when
        // something else moved the object meanwhile, that becomes the base.
        auto lay = [&b](Vec3& cur, Vec3 off, bool multiply) {
            // The first write takes the present value as base. Later, an object written at 12 with
            // offset 2 and moved to 15 by other code gets base 13, so an offset of 1 next puts it
            // at 14.
            if (!b.applied)
                b.base = cur;
            else if (!(cur == b.written))
                b.base = Rebase(cur, b, multiply);
            b.applied = true;
            cur = multiply ? Mul(b.base, off) : b.base + off;
            b.offset = off;
            b.written = cur;
        };
        switch (b.track->property) {
        case AnimProperty::Position:
            if (b.track->relative)
                lay(tr.localPosition, {v[0], v[1], 0}, false);
            else
                tr.localPosition = {v[0], v[1], tr.localPosition.z};
            break;
        case AnimProperty::Scale:
            if (b.track->relative)
                lay(tr.localScale, {v[0], v[1], 1}, true);
            else
                tr.localScale = {v[0], v[1], tr.localScale.z};
            break;
        case AnimProperty::Rotation:
            if (b.track->relative) {
                // The angle travels in x so that `lay` can serve it too; y and z stay 0.
                Vec3 r{tr.localRotation, 0, 0};
                lay(r, {v[0], 0, 0}, false);
                tr.localRotation = r.x;
            } else
                tr.localRotation = v[0];
            break;
        case AnimProperty::Color:
        case AnimProperty::Alpha: {
            Color* c = nullptr;
            if (SpriteRenderer* sr = b.sprite.get())
                c = &sr->color;
            else if (UIImage* im = b.image.get())
                c = &im->color;
            // The drawable may have gone since Bind, so it is looked up again for each pose.
            if (!c) break;
            if (b.track->property == AnimProperty::Alpha)
                c->a = v[0];
            else
                *c = {v[0], v[1], v[2], v[3]};
            break;
        }
        case AnimProperty::Sprite:
            if (SpriteRenderer* sr = b.sprite.get()) {
                if (sr->spriteName() != key.sprite) sr->SetSprite(key.sprite);
            } else if (UIImage* im = b.image.get()) {
                if (im->spriteName() != key.sprite) im->SetSprite(key.sprite);
            }
            break;
        case AnimProperty::Active: {
            const bool on = key.value[0] > 0.5f;
            // Set only on a change, so holding a value does not switch the object again.
            if (o->activeSelf() != on) o->SetActive(on);
            break;
        }
        }
    }
}

void Animator::Unbind() {
    // Relative offsets come off again; absolute values stay as last written.
    for (Binding& b : bindings_) {
        SceneObject* o = b.object.get();
        if (!o || !b.applied) continue;
        Transform& tr = o->transform;
        // Goes through Rebase, so movement by other code during the state survives and only the
        // offset is removed.
        auto takeOff = [&b](Vec3& cur, bool multiply) { cur = Rebase(cur, b, multiply); };
        switch (b.track->property) {
        case AnimProperty::Position:
            takeOff(tr.localPosition, false);
            break;
        case AnimProperty::Scale:
            takeOff(tr.localScale, true);
            break;
        case AnimProperty::Rotation: {
            Vec3 r{tr.localRotation, 0, 0};
            takeOff(r, false);
            tr.localRotation = r.x;
            break;
        }
        // `applied` is set by relative position, scale and rotation tracks alone, so other
        // properties have nothing to undo.
        default:
            break;
        }
    }
    bindings_.clear();
}

// Registered operations can also be named by clip events, as FireDueEvents looks in the same
// table; an event can thus change the state of its own animator.
void RegisterAnimTypes(Registry& r) {
    r.Add<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger)
        .Op("Play", &Animator::Play);
}

} // namespace sp
