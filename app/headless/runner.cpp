#include "app/headless/runner.h"

#include "game/register.h"
#include "game/sorting/drag_family.h"
#include "platform/camera/camera.h"
#include "platform/core/library.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace headless {

namespace {
std::string Vec(std::initializer_list<double> v) {
    std::string s = "[";
    bool first = true;
    for (double d : v) {
        if (!first) s += ',';
        first = false;
        s += sp::JsonNumber(std::fabs(d) < 5e-7 ? 0.0 : std::round(d * 1e4) / 1e4);
    }
    return s + "]";
}
/// The zones `o`'s draggables judge releases by, in logical pixels: a box
/// (half sizes per axis, bounds included; world units through the camera) or
/// a distance (strictly below; canvas pixels are logical pixels). Empty when
/// none of its components judges releases.
std::string DropZones(const sp::SceneObject& o, const sp::Camera* cam) {
    std::string out;
    for (auto& c : o.components()) {
        const auto* judge = dynamic_cast<const game::ReportsDropZones*>(c.get());
        if (!judge || c->destroyPending()) continue;
        for (const game::DropZone& z : judge->DropZones()) {
            float x = z.rule.toleranceX, y = z.rule.toleranceY;
            const bool box = z.rule.shape == game::DropRule::Shape::Box;
            if (box && cam) {
                const sp::Vec3 origin = cam->WorldToScreenPoint({0, 0, 0});
                x = std::fabs(cam->WorldToScreenPoint({x, 0, 0}).x - origin.x);
                y = std::fabs(cam->WorldToScreenPoint({0, y, 0}).y - origin.y);
            }
            out += out.empty() ? "" : ",";
            out += "{\"container\":" + sp::JsonString(z.container->name) +
                   ",\"by\":" + sp::JsonString(c->TypeName());
            if (z.item) out += ",\"item\":" + sp::JsonString(z.item->name);
            out += std::string(",\"rule\":\"") + (box ? "box" : "distance") +
                   "\",\"tolerance\":" + Vec({x, y}) + "}";
        }
    }
    return out.empty() ? out : ",\"drops\":[" + out + "]";
}
} // namespace

void DumpObjects(const sp::Engine& e, std::ostream& out) {
    sp::Camera* cam = e.mainCamera();
    e.ForEachObject([&](sp::SceneObject& o) {
        if (o.destroyed()) return;
        sp::Vec3 w = o.transform.position();
        std::string line = "{\"name\":" + sp::JsonString(o.name);
        line += ",\"parent\":" + (o.parent() ? sp::JsonString(o.parent()->name) : std::string("null"));
        line += ",\"tag\":" + sp::JsonString(o.tag);
        line += std::string(",\"active\":") + (o.activeInHierarchy() ? "true" : "false");
        line += ",\"world\":" + Vec({w.x, w.y, w.z});
        std::string screen = "null", bounds = "null", sprite = "null";
        if (auto* rect = o.GetComponent<sp::UIRect>()) {
            sp::Vec2 p = rect->ScreenPosition();
            sp::Rect r = rect->ScreenRect();
            screen = Vec({p.x, p.y});
            if (auto* img = o.GetComponent<sp::UIImage>()) {
                bounds = Vec({r.x0, r.y0, r.x1, r.y1});
                if (!img->spriteName().empty()) sprite = sp::JsonString(img->spriteName());
            }
        } else if (cam) {
            sp::Vec3 s = cam->WorldToScreenPoint(w);
            screen = Vec({s.x, s.y});
            if (auto* r = o.GetComponent<sp::SpriteRenderer>()) {
                if (!r->spriteName().empty()) sprite = sp::JsonString(r->spriteName());
                if (auto b = r->WorldBounds(); b && r->enabled()) {
                    sp::Vec3 a = cam->WorldToScreenPoint({b->x0, b->y1, 0});
                    sp::Vec3 c = cam->WorldToScreenPoint({b->x1, b->y0, 0});
                    bounds = Vec({a.x, a.y, c.x, c.y});
                }
            }
        }
        line += ",\"screen\":" + screen + ",\"bounds\":" + bounds + ",\"sprite\":" + sprite;
        line += ",\"components\":[";
        bool first = true;
        for (auto& c : o.components()) {
            if (c->destroyPending()) continue;
            if (!first) line += ',';
            first = false;
            line += sp::JsonString(c->TypeName());
        }
        line += "]" + DropZones(o, cam) + "}";
        out << line << '\n';
    });
}

