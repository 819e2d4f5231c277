/*
 * Holds the live scene and advances it tick by tick, taking components from Awake through
 * OnEnable, Start and Update to OnDisable and OnDestroy. Objects are owned by one flat list, while
 * roots and children are plain pointers into it. Most changes asked for by scene code are only
 * noted: starts, destructions, delayed calls and scene loads wait in queues that the tick empties
 * at fixed points, so code may ask for them in the middle of a walk. Flags on each component
 * record which callbacks have run, and they are set before the call so that nested changes do not
 * repeat it. Errors thrown by callbacks during a tick are reported and the tick goes on, whereas
 * an error while a scene is set up abandons that scene.
 */
#include "platform/core/engine.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/core/library.h"
#include "platform/gesture/gesture.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sp {

namespace {
// The engine that Current() hands out; null while none exists. The constructor and each Tick set
// it, and the destructor puts the earlier one back.
Engine* g_current = nullptr;

void RegisterEngineTypes() {
    // The registry is shared by all engines, so the types are added once, by the first engine
    // built.
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::Get();
    RegisterSpriteTypes(r);
    RegisterAudioTypes(r);
    RegisterCameraTypes(r);
    RegisterAnimTypes(r);
    RegisterUITypes(r);
}

/// "Update of ManagerPos on 'GameManager'".
std::string Describe(const char* step, const Component* c) {
    std::string s = step;
    if (c) s += " of " + c->TypeName() + " on '" + c->name() + "'";
    return s;
}

// Rethrowing is the way to reach the exception behind the pointer. The pointer must not be null.
std::string What(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is no std::exception";
    }
}
} // namespace

int64_t TicksForSeconds(float seconds) {
    if (!(seconds > 0)) return 0; // none, less, or not a number
    int64_t t = int64_t(std::llround(double(seconds) * Engine::kTicksPerSecond));
    // A positive time never rounds down to 0, because 0 means no duration at all: FollowCamera,
    // for one, snaps on it.
    return t < 1 ? 1 : t;
}
// Even a delay of 0 waits one tick, so whatever is scheduled during a frame is never due in that
// same frame.
int64_t TicksUntilDue(float seconds) {
    return std::max<int64_t>(1, TicksForSeconds(seconds));
}
int64_t CurrentTick() {
    return Engine::Current().frame();
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed),
      library_(std::make_unique<SceneLibrary>(config_.root)), gestures_(std::make_unique<GestureService>()),
      tweens_(std::make_unique<Tweens>()) {
    RegisterEngineTypes();
    // Engines may nest: the one current until now is remembered, and this one becomes current
    // before the readers are made, so that they can reach it.
    previous_ = g_current;
    g_current = this;
    for (const auto& make : Registry::Get().FrameReaders())
        if (auto reader = make()) readers_.push_back(std::move(reader));
}

Engine::~Engine() {
    // Tear down while this engine is current, so OnDestroy code can reach it.
    Engine* outer = g_current;
    g_current = this;
    // Everything live goes through OnDisable and OnDestroy, as in a scene
    // change: a sound player stops its voices before it is freed.
    const std::vector<SceneObject*> live = roots_;
    // Walks a copy, because DestroyNow blanks entries of roots_ and OnDestroy code may change the
    // list too.
    for (SceneObject* r : live)
        if (r) DestroyNow(*r);
    componentDestroyQueue_.clear();
    destroyQueue_.clear();
    // The entries hold bare coroutine handles, so frames that are still suspended must be
    // destroyed by hand.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    roots_.clear();
    objects_.clear();
    // If another engine was current when this one ended, it stays current; otherwise the one
    // remembered at construction returns.
    g_current = outer == this ? previous_ : outer;
}

Engine& Engine::Current() {
    // Needs a current engine; where there may be none, ask HasCurrent first, as Camera::main does.
    return *g_current;
}
bool Engine::HasCurrent() {
    return g_current != nullptr;
}

const SpriteCatalog& Engine::sprites() const {
    return library_->sprites();
}
GestureService& Engine::gestures() {
    // Tick updates the gestures only once somebody has asked for them here.
    gesturesCreated_ = true;
    return *gestures_;
}
Tweens& Engine::tweens() {
    return *tweens_;
}

void Engine::Log(const std::string& text) {
    Emit(TraceEvent("log").Str("text", text));
}

void Engine::ReportError(const std::string& text) {
    Log("error: " + text);
    if (onError) onError(text);
}

