#include "app/headless/monkey.h"

#include "app/headless/runner.h"
#include "game/navigation/tap_handler.h"
#include "game/register.h"
#include "game/shared/carry.h"
#include "game/sorting/drag_input.h"
#include "platform/audio/mixer.h"
#include "platform/camera/camera.h"
#include "platform/core/autoplay.h"
#include "platform/core/library.h"
#include "platform/gesture/gesture.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <optional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace headless {

namespace {
// Touches may start and end this far outside the 1920 x 1080 safe area.
constexpr float kOffScreenMargin = 240;
// The carried picture may trail its finger by its own half size and this much.
constexpr float kCarrySlackPixels = 60;

// A canvas element a drag carries: its pointer events bind a drag, and it takes presses.
bool CarriedOnTheCanvas(const sp::SceneObject& o) {
    auto* events = o.GetComponent<sp::CanvasPointerEvents>();
    auto* image = o.GetComponent<sp::UIImage>();
    return events && events->isActiveAndEnabled() && !events->onDrag.empty() &&
           o.GetComponent<sp::UIRect>() && (!image || image->raycastTarget || o.transform.childCount() > 0);
}

std::string Where(const sp::Engine& e, const std::string& item, sp::Vec2 centre, sp::Vec2 finger) {
    return "scene " + std::to_string(e.activeSceneIndex()) + " frame " + std::to_string(e.frame()) +
           ": carried " + item + " at (" + std::to_string(int(centre.x)) + ", " +
           std::to_string(int(centre.y)) + ") is not under its finger at (" + std::to_string(int(finger.x)) +
           ", " + std::to_string(int(finger.y)) + ")";
}
} // namespace

EngineCounts CountEngine(const sp::Engine& e) {
    EngineCounts c;
    size_t persistentHandlers = 0;
    e.ForEachObject([&](sp::SceneObject& o) {
        if (o.destroyed()) return;
        ++c.objects;
        const sp::SceneObject* root = &o;
        while (root->parent())
            root = root->parent();
        if (!root->persistent()) return;
        // Every enabled tap or drag handler holds one gesture (added on enable, removed on disable).
        for (auto& component : o.components())
            if ((dynamic_cast<game::TapHandler*>(component.get()) ||
                 dynamic_cast<game::GestureDrag*>(component.get())) &&
                component->isActiveAndEnabled())
                ++persistentHandlers;
    });
    if (e.gesturesExist()) c.gestures = const_cast<sp::Engine&>(e).gestures().liveGestureCount();
    c.sceneGestures = c.gestures > persistentHandlers ? c.gestures - persistentHandlers : 0;
    if (auto* mixer = dynamic_cast<const sp::Mixer*>(e.audioBackend()))
        c.voices = size_t(mixer->voiceCount());
    return c;
}

sp::InputFrame Monkey::LiftAll() {
    sp::InputFrame f;
    for (auto& g : fingers_)
        f.fingers.push_back({sp::FingerEvent::Up, g.id, g.at});
    events += int64_t(fingers_.size());
    fingers_.clear();
    return f;
}