bool OpenFromTile(sp::Engine& engine, int scene, std::string* error) {
    auto run = [&](double seconds) {
        for (int i = 0; i < int(std::lround(seconds * sp::Engine::kTicksPerSecond)); ++i)
            engine.Tick();
    };
    // A tap on the object's picture, where the camera shows it now.
    auto tap = [&](const std::string& name) {
        sp::SceneObject* o = engine.Find(name);
        sp::Camera* cam = engine.mainCamera();
        if (!o || !cam) return false;
        const sp::Vec3 s = cam->WorldToScreenPoint(o->transform.position());
        for (auto kind : {sp::FingerEvent::Down, sp::FingerEvent::Up}) {
            sp::InputFrame f;
            f.fingers.push_back({kind, 0, {s.x, s.y}});
            engine.Tick(f);
        }
        return true;
    };
    const std::string tile = "Tile" + std::to_string(scene);
    run(1.0); // the start scene's first second: the panda waves
    if (!tap("ArrowButton")) {
        if (error) *error = "the start scene has no arrow button";
        return false;
    }
    run(2.0); // the camera goes down to the tiles
    if (!tap(tile)) {
        if (error) *error = "the start scene has no " + tile;
        return false;
    }
    // The organizer loads the scene 1.7 s after the tap.
    for (int i = 0; i < 5 * sp::Engine::kTicksPerSecond && engine.activeSceneIndex() != scene; ++i)
        engine.Tick();
    if (engine.activeSceneIndex() == scene) return true;
    if (error) *error = "a tap on " + tile + " did not open scene " + std::to_string(scene);
    return false;
}

RunResult Run(const RunOptions& o) {
    RunResult result;
    game::RegisterGame();
    InputScript script;
    std::string error;
    if (!script.Parse(o.inputText, &error)) {
        result.exitCode = kExitBadArguments;
        result.message = "input script: " + error;
        return result;
    }
    sp::Engine engine({o.root, o.seed});
    if (o.trace) engine.trace().SetSink([&](const std::string& line) { *o.trace << line << '\n'; });
    // Errors the engine caught: the run goes on, but it does not count as a clean one.
    int errors = 0;
    std::string firstError;
    engine.onError = [&](const std::string& text) {
        std::fprintf(stderr, "sortplay-headless: error: %s\n", text.c_str());
        if (errors++ == 0) firstError = text;
    };
    // What ends an autoplayed game: it completes and loads scene 0 itself (a
    // timed sequence after its celebration), or the input leaves it (home,
    // Back, G or H load another scene at once).
    bool completedGame = false;
    std::string left; // how the input left the game, if it did
    int current = -1;
    std::string currentName;
    engine.onSceneLoaded = [&](int index) {
        if (current > 0 && left.empty() && !completedGame) {
            if (index == 0 && engine.sceneLoadedByTimedSequence())
                completedGame = true;
            else if (!engine.sceneLoadedByTimedSequence())
                left = "the input left scene " + std::to_string(current) + " ('" + currentName +
                       "') for scene " + std::to_string(index) + " in frame " +
                       std::to_string(engine.frame()) + ", before the game completed";
        }
        current = index;
        currentName = engine.activeSceneName();
    };
    if (!o.settingsFile.empty())
        sp::UseSettingsFile(engine.settings(), o.settingsFile, [](const std::string& line) {
            std::fprintf(stderr, "sortplay-headless: %s\n", line.c_str());
        });
    if (o.beforeFirstScene) o.beforeFirstScene(engine);
    const bool fromTile = o.fromTile && o.scene != 0;
    if (!engine.LoadSceneNow(fromTile ? 0 : o.scene, &error) ||
        (fromTile && !OpenFromTile(engine, o.scene, &error))) {
        result.exitCode = kExitSceneFailed;
        result.message = error;
        return result;
    }
    // The first tick runs frame 0 of the loaded scene: the load above (or the
    // tile's, at the end of the last tick) counts as its step 2. From a tile
    // the frames below count from the game scene's first.
    std::vector<int64_t> dumps;
    for (double t : o.dumpAt)
        dumps.push_back(int64_t(std::llround(t * sp::Engine::kTicksPerSecond)));
    Autoplay autoplay(o.autoplayTaps);
    KeyAutoplay keyAutoplay;
    const int64_t lastFrame = int64_t(std::llround(o.seconds * sp::Engine::kTicksPerSecond));
    sp::PortraitHold portraitHold;
    bool portrait = false; // `--size` is the screenshots' size; the script turns the window
    for (int64_t f = 0; f < lastFrame; ++f) {
        if (o.stop && *o.stop) break;
        if (sp::Vec2 size; script.SizeAt(f, size)) portrait = size.y > size.x;
        if (o.autoplay && o.autoplayKeys)
            keyAutoplay.Plan(engine, script, f);
        else if (o.autoplay)
            autoplay.Plan(engine, script, f);
        sp::InputFrame in = script.Frame(f);
        if (portraitHold.Hold(portrait, engine.input(), in)) continue; // the game waits, as in the shells
        engine.Tick(in);
        if (o.afterTick) o.afterTick(engine, f);
        for (int64_t d : dumps)
            if (d == f && o.dump) DumpObjects(engine, *o.dump);
        result.frames = f + 1;
        if (o.autoplay && (completedGame || !left.empty())) break;
    }
    if (o.trace) o.trace->flush();
    result.completed = completedGame;
    if (o.autoplay && !left.empty()) {
        result.exitCode = kExitLeftTheGame;
        result.message = "autoplay: " + left;
    } else if (o.autoplay && !completedGame) {
        result.exitCode = kExitNotCompleted;
        result.message = "autoplay: the game did not complete and return to scene 0 within " +
                         sp::JsonNumber(o.seconds) + " s";
    } else if (errors > 0) {
        result.exitCode = kExitErrorsLogged;
        result.message = std::to_string(errors) + (errors == 1 ? " error" : " errors") +
                         " logged while the scene ran (the first: " + firstError + ")";
    } else if (o.autoplay) {
        result.message = "autoplay: the game completed and returned to scene 0 in " +
                         std::to_string(result.frames) + " frames";
    }
    return result;
}