// Runs one piece of scene code and turns anything it throws into a reported error naming the step
// and, if given, the component. The caller can then go on with the next component; false tells it
// that this one failed.
template <class F> bool Engine::Guard(const char* step, const Component* c, F&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        ReportError(Describe(step, c) + ": " + What(std::current_exception()));
        return false;
    }
}

// ---- objects ---------------------------------------------------------------

void Engine::Attach(std::shared_ptr<SceneObject> object, SceneObject* parent) {
    SceneObject* raw = object.get();
    raw->sceneIndex_ = sceneIndex_;
    raw->owner_ = this;
    // The object's own index in objects_, which lets DestroyNow take it out without a search.
    // Whoever moves an entry must update this too.
    raw->slot_ = objects_.size();
    objects_.push_back(std::move(object));
    raw->parent_ = parent;
    if (parent)
        parent->children_.push_back(raw);
    else
        roots_.push_back(raw);
}

void Engine::Reparent(SceneObject& o, SceneObject* parent) {
    if (o.parent_ == parent) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == &o) return; // would make a cycle
    // Read before the move, since the new parent may be inactive where the old one was active, or
    // the other way round.
    bool was = o.activeInHierarchy();
    // An object stands in exactly one list, its parent's children or the roots. It leaves that one
    // and goes to the end of the other.
    auto& from = o.parent_ ? o.parent_->children_ : roots_;
    from.erase(std::remove(from.begin(), from.end(), &o), from.end());
    o.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&o);
    if (was != o.activeInHierarchy()) ActivationChanged(o, was);
}

SceneObject* Engine::CreateObject(const std::string& name, SceneObject* parent) {
    auto obj = std::make_shared<SceneObject>(name);
    SceneObject* raw = obj.get();
    Attach(std::move(obj), parent);
    return raw;
}

void Engine::ComponentAdded(Component& c) {
    // Animators and follow cameras step after the frame's code: keep them listed
    // (in creation order) instead of searching the hierarchy every tick.
    if (dynamic_cast<Animator*>(&c))
        animators_.push_back(c.ref<Component>());
    else if (dynamic_cast<FollowCamera*>(&c))
        followCameras_.push_back(c.ref<Component>());
    // Components added by code to a live object start their lifecycle at once;
    // the loader runs Awake for whole scenes itself.
    if (loading_ == 0 && c.object_->activeInHierarchy()) {
        // Marked before the call, so that an activation caused from within Awake does not run it a
        // second time.
        c.awoken_ = true;
        c.Awake();
        // Awake may have switched the component off or destroyed it, so both are asked again.
        if (c.enabled_ && !c.destroyPending_) {
            c.enabledCalled_ = true;
            c.OnEnable();
        }
        // Start waits for the next RunPendingStarts. A component that is disabled by then is
        // dropped from the queue and queued again when it is enabled.
        if (!c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    }
}

void Engine::OfferServices(const std::vector<SceneObject*>& created) {
    const Registry& registry = Registry::Get();
    // Inactive objects offer their services too; whether one can be used is decided when it is
    // looked up. A service is entered under its own type and under each type it serves as.
    for (SceneObject* o : created)
        for (auto& c : o->components_)
            if (const TypeDesc* d = registry.FindByCppType(typeid(*c)); d && d->service) {
                services_.Offer(*c, d->name);
                for (const std::type_info* as : d->servesAs)
                    services_.Offer(*c, d->name, *as);
            }
}

Component* Engine::LookUpService(const std::type_info& t) {
    ServiceTable::Entry* e = services_.Find(t);
    // No entry means that no such service was ever offered or it has been dropped: the caller gets
    // null without a report.
    if (!e) return nullptr;
    Component* c = e->ref.get();
    if (ServiceLive(c)) {
        // Clearing the mark once the service is live again gives one report for each outage, not
        // one for each lookup.
        e->reported = false;
        return c;
    }
    if (!e->reported) {
        e->reported = true;
        ReportError(e->name + " on '" + e->object + "' is switched off (" +
                    (c ? "its object is inactive" : "it was destroyed") + "); whoever needs it goes without");
    }
    return nullptr;
}

// Three passes over the whole list: every Awake comes before the first OnEnable, and Starts are
// only queued. An OnEnable can therefore count on the other active objects having been through
// Awake. Services are offered first, so an Awake may look up one whose object stands later in the
// list. Also used when a tree is switched on again, where the flags skip what has already run.
void Engine::RunAwakeAndEnable(const std::vector<SceneObject*>& created) {
    OfferServices(created);
    for (SceneObject* o : created) {
        if (!o->activeInHierarchy()) continue;
        // Walked by index because Awake may add components and so move the vector.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_ || c.destroyPending_ || o->destroyPending_) continue;
            c.awoken_ = true;
            c.Awake();
        }
    }
    for (SceneObject* o : created) {
        // Asked afresh, as an earlier callback may have switched the object off or destroyed it.
        if (!o->activeInHierarchy() || o->destroyPending_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.awoken_ || c.destroyPending_ || !c.enabled_ || c.enabledCalled_) continue;
            c.enabledCalled_ = true;
            c.OnEnable();
        }
    }
    for (SceneObject* o : created) {
        if (!o->activeInHierarchy() || o->destroyPending_) continue;
        for (auto& c : o->components_)
            if (c->awoken_ && !c->started_ && !c->startQueued_) {
                c->startQueued_ = true;
                startQueue_.push_back(c.get());
            }
    }
}