sp::InputFrame Monkey::Next(sp::Engine& e) {
    sp::InputFrame f;
    auto point = [&](bool mayLeave) {
        const float m = mayLeave && random_.Range(0, 4) == 0 ? kOffScreenMargin : 0;
        return sp::Vec2{random_.Range(-m, 1920 + m), random_.Range(-m, 1080 + m)};
    };
    // Fingers already down move one step, and lift (or are cancelled) at the end of their path.
    for (size_t i = 0; i < fingers_.size();) {
        Finger& g = fingers_[i];
        if (g.framesLeft <= 0) {
            f.fingers.push_back({g.cancel ? sp::FingerEvent::Cancel : sp::FingerEvent::Up, g.id, g.at});
            ++events;
            fingers_.erase(fingers_.begin() + long(i));
            continue;
        }
        g.at = g.at + (g.to - g.at) * (1.0f / float(g.framesLeft));
        --g.framesLeft;
        f.fingers.push_back({sp::FingerEvent::Move, g.id, g.at});
        ++events;
        ++i;
    }
    if (!fingers_.empty() && random_.Range(0, 8) != 0) return f;
    if (loaded_) return f; // no new touch until the reloaded scene has been counted
    if (idleFrames_ > 0) {
        --idleFrames_;
        return f;
    }
    idleFrames_ = random_.Range(0, 12);
    const int kind = random_.Range(0, 100);
    if (keys && kind < 1) {
        f.keys.push_back(random_.Range(0, 2) ? "g" : "h");
        ++events;
        return f;
    }
    // Where a ready picture lies, so that many drags pick one up: a world
    // picture autoplay could take, or a canvas element whose drag moves it.
    auto readyItem = [&]() -> std::optional<sp::Vec2> {
        sp::Camera* cam = e.mainCamera();
        std::vector<sp::Vec2> at;
        e.ForEachObject([&](sp::SceneObject& o) {
            if (!o.activeInHierarchy() || o.destroyed()) return;
            if (CarriedOnTheCanvas(o)) at.push_back(sp::CanvasPosition(o));
            if (!cam) return;
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<sp::AutoplayTarget*>(c.get()); t && c->isActiveAndEnabled()) {
                    sp::Vec3 goal;
                    if (!t->AutoplayGoal(goal)) continue;
                    sp::Vec3 s = cam->WorldToScreenPoint(o.transform.position());
                    at.push_back({s.x, s.y});
                }
        });
        if (at.empty()) return std::nullopt;
        return at[size_t(random_.Range(0, int(at.size())))];
    };
    auto add = [&](sp::Vec2 from, sp::Vec2 to, int frames) {
        Finger g{nextId_++, from, to, frames, random_.Range(0, 10) == 0};
        f.fingers.push_back({sp::FingerEvent::Down, g.id, from});
        ++events;
        fingers_.push_back(g);
    };
    if (kind < 30) {
        add(point(true), point(false), 0); // a tap (or a press the system cancels)
    } else if (kind < 55) {
        auto item = readyItem();
        add(item ? *item : point(true), point(true), random_.Range(4, 40)); // an ordinary drag
    } else if (kind < 70) {
        add(point(true), point(true), random_.Range(1, 3)); // a very fast flick
    } else if (kind < 82) {
        auto item = readyItem();
        add(item ? *item : point(false), point(true), random_.Range(120, 360)); // a very slow drag
    } else {
        const int n = random_.Range(2, 4); // two or three fingers at once
        for (int i = 0; i < n; ++i) {
            auto item = readyItem();
            add(item && i == 0 ? *item : point(true), point(true), random_.Range(0, 60));
        }
    }
    return f;
}

void Monkey::Attach(sp::Engine& e) {
    e.onError = [this](const std::string& text) {
        if (firstError_.empty()) firstError_ = text;
    };
    auto previous = e.onSceneLoaded;
    e.onSceneLoaded = [this, previous, &e](int index) {
        loaded_ = true;
        loadedFrame_ = e.frame();
        cleanLoad_ = fingers_.empty();
        if (previous) previous(index);
    };
}

