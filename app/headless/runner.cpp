#include "app/headless/runner.h"

#include "game/register.h"
#include "platform/camera/camera.h"
#include "platform/core/library.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
        line += "]}";
        out << line << '\n';
    });
}

RunResult Run(const RunOptions& o) {
    RunResult result;
    game::RegisterGame();
    InputScript script;
    std::string error;
    if (!script.Parse(o.inputText, &error)) {
        result.exitCode = 2;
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
    bool completedGame = false; // a game scene loaded scene 0 again
    bool inGame = false;        // a game scene has been loaded (a run may start in scene 0)
    engine.onSceneLoaded = [&](int index) {
        if (index != 0)
            inGame = true;
        else if (inGame)
            completedGame = true;
    };
    if (!o.settingsFile.empty())
        sp::UseSettingsFile(engine.settings(), o.settingsFile, [](const std::string& line) {
            std::fprintf(stderr, "sortplay-headless: %s\n", line.c_str());
        });
    if (o.beforeFirstScene) o.beforeFirstScene(engine);
    if (!engine.LoadSceneNow(o.scene, &error)) {
        result.exitCode = 3;
        result.message = error;
        return result;
    }
    // The first tick runs frame 0 of the loaded scene: the load above counts as its step 2.
    std::vector<int64_t> dumps;
    for (double t : o.dumpAt)
        dumps.push_back(int64_t(std::llround(t * sp::Engine::kTicksPerSecond)));
    Autoplay autoplay;
    const int64_t lastFrame = int64_t(std::llround(o.seconds * sp::Engine::kTicksPerSecond));
    for (int64_t f = 0; f < lastFrame; ++f) {
        if (o.stop && *o.stop) break;
        if (o.autoplay) autoplay.Plan(engine, script, f);
        engine.Tick(script.Frame(f));
        if (o.afterTick) o.afterTick(engine, f);
        for (int64_t d : dumps)
            if (d == f && o.dump) DumpObjects(engine, *o.dump);
        result.frames = f + 1;
        if (o.autoplay && completedGame) break;
    }
    if (o.trace) o.trace->flush();
    result.completed = completedGame;
    if (o.autoplay && !completedGame) {
        result.exitCode = 1;
        result.message = "autoplay: the game did not complete and return to scene 0 within " +
                         sp::JsonNumber(o.seconds) + " s";
    } else if (errors > 0) {
        result.exitCode = 4;
        result.message = std::to_string(errors) + (errors == 1 ? " error" : " errors") +
                         " logged while the scene ran (the first: " + firstError + ")";
    }
    return result;
}

bool ParseArgs(int argc, char** argv, RunOptions& o, std::vector<std::string>& extra, std::string* error) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        auto number = [&](const char* v, double& out) {
            if (!v) return false;
            char* end = nullptr;
            out = std::strtod(v, &end);
            return end && *end == 0 && std::isfinite(out);
        };
        double d = 0;
        if (a == "--scene") {
            if (!number(value("N"), d) || d < 0 || d != std::floor(d))
                return fail("--scene takes a scene index");
            o.scene = int(d);
        } else if (a == "--seed") {
            if (!number(value("S"), d) || d < 0 || d > 4294967295.0 || d != std::floor(d))
                return fail("--seed takes a whole number from 0 to 4294967295");
            o.seed = uint32_t(d);
        } else if (a == "--seconds") {
            if (!number(value("T"), d) || d <= 0) return fail("--seconds takes a positive number");
            o.seconds = d;
        } else if (a == "--dump-at") {
            if (!number(value("T"), d) || d < 0) return fail("--dump-at takes a time in seconds");
            o.dumpAt.push_back(d);
        } else if (a == "--size") {
            const char* v = value("WxH");
            int w = 0, h = 0;
            char tail = 0;
            if (!v || std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 8192 || h > 8192)
                return fail("--size takes WxH in pixels, each from 1 to 8192 (like 844x390)");
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--settings") {
            const char* v = value("FILE");
            if (!v || !*v) return fail("--settings takes a file");
            o.settingsFile = v;
        } else if (a == "--no-settings") {
            o.settingsFile.clear();
        } else if (a == "--input" || a == "--trace" || a == "--root" || a == "--screenshot") {
            const char* v = value("");
            if (!v) return fail(a + " takes a value");
            extra.push_back(a);
            extra.push_back(v);
        } else {
            return fail("unknown argument '" + a + "'");
        }
    }
    return true;
}

} // namespace headless