SceneObject* Engine::Instantiate(const Template& t, Transform* parent) {
    if (!t) return nullptr;
    std::vector<SceneObject*> made;
    // While this is above 0, ComponentAdded leaves the lifecycle alone, so no Awake sees a
    // half-built clone. It is a count because loads can nest, and it must come down again on an
    // exception as well.
    ++loading_;
    try {
        made = library_->Instantiate(*this, {std::const_pointer_cast<ObjectDesc>(t)},
                                     parent ? &parent->gameObject() : nullptr);
    } catch (...) {
        --loading_;
        throw;
    }
    --loading_;
    SceneObject* root = made.empty() ? nullptr : made[0];
    if (!root) return nullptr;
    root->name += "(Clone)";
    // Reported at the end of the frame, with the picture the clone was given by then.
    if (trace_.enabled()) pendingClones_.push_back(root->ref());
    try {
        RunAwakeAndEnable(made);
    } catch (...) {
        // No half-made clone stays (nor is it reported as cloned); the caller sees the error.
        std::erase_if(pendingClones_, [&](const Ref<SceneObject>& r) { return r.get() == root; });
        Destroy(root);
        throw;
    }
    return root;
}

// Marks the object and everything below it at once, so searches, updates and callbacks pass over
// them, but keeps them alive until FlushDestroyed. Code that still holds a pointer in this frame
// can go on using it. A second call does nothing.
void Engine::Destroy(SceneObject* o) {
    if (!o || o->destroyPending_) return;
    Emit(TraceEvent("destroy").Str("object", o->name));
    std::function<void(SceneObject&)> mark = [&](SceneObject& s) {
        s.destroyPending_ = true;
        for (auto& c : s.components_)
            c->destroyPending_ = true;
        for (auto* ch : s.children_)
            mark(*ch);
    };
    mark(*o);
    // Only the top object is queued, since DestroyNow takes its children along. It is queued by
    // reference because it may go earlier with a parent.
    destroyQueue_.push_back(o->ref());
}

void Engine::Destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    c->destroyPending_ = true;
    // The queue shares ownership, so the component outlives its removal from the object's list
    // until its last callback has returned.
    componentDestroyQueue_.push_back(c->shared_from_this());
}

void Engine::DontDestroyOnLoad(SceneObject* o) {
    if (!o) return;
    // A scene change looks for the persistent mark on roots only, so the object must become a root
    // first.
    if (o->parent_) o->transform.SetParent(nullptr, true);
    o->persistent_ = true;
}

SceneObject* Engine::FindWithTag(const std::string& tag) const {
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        // The first match in walking order wins; inactive objects and those about to be destroyed
        // are not found.
        if (!found && o.tag == tag && o.activeInHierarchy() && !o.destroyPending_) found = &o;
    });
    return found;
}

std::vector<SceneObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    ForEachObject([&](SceneObject& o) {
        if (o.tag == tag && o.activeInHierarchy() && !o.destroyPending_) out.push_back(&o);
    });
    return out;
}

SceneObject* Engine::Find(const std::string& name) const {
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        if (!found && o.name == name && o.activeInHierarchy() && !o.destroyPending_) found = &o;
    });
    return found;
}

Camera* Engine::mainCamera() const {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    ForEachObject([&](SceneObject& o) {
        // An enabled camera tagged "MainCamera" wins wherever it stands, so the walk settles only
        // on that one; the first enabled camera is the fallback.
        if (tagged || !o.activeInHierarchy() || o.destroyPending_) return;
        if (auto* c = o.GetComponent<Camera>(); c && c->enabled()) {
            if (!first) first = c;
            if (o.tag == "MainCamera") tagged = c;
        }
    });
    return tagged ? tagged : first;
}