bool Monkey::Check(sp::Engine& e, std::string* fault) {
    if (!firstError_.empty()) {
        *fault = "scene " + std::to_string(e.activeSceneIndex()) + ": error: " + firstError_;
        return false;
    }
    // Counts two ticks after each load of a scene (the scene before it gone,
    // nothing dealt yet) match those after its first load.
    if (loaded_ && e.frame() >= loadedFrame_ + 2) {
        loaded_ = false;
        scene_ = e.activeSceneIndex();
        // Fingers still down keep gestures of their own; such a load is not compared.
        const bool clean = cleanLoad_ && fingers_.empty() && e.input().touchCount() == 0;
        EngineCounts now = CountEngine(e);
        auto [it, first] = clean ? baseline_.emplace(scene_, now) : std::pair{baseline_.end(), true};
        // Objects, voices and the scene's own gestures come back exactly. The
        // start scene's buttons outlive loads, and which of them are enabled
        // (each with its gesture) depends on where the start scene was left:
        // their gestures are not the scene's.
        if ((!first && (it->second.objects != now.objects || it->second.voices != now.voices ||
                        it->second.sceneGestures != now.sceneGestures)) ||
            now.gestures > now.objects) {
            *fault = "scene " + std::to_string(scene_) + " loaded again holds " +
                     std::to_string(now.objects) + " objects, " + std::to_string(now.sceneGestures) +
                     " gestures of its own (" + std::to_string(now.gestures) + " in all) and " +
                     std::to_string(now.voices) + " voices, its first load " +
                     std::to_string(it->second.objects) + ", " + std::to_string(it->second.sceneGestures) +
                     " (" + std::to_string(it->second.gestures) + ") and " +
                     std::to_string(it->second.voices);
            return false;
        }
    }
    // A picture carried by the only finger down stays under it.
    const auto& touches = e.input().touches();
    if (touches.size() != 1 || touches[0].phase != sp::TouchPhase::Moved) return true;
    const sp::Vec2 finger = touches[0].position;
    // On the canvas: the element the pointer drags, within its rectangle and
    // its children's (the grab area round the picture) and the slack.
    if (const sp::SceneObject* carried = e.draggedCanvasElement(); carried && CarriedOnTheCanvas(*carried)) {
        sp::Rect area = carried->GetComponent<sp::UIRect>()->ScreenRect();
        for (const sp::SceneObject* child : carried->transform.children())
            if (auto* r = child->GetComponent<sp::UIRect>(); r && child->activeInHierarchy()) {
                const sp::Rect c = r->ScreenRect();
                area = {std::min(area.x0, c.x0), std::min(area.y0, c.y0), std::max(area.x1, c.x1),
                        std::max(area.y1, c.y1)};
            }
        if (finger.x < area.x0 - kCarrySlackPixels || finger.x > area.x1 + kCarrySlackPixels ||
            finger.y < area.y0 - kCarrySlackPixels || finger.y > area.y1 + kCarrySlackPixels) {
            *fault = Where(e, carried->name, {(area.x0 + area.x1) / 2, (area.y0 + area.y1) / 2}, finger);
            return false;
        }
        ++canvasCarries;
    }
    sp::Camera* cam = e.mainCamera();
    if (!cam) return true;
    // A picture a tap holds (tap, then tap) is raised too, but no finger carries it.
    const game::Carry* carry = game::Carry::Of(e);
    const game::DragItem* tapped = carry ? carry->Held() : nullptr;
    bool ok = true;
    e.ForEachObject([&](sp::SceneObject& o) {
        if (!ok || !o.activeInHierarchy() || o.destroyed()) return;
        if (tapped && &tapped->Picture() == &o) return;
        auto* r = o.GetComponent<sp::SpriteRenderer>();
        if (!r || r->sortingOrder < 1000) return; // a carried picture is raised to the front
        bool draggable = false;
        for (auto& c : o.components())
            draggable = draggable || dynamic_cast<sp::AutoplayTarget*>(c.get()) != nullptr;
        // The finger may hold the picture anywhere on its grab area (the collider,
        // which in the size games keeps one size for all three pictures).
        auto* grab = o.GetComponent<sp::BoxCollider2D>();
        auto b = grab && grab->WorldBounds() ? grab->WorldBounds() : r->WorldBounds();
        if (!draggable || !b) return;
        sp::Vec3 a = cam->WorldToScreenPoint({b->x0, b->y0, 0}),
                 c = cam->WorldToScreenPoint({b->x1, b->y1, 0});
        const float halfW = std::fabs(c.x - a.x) / 2 + kCarrySlackPixels,
                    halfH = std::fabs(c.y - a.y) / 2 + kCarrySlackPixels;
        const float cx = (a.x + c.x) / 2, cy = (a.y + c.y) / 2;
        if (std::fabs(finger.x - cx) > halfW || std::fabs(finger.y - cy) > halfH) {
            *fault = Where(e, o.name, {cx, cy}, finger);
            ok = false;
        }
        ++worldCarries;
    });
    return ok;
}

} // namespace headless

