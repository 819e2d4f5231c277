// Hooks for tests and debugging, called from the page (post.js wraps them as
// Module.sortplayDump() and friends). They only read the running engine.
#include "app/headless/runner.h"
#include "app/web/web_shell.h"

#include "platform/camera/camera.h"
#include "platform/core/autoplay.h"
#include "platform/core/engine.h"
#include "platform/core/trace.h"

#include <emscripten/emscripten.h>

#include <deque>
#include <sstream>
#include <string>

namespace {

std::string g_text; // the last answer, valid until the next call

// The most recent trace lines, numbered from the start of the page.
constexpr size_t kTraceKept = 20000;
std::deque<std::string> g_trace;
int64_t g_traceFirst = 0; // number of the oldest kept line

const char* Answer(std::string s) {
    g_text = std::move(s);
    return g_text.c_str();
}

} // namespace

namespace sp::web {

void KeepTrace(Engine& engine) {
    engine.trace().AddListener([](int64_t, const TraceEvent&, const std::string& line) {
        g_trace.push_back(line);
        if (g_trace.size() > kTraceKept) {
            g_trace.pop_front();
            ++g_traceFirst;
        }
    });
}

} // namespace sp::web

extern "C" {

/// The object dump (the headless runner's --dump-at lines) as one JSON array.
EMSCRIPTEN_KEEPALIVE const char* sortplay_dump() {
    sp::Engine* e = sp::web::CurrentEngine();
    if (!e) return Answer("[]");
    std::ostringstream lines;
    headless::DumpObjects(*e, lines);
    std::string out = "[", line;
    std::istringstream in(lines.str());
    bool first = true;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (!first) out += ',';
        first = false;
        out += line;
    }
    return Answer(out + "]");
}

EMSCRIPTEN_KEEPALIVE int sortplay_scene_index() {
    sp::Engine* e = sp::web::CurrentEngine();
    return e ? e->activeSceneIndex() : -1;
}

/// Asks for scene `index` as a tile would (the load waits for its files).
EMSCRIPTEN_KEEPALIVE void sortplay_load_scene(int index) {
    if (sp::Engine* e = sp::web::CurrentEngine()) e->LoadScene(index);
}

/// Ticks run so far.
EMSCRIPTEN_KEEPALIVE double sortplay_frame() {
    sp::Engine* e = sp::web::CurrentEngine();
    return e ? double(e->frame()) : -1;
}

/// Trace lines from number `from` on, one per line; lines older than the kept window are skipped.
EMSCRIPTEN_KEEPALIVE const char* sortplay_trace(double from) {
    std::string out;
    int64_t n = from < 0 ? 0 : int64_t(from);
    if (n < g_traceFirst) n = g_traceFirst;
    for (int64_t i = n - g_traceFirst; i < int64_t(g_trace.size()); ++i) {
        out += g_trace[size_t(i)];
        out += '\n';
    }
    return Answer(out);
}

/// Number of trace lines so far (the next line's number).
EMSCRIPTEN_KEEPALIVE double sortplay_trace_count() {
    return double(g_traceFirst + int64_t(g_trace.size()));
}

/// Items ready to be dragged and where each belongs, as the autoplayer sees
/// them: [{"name", "screen":[x,y], "goal":[x,y]}] in logical pixels.
EMSCRIPTEN_KEEPALIVE const char* sortplay_goals() {
    sp::Engine* e = sp::web::CurrentEngine();
    sp::Camera* cam = e ? e->mainCamera() : nullptr;
    if (!cam) return Answer("[]");
    std::string out = "[";
    bool first = true;
    auto add = [&](const std::string& name, sp::Vec2 from, sp::Vec2 to) {
        if (!first) out += ',';
        first = false;
        out += "{\"name\":" + sp::JsonString(name) + ",\"screen\":[" + sp::JsonNumber(from.x) + "," +
               sp::JsonNumber(from.y) + "],\"goal\":[" + sp::JsonNumber(to.x) + "," + sp::JsonNumber(to.y) +
               "]}";
    };
    e->ForEachObject([&](sp::SceneObject& o) {
        if (!o.activeInHierarchy() || o.destroyed()) return;
        for (auto& c : o.components()) {
            if (!c->isActiveAndEnabled()) continue;
            sp::Vec3 goal;
            sp::Vec2 from, to;
            std::string piece;
            if (auto* t = dynamic_cast<sp::AutoplayTarget*>(c.get()); t && t->AutoplayGoal(goal)) {
                sp::Vec3 a = cam->WorldToScreenPoint(o.transform.position()),
                         b = cam->WorldToScreenPoint(goal);
                add(o.name, {a.x, a.y}, {b.x, b.y});
                break;
            }
            // Canvas games name their piece and its drag in logical pixels.
            if (auto* t = dynamic_cast<sp::AutoplayCanvasTarget*>(c.get());
                t && t->AutoplayCanvasDrag(from, to, piece)) {
                add(piece, from, to);
                break;
            }
        }
    });
    return Answer(out + "]");
}

} // extern "C"