BoxCollider2D* Engine::OverlapPoint(Vec2 world) const {
    BoxCollider2D* best = nullptr;
    int bestOrder = 0;
    ForEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy() || o.destroyPending_) return;
        auto* c = o.GetComponent<BoxCollider2D>();
        if (!c || !c->enabled() || !c->OverlapPoint(world)) return;
        auto* r = o.GetComponent<SpriteRenderer>();
        int order = r ? r->sortingOrder : 0;
        // The highest sorting order wins, and on a tie the object visited later: with orders 0, 2
        // and 2 the third is hit. A collider without a sprite counts as 0.
        if (!best || order >= bestOrder) {
            best = c;
            bestOrder = order;
        }
    });
    return best;
}

// ---- activation ----------------------------------------------------------------

void Engine::ActivationChanged(SceneObject& o, bool wasActive) {
    bool now = o.activeInHierarchy();
    // Switching an object under an inactive parent changes nothing in effect, so no callback runs.
    if (now == wasActive) return;
    if (now)
        EnableTree(o);
    else
        DisableTree(o);
}

void Engine::EnableTree(SceneObject& root) {
    // The tree is listed before any callback runs, because Awake and OnEnable may change the
    // hierarchy.
    std::vector<SceneObject*> tree;
    std::function<void(SceneObject&)> collect = [&](SceneObject& s) {
        // A child that is switched off itself stays off, and so does everything below it.
        if (!s.activeSelf_) return;
        tree.push_back(&s);
        for (auto* c : s.children_)
            collect(*c);
    };
    collect(root);
    RunAwakeAndEnable(tree);
}

void Engine::DisableTree(SceneObject& root) {
    std::function<void(SceneObject&)> visit = [&](SceneObject& s) {
        // The root is let through because it may be the very object just switched off. Objects
        // below that were off already had their callbacks then.
        if (!s.activeSelf_ && &s != &root) return;
        for (size_t i = 0; i < s.components_.size(); ++i) {
            Component& c = *s.components_[i];
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                c.OnDisable();
            }
            // Timed sequences end when the object goes inactive and do not resume with it.
            // Disabling only the component leaves them running, and delayed calls stay pending in
            // both cases.
            StopRoutines(c);
        }
        for (auto* c : s.children_)
            visit(*c);
    };
    visit(root);
}

void Engine::ComponentEnabledChanged(Component& c) {
    // In an inactive object or before Awake only the flag changes; RunAwakeAndEnable acts on it
    // later.
    if (!c.object_->activeInHierarchy() || !c.awoken_ || c.destroyPending_) return;
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    } else if (!c.enabled_ && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

// ---- destruction ---------------------------------------------------------------

void Engine::DestroyNow(SceneObject& o) {
    // Children first go through the same steps; then the object leaves its parent.
    std::vector<SceneObject*> order;
    // Lists parents before their children, and lists them up front so that callbacks cannot
    // disturb the walk.
    std::function<void(SceneObject&)> collect = [&](SceneObject& s) {
        order.push_back(&s);
        for (auto* c : s.children_)
            collect(*c);
    };
    collect(o);
    // OnDisable runs for the whole tree before the first OnDestroy, so no OnDestroy meets a
    // component that is still enabled.
    for (SceneObject* s : order) {
        s->destroyPending_ = true;
        for (auto& c : s->components_) {
            c->destroyPending_ = true;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                Guard("OnDisable", c.get(), [&] { c->OnDisable(); });
            }
        }
    }
    for (SceneObject* s : order)
        for (auto& c : s->components_) {
            // A component that never went through Awake gets no OnDestroy either.
            if (c->awoken_) Guard("OnDestroy", c.get(), [&] { c->OnDestroy(); });
            StopRoutines(*c);
        }
    if (o.parent_) {
        // Only the top object is unlinked; the links below it go together with the objects.
        auto& siblings = o.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &o), siblings.end());
    } else if (!roots_.empty()) {
        // A scene's roots go one after another, in order: the next one is
        // looked for where the last one was, and its place is closed up
        // afterwards (erasing each would move all the others every time).
        if (rootHint_ >= roots_.size()) rootHint_ = 0;
        // With roots A, B, C and the hint at 0, removing A blanks place 0 and sets the hint to 1,
        // where B is found at the first try. Other orders still work, as the search wraps round
        // the whole list.
        for (size_t k = 0, n = roots_.size(); k < n; ++k) {
            const size_t i = (rootHint_ + k) % n;
            if (roots_[i] != &o) continue;
            // The place is left null until CloseRootHoles, so every walk over roots_ in between
            // must skip nulls.
            roots_[i] = nullptr;
            rootHint_ = i + 1;
            ++rootHoles_;
            break;
        }
    }
    // The engine lets go of the objects (each in its place, the last one moved
    // into it); they are freed once nothing below runs on them any more.
    std::vector<std::shared_ptr<SceneObject>> gone;
    // Keeps the objects alive to the end of this function; the scan of startQueue_ below still
    // reads through pointers to their components.
    gone.reserve(order.size());
    bool queued = false;
    for (SceneObject* s : order) {
        for (auto& c : s->components_)
            queued = queued || c->startQueued_;
        const size_t i = s->slot_;
        if (i == SceneObject::kNoSlot) continue;
        gone.push_back(std::move(objects_[i]));
        // With five objects and slot 1 leaving, the one at 4 moves to 1, takes that slot number,
        // and the list shrinks to four. The last one needs no move.
        if (i + 1 != objects_.size()) {
            objects_[i] = std::move(objects_.back());
            objects_[i]->slot_ = i;
        }
        objects_.pop_back();
        s->slot_ = SceneObject::kNoSlot;
    }
    // Waiting Starts are blanked rather than erased, and RunPendingStarts passes over the blanks.
    // The scan is skipped if nothing in the tree was waiting.
    if (queued)
        for (Component*& q : startQueue_)
            if (q && q->object_->slot_ == SceneObject::kNoSlot) q = nullptr;
}