namespace headless {

MonkeyResult RunMonkey(const MonkeyOptions& o) {
    MonkeyResult result;
    game::RegisterGame();
    sp::Mixer mixer; // outlives the engine, whose teardown stops its voices
    sp::Engine engine({o.root, o.seed});
    Monkey monkey(o.seed);
    monkey.keys = o.keys;
    bool home = false;
    engine.onSceneLoaded = [&](int index) { home = home || index == 0; };
    monkey.Attach(engine);
    auto fail = [&](const std::string& text) {
        result.fault = text;
        result.events = monkey.events;
        result.worldCarries = monkey.worldCarries;
        result.canvasCarries = monkey.canvasCarries;
        return result;
    };
    std::string error;
    // With sound, a real mixer plays every voice the game starts (no device: it
    // renders a tick's worth of samples after each tick) and its voices are counted.
    std::vector<float> samples;
    auto tick = [&](const sp::InputFrame& in) {
        engine.Tick(in);
        if (o.sound) {
            mixer.Render(mixer.sampleRate() / sp::Engine::kTicksPerSecond, samples);
            samples.clear();
        }
    };
    // The game starts in scene 0, whose objects that outlive a load (the camera
    // target) are part of every later scene's baseline.
    if (!engine.LoadSceneNow(0, &error)) return fail("scene 0: " + error);
    if (o.sound) {
        std::vector<std::string> errors;
        if (mixer.LoadCatalog(engine.library().sounds(), {o.root + "/assets"}, &errors) > 0)
            return fail("sounds: " + errors.front());
        engine.SetAudioBackend(&mixer);
        engine.prepareScene = [&](int index, std::string*) {
            std::vector<std::string> decodeErrors;
            mixer.KeepDecoded(engine.library().NamedStrings(index), &decodeErrors);
#if defined(__GLIBC__)
            // As the native shell does: the tunes just dropped go back to the
            // system, so the soak's resident size is what is still held.
            malloc_trim(0);
#endif
            return true;
        };
    }
    for (int i = 0; i < 60; ++i)
        tick({});
    for (int round = 0; round < o.rounds; ++round) {
        for (int scene : o.scenes) {
            if (!engine.LoadSceneNow(scene, &error))
                return fail("scene " + std::to_string(scene) + ": " + error);
            const int64_t until = monkey.events + o.eventsPerScene;
            while (monkey.events < until) {
                tick(monkey.Next(engine));
                ++result.frames;
                if (!monkey.Check(engine, &result.fault)) return fail(result.fault);
            }
            tick(monkey.LiftAll());
            tick({});
            result.frames += 2;
            if (!monkey.Check(engine, &result.fault)) return fail(result.fault);
            if (scene == 0 || !o.autoplayAfter) continue;
            // Whatever the monkey left, autoplay still finishes the scene (from a fresh
            // load where the monkey went home or pressed a key).
            if (engine.activeSceneIndex() != scene && !engine.LoadSceneNow(scene, &error))
                return fail("scene " + std::to_string(scene) + ": " + error);
            Autoplay autoplay;
            InputScript script;
            home = false;
            for (int64_t f = 0; !home; ++f) {
                if (f > int64_t(o.autoplaySeconds * sp::Engine::kTicksPerSecond))
                    return fail("scene " + std::to_string(scene) +
                                ": autoplay did not finish it after the monkey");
                autoplay.Plan(engine, script, f);
                tick(script.Frame(f));
                ++result.frames;
                if (!monkey.Check(engine, &result.fault)) return fail(result.fault);
            }
            ++result.finished;
            if (o.afterScene) o.afterScene(engine, scene);
        }
        if (o.afterRound && !o.afterRound(engine, round, monkey.events)) break;
    }
    result.events = monkey.events;
    result.worldCarries = monkey.worldCarries;
    result.canvasCarries = monkey.canvasCarries;
    result.ok = true;
    return result;
}

} // namespace headless