namespace {
/// The longest run, wait or time a command line may name: a day, as in input scripts.
constexpr double kLongestSeconds = 86400;

/// A whole number from 0 to `max`, digits only.
bool WholeNumber(const char* v, unsigned long long max, unsigned long long& out) {
    if (!v || !*v) return false;
    const char* end = v + std::strlen(v);
    auto [at, fault] = std::from_chars(v, end, out);
    return fault == std::errc() && at == end && out <= max;
}

/// Seconds from 0 to a day, as `--seconds`, `--dump-at` and `--screenshot` take them.
bool Seconds(const std::string& v, double& out) {
    if (v.empty()) return false;
    char* end = nullptr;
    out = std::strtod(v.c_str(), &end);
    return end == v.c_str() + v.size() && std::isfinite(out) && out >= 0 && out <= kLongestSeconds;
}
} // namespace

bool ParseArgs(int argc, char** argv, RunOptions& o, std::vector<std::string>& extra, std::string* error) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool takesValue = a == "--scene" || a == "--seed" || a == "--seconds" || a == "--dump-at" ||
                                a == "--size" || a == "--input" || a == "--trace" || a == "--root" ||
                                a == "--screenshot" || a == "--settings";
        if (a == "--autoplay") {
            o.autoplay = true;
            // `--autoplay taps`: by taps alone; `--autoplay keys`: by the switch scanner's keys alone.
            if (i + 1 < argc && std::strcmp(argv[i + 1], "taps") == 0) {
                o.autoplayTaps = true;
                ++i;
            } else if (i + 1 < argc && std::strcmp(argv[i + 1], "keys") == 0) {
                o.autoplayKeys = true;
                ++i;
            }
            continue;
        }
        if (a == "--from-tile") {
            o.fromTile = true;
            continue;
        }
        if (a == "--no-settings") {
            o.settingsFile.clear();
            continue;
        }
        if (!takesValue) return fail("unknown argument '" + a + "'");
        if (i + 1 >= argc) return fail(a + " takes a value");
        const std::string v = argv[++i];
        unsigned long long whole = 0;
        double t = 0;
        if (a == "--scene") {
            if (!WholeNumber(v.c_str(), std::numeric_limits<int>::max(), whole))
                return fail("--scene takes a scene index, a whole number from 0 to " +
                            std::to_string(std::numeric_limits<int>::max()) + ", got '" + v + "'");
            o.scene = int(whole);
        } else if (a == "--seed") {
            if (!WholeNumber(v.c_str(), std::numeric_limits<uint32_t>::max(), whole))
                return fail("--seed takes a whole number from 0 to 4294967295, got '" + v + "'");
            o.seed = uint32_t(whole);
        } else if (a == "--seconds") {
            if (!Seconds(v, t) || t == 0)
                return fail("--seconds takes a positive number of seconds up to 86400, got '" + v + "'");
            o.seconds = t;
        } else if (a == "--dump-at") {
            if (!Seconds(v, t))
                return fail("--dump-at takes a time from 0 to 86400 seconds, got '" + v + "'");
            o.dumpAt.push_back(t);
        } else if (a == "--size") {
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 8192 ||
                h > 8192)
                return fail("--size takes WxH in pixels, each from 1 to 8192 (like 844x390)");
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (a == "--settings") {
            if (v.empty()) return fail("--settings takes a file");
            o.settingsFile = v;
        } else if (a == "--screenshot") {
            const size_t colon = v.find(':');
            if (colon == std::string::npos || colon + 1 >= v.size() || !Seconds(v.substr(0, colon), t))
                return fail("--screenshot takes T:FILE.png (T from 0 to 86400 seconds), got '" + v + "'");
            o.screenshots.push_back(
                {int64_t(std::llround(t * sp::Engine::kTicksPerSecond)), v.substr(colon + 1)});
        } else {
            extra.push_back(a); // --input, --trace, --root: files the command opens
            extra.push_back(v);
        }
    }
    return true;
}

} // namespace headless