void Engine::CloseRootHoles() {
    if (rootHoles_ == 0) return;
    std::erase(roots_, nullptr);
    rootHoles_ = 0;
    // Closing the gaps shifts the places, so the old hint no longer means anything.
    rootHint_ = 0;
}

void Engine::EmitClones() {
    for (auto& ref : pendingClones_) {
        // Runs before FlushDestroyed, so a clone destroyed in the frame that made it is still
        // reported.
        SceneObject* o = ref.get();
        if (!o) continue;
        auto* r = o->GetComponent<SpriteRenderer>();
        TraceEvent ev("clone");
        ev.Str("object", o->name);
        if (o->parent())
            ev.Str("parent", o->parent()->name);
        else
            ev.Null("parent");
        if (r && !r->spriteName().empty())
            ev.Str("sprite", r->spriteName());
        else
            ev.Null("sprite");
        Emit(ev);
    }
    pendingClones_.clear();
}

void Engine::FlushDestroyed() {
    // The callbacks may destroy more components, which land in the emptied queue and are taken by
    // the next round. The list taken out stays unchanged while it is walked.
    while (!componentDestroyQueue_.empty()) {
        auto list = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& c : list) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                Guard("OnDisable", c.get(), [&] { c->OnDisable(); });
            }
            if (c->awoken_) Guard("OnDestroy", c.get(), [&] { c->OnDestroy(); });
            StopRoutines(*c);
            auto& comps = c->object_->components_;
            comps.erase(std::remove(comps.begin(), comps.end(), c), comps.end());
            // The queue holds plain pointers, so the entry must be blanked before the component is
            // freed.
            if (c->startQueued_)
                std::replace(startQueue_.begin(), startQueue_.end(), c.get(), (Component*)nullptr);
        }
    }
    // Repeats for objects that an OnDestroy asks to destroy, until none are left.
    while (!destroyQueue_.empty()) {
        auto list = std::move(destroyQueue_);
        destroyQueue_.clear();
        // One that went with an object destroyed before it is gone already.
        for (const Ref<SceneObject>& ref : list)
            if (SceneObject* o = ref.get(); o && o->slot_ != SceneObject::kNoSlot) DestroyNow(*o);
    }
    CloseRootHoles();
}

// ---- timed sequences and delayed calls -------------------------------------------

void Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine || owner.destroyPending_) return;
    owner.routinesStarted_ = true;
    // The entry takes over the coroutine handle from the Routine. The reference tells whether the
    // owner still lives; the plain pointer serves only to match it in StopRoutines.
    routines_.push_back({owner.ref<Component>(), &owner, routine.Release(), order_++});
    // Runs the sequence up to its first wait right now, before StartRoutine returns to the caller.
    ResumeRoutine(routines_.size() - 1);
}

void Engine::ResumeRoutine(size_t index) {
    // Copied out, because sequences started during the resume may move the vector.
    Routine::Handle h = routines_[index].handle;
    // Tells StopRoutines to mark this entry instead of destroying a frame that is still executing.
    routines_[index].running = true;
    // Lets LoadScene see that it was called from a timed sequence; a count, since a sequence may
    // start another.
    ++resuming_;
    h.resume();
    --resuming_;
    // Routines started meanwhile were appended and nothing is erased during a
    // resume, so `index` still names this entry (the vector may have moved).
    RoutineEntry& r = routines_[index];
    r.running = false;
    if (!h.done() && !r.cancelled) return;
    // Must be read before the destroy below, because the promise that holds the error lives in the
    // coroutine frame.
    if (h.done() && h.promise().error)
        ReportError(Describe("a timed sequence", r.owner.get()) + ": " + What(h.promise().error));
    // Cleared before the frame goes, so that destructors in it which stop the owner's sequences do
    // not destroy it twice. RunRoutines erases the empty entry later.
    r.handle = nullptr;
    h.destroy();
}

void Engine::StopRoutines(Component& owner) {
    // Spares the walk over all sequences for components that never started one.
    if (!owner.routinesStarted_) return;
    for (auto& r : routines_)
        if (r.ownerRaw == &owner && r.handle) {
            // A routine that stops itself (or switches its own object off) is
            // inside resume(): its frame may only go once resume() has returned.
            if (r.running) {
                r.cancelled = true;
                continue;
            }
            r.handle.destroy();
            r.handle = nullptr;
        }
}

void Engine::RunRoutines() {
    // The size is read anew each round, so sequences started by this loop are looked at as well;
    // their first part has run, and resumeTick decides whether they go on.
    for (size_t i = 0; i < routines_.size(); ++i) {
        const RoutineEntry& r = routines_[i];
        if (!r.handle || r.running || r.cancelled) continue;
        if (r.handle.promise().resumeTick > frame_) continue;
        Component* owner = r.owner.get();
        if (!owner || owner->destroyPending_) continue;
        ResumeRoutine(i);
    }
    // Entries are erased only here, after the loop, because indices must hold during a resume.
    std::erase_if(routines_, [](RoutineEntry& r) {
        if (r.handle && !r.owner && !r.running) {
            r.handle.destroy(); // its owner went without stopping it
            r.handle = nullptr;
        }
        return !r.handle;
    });
}

void Engine::Invoke(Component& owner, const std::string& op, float delaySeconds) {
    // Called in frame 100 with delay 0, this is due in frame 101.
    invokes_.push_back({owner.ref<Component>(), op, frame_ + TicksUntilDue(delaySeconds), order_++});
}

void Engine::CancelInvoke(Component& owner) {
    // Marked, not erased: RunInvokes may be walking the list (a delayed call that cancels).
    for (auto& e : invokes_)
        if (e.owner.get() == &owner) e.owner = nullptr;
}

void Engine::RunInvokes() {
    // Calls made while the due ones run are due from the next tick on: only
    // the entries present now are looked at.
    const size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes_[i].dueTick > frame_) continue;
        // A copy, because the operation may add delayed calls and move the vector.
        InvokeEntry e = invokes_[i];
        // Blanked before the call, which marks the entry as used up even if the operation throws;
        // the sweep below then removes it, along with the cancelled ones.
        invokes_[i].owner = nullptr;
        if (Component* c = e.owner.get(); c && !c->destroyPending_)
            Guard("a delayed call", c, [&] { CallOperation(*c, e.op); });
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.owner; });
}

// Finds the operation by name in the target's type description and runs it. False means the type
// is not described or has no such operation. Errors pass through to the caller.
bool Engine::CallOperation(Component& target, const std::string& op, const OpArg& arg) {
    const TypeDesc* d = target.type_;
    if (!d) return false;
    auto it = d->ops.find(op);
    if (it == d->ops.end()) return false;
    it->second(target, arg);
    return true;
}

// ---- scenes --------------------------------------------------------------------

void Engine::LoadScene(int index) {
    // Only noted: Tick loads the scene at the end of a frame, so the calling code finishes in the
    // old one. If several are asked for, the last one wins.
    pendingScene_ = index;
    pendingByRoutine_ = resuming_ > 0;
}

// Works in two halves. Until clearScene, any failure returns false with the running scene
// untouched. After it there is no way back, so a scene that fails during set-up is cleared away
// and scene 0 is shown in its place.
bool Engine::LoadSceneNow(int index, std::string* error) {
    std::shared_ptr<const SceneDesc> desc;
    try {
        if (!library_->indexLoaded()) library_->LoadIndex();
        desc = library_->Scene(index);
    } catch (const LoadError& e) {
        // Nothing was touched: the running scene stays.
        if (error) *error = e.what();
        ReportError(std::string("scene ") + std::to_string(index) + " could not be loaded: " + e.what());
        return false;
    }
    // What the scene needs besides its data (its art) is made ready first, so
    // that a fault there, too, leaves the running scene.
    if (prepareScene) {
        std::string why;
        if (!prepareScene(index, &why)) {
            if (error) *error = why;
            Log("scene load failed: " + why);
            return false;
        }
    }
    // Everything that is not persistent goes now, before the new scene is created.
    auto clearScene = [this] {
        // Collected first, because DestroyNow blanks places in roots_ and its callbacks may add
        // roots.
        std::vector<SceneObject*> doomed;
        for (SceneObject* r : roots_)
            if (r && !r->persistent_) doomed.push_back(r);
        for (SceneObject* r : doomed)
            DestroyNow(*r);
        // Also carries out what the OnDestroy callbacks asked to destroy, and closes the gaps in
        // roots_.
        FlushDestroyed();
    };
    clearScene();
    services_.DropGone();
    std::string failure;
    if (SetUpScene(index, *desc, &failure)) {
        if (onSceneLoaded) onSceneLoaded(index);
        return true;
    }
    // The old scene is gone and the new one is half made: it cannot go on.
    const std::string what =
        "scene " + std::to_string(index) + " ('" + desc->name + "') failed while it was set up: " + failure;
    if (error) *error = what;
    clearScene();
    // Scene 0 is the fallback itself, so trying it again here could repeat without end.
    if (index == 0) {
        ReportError(what);
        return false;
    }
    ReportError(what + "; showing the start scene again");
    // The result is still false, since the scene asked for did not appear. Tick notices from
    // scenesShown_ whether the start scene did.
    LoadSceneNow(0);
    return false;
}

bool Engine::SetUpScene(int index, const SceneDesc& desc, std::string* failure) {
    sceneIndex_ = index;
    sceneName_ = desc.name;
    background_ = desc.background;
    try {
        std::vector<SceneObject*> made;
        ++loading_;
        try {
            made = library_->Instantiate(*this, desc.roots, nullptr);
        } catch (...) {
            --loading_;
            throw;
        }
        --loading_;
        for (SceneObject* o : made)
            o->sceneIndex_ = index;
        // Written before any Awake, so that events traced by the scene's own code follow it.
        Emit(TraceEvent("scene").Int("index", index).Str("name", desc.name));
        RunAwakeAndEnable(made);
        // Unguarded, so an exception in a first Start fails the whole scene instead of only being
        // reported.
        RunPendingStarts(false);
    } catch (...) {
        *failure = What(std::current_exception());
        // The queued pointers lead to components of the half-made scene, which the caller is about
        // to free.
        startQueue_.clear();
        return false;
    }
    ++scenesShown_;
    return true;
}

void Engine::RunPendingStarts(bool guarded) {
    // A Start may create objects whose own Starts are queued in turn; they run in the next round
    // of this same call.
    while (!startQueue_.empty()) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (Component* c : queue) {
            if (!c) continue;
            c->startQueued_ = false;
            // One skipped for being inactive or disabled is not lost: it is queued again when it
            // is switched on.
            if (c->started_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
            // Set before the call, so a Start that throws is not tried again.
            c->started_ = true;
            if (guarded)
                Guard("Start", c, [&] { c->Start(); });
            else
                c->Start();
        }
    }
}

// ---- the tick --------------------------------------------------------------------

void Engine::RunPointer() {
    Camera* cam = mainCamera();
    auto send = [this](SceneObject& o, void (Component::*fn)()) {
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.isActiveAndEnabled() && !c.destroyPending_)
                Guard("a pointer callback", &c, [&] { (c.*fn)(); });
        }
    };
    // Canvas elements lie over the world: a press one of them takes is theirs.
    if (!canvasPointer_) canvasPointer_ = std::make_unique<CanvasPointer>();
    bool canvasTook = false;
    Guard("a canvas pointer event", nullptr, [&] { canvasTook = canvasPointer_->Update(input_); });
    if (input_.pointerDown() && cam && !canvasTook) {
        Vec3 w = cam->ScreenToWorldPoint({input_.pointerPosition().x, input_.pointerPosition().y, 0});
        if (BoxCollider2D* hit = OverlapPoint({w.x, w.y})) {
            // The pressed object is remembered, so drag and release go to it even after the
            // pointer has left its collider.
            pointerTarget_ = hit->ref<Component>();
            send(hit->gameObject(), &Component::OnMouseDown);
        }
    }
    // Read after the press was handled, so a press and release within one frame still give
    // OnMouseDown and then OnMouseUp. The drag callback begins in the frame after the press.
    Component* target = pointerTarget_.get();
    if (target && !target->destroyPending_ && input_.pointerHeld() && !input_.pointerDown())
        send(target->gameObject(), &Component::OnMouseDrag);
    if (input_.pointerUp()) {
        if (target && !target->destroyPending_) send(target->gameObject(), &Component::OnMouseUp);
        pointerTarget_ = nullptr;
    }
}

void Engine::RunUpdates() {
    // The list is fixed before the first Update, so components that become ready during the loop
    // get theirs in the next tick.
    std::vector<Component*> list;
    ForEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy() || o.destroyPending_) return;
        for (auto& c : o.components_)
            if (c->enabled_ && c->started_ && !c->destroyPending_) list.push_back(c.get());
    });
    // Destruction waits for the end of the frame, so every listed component
    // stays alive through the loop; one destroyed meanwhile is skipped.
    for (Component* c : list)
        if (!c->destroyPending_ && c->isActiveAndEnabled()) Guard("Update", c, [&] { c->Update(); });
}

template <class T> void Engine::StepAll(std::vector<Ref<Component>>& list) {
    bool stale = false;
    // The cast below relies on ComponentAdded putting only components of the matching type on each
    // list.
    for (size_t i = 0; i < list.size(); ++i) { // steps may add to the list
        Component* c = list[i].get();
        if (!c) {
            stale = true;
            continue;
        }
        if (!c->destroyPending_ && c->enabled_ && c->object_->activeInHierarchy())
            Guard("the frame step", c, [&] { static_cast<T*>(c)->Step(); });
    }
    if (stale) std::erase_if(list, [](const Ref<Component>& r) { return !r; });
}

void Engine::Tick(const InputFrame& in) {
    // With several engines, code run from this tick must reach this one through Current().
    g_current = this;
    slowPoses_ = otherPoses_ = false;
    input_.BeginFrame(in);
    RunPendingStarts();
    for (const auto& reader : readers_)
        Guard("an input reader", nullptr, [&] { reader->ReadFrame(*this); });
    if (gesturesCreated_) Guard("a gesture callback", nullptr, [&] { gestures_->Update(input_); });
    RunPointer();
    // A second time, so that objects created by readers, gestures or pointer callbacks have had
    // Start before this frame's updates.
    RunPendingStarts();
    RunUpdates();
    RunRoutines();
    RunInvokes();
    // Animators step after the scene code and before the cameras, so a camera follows the
    // positions its targets have in this frame.
    StepAll<Animator>(animators_);
    StepAll<FollowCamera>(followCameras_);
    Guard("a tween", nullptr, [&] { tweens_->Step(); });
    EmitClones();
    FlushDestroyed();
    // A load asked for during this frame happens now, before the next frame begins.
    // A scene whose files are still on their way waits, asked again every frame.
    if (pendingScene_ >= 0 && (!sceneReady || sceneReady(pendingScene_))) {
        int index = pendingScene_;
        pendingScene_ = -1;
        // The camera settles on the new scene's targets before its first
        // picture (also on the start scene shown in place of a broken one).
        const uint64_t shown = scenesShown_;
        loadingByRoutine_ = pendingByRoutine_;
        LoadSceneNow(index);
        loadingByRoutine_ = false;
        if (scenesShown_ != shown) StepAll<FollowCamera>(followCameras_);
    }
    // Last, so everything in one tick, including the set-up of a new scene, sees the same frame
    // number.
    ++frame_;
}

const SceneObject* Engine::draggedCanvasElement() const {
    // The canvas pointer is made by the first RunPointer; before that nothing can be dragged.
    return canvasPointer_ ? canvasPointer_->Dragged() : nullptr;
}

void Engine::LiftCanvasElement(SceneObject* element) {
    // Null ends the lift. The element is held by reference, so one that is destroyed stops being
    // on top by itself.
    liftedCanvas_ = element ? element->ref() : Ref<SceneObject>();
}

const SceneObject* Engine::canvasElementOnTop() const {
    const SceneObject* dragged = draggedCanvasElement();
    // An element being dragged comes before one that was lifted by code.
    return dragged ? dragged : liftedCanvas_.get();
}

} // namespace sp
