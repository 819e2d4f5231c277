// The browser shell: the engine in a canvas.
//
// It creates the engine, registers the game, loads scene 0, and runs the fixed
// 60 Hz tick from requestAnimationFrame by the fixed-step clock the native
// shell uses too (platform/core/fixed_step_clock.h); a hidden page counts no
// game time. Touches (and the
// mouse, as finger 0) arrive in CSS pixels of the canvas and are turned into
// logical 1920 x 1080 pixels through the same letterbox fit the renderer
// draws with; the canvas backing store follows the element's size times the
// device pixel ratio, so the picture stays sharp. Sound goes to Web Audio
// through web_audio.cpp, unlocked by the first touch.
//
// The page's start package is mounted at /sortplay (scenes/ and assets/); the
// rest arrives after the first frame (scene_fetch.h).
// Query options, for tests: ?seed=N fixes the random seed; ?speed=N runs N
// ticks per display frame of 1/60 s (fast-forward, 1 to 8).
#include "app/web/off_thread.h"
#include "app/web/scene_fetch.h"
#include "app/web/web_audio.h"
#include "app/web/web_settings.h"
#include "app/web/web_shell.h"

#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/core/fixed_step_clock.h"
#include "platform/core/library.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/gl/screen_fit.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kRoot = "/sortplay";
constexpr double kMaxPixelsPerLogical = 2;
// A staged page goes up this many rows a frame (a 1024-pixel-wide page: 512 KB).
constexpr int kUploadRowsPerFrame = 128;
// What a scene load leaves to this thread goes in steps while a frame has used less than this.
constexpr double kStepBudgetMs = 6;
constexpr double kTouchCssPixelsPerMm = 150 / 25.4, kDesktopCssPixelsPerMm = 96 / 25.4;

struct Shell {
    std::unique_ptr<sp::Engine> engine;
    std::unique_ptr<sp::gl::Renderer> renderer;
    bool rendererReady = false;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    bool contextLost = false;
    sp::DrawList drawList;
    sp::InputFrame pending; // events since the last tick
    sp::FixedStepClock clock;
    bool pageHidden = false;    // the page is in a background tab or minimised
    bool awaitingPages = false; // a frame needs pictures still on their way: the game waits
    bool firstFrameShown = false;
    bool mouseDown = false;
    std::vector<sp::FingerEvent> held; // fingers now down (the mouse is finger 0), at their last place
    sp::PortraitHold portraitHold;     // the game waits in portrait
    bool redraw = true;                // the canvas needs drawing even without a new tick
    double framesDrawn = 0;            // frames that changed the canvas (tests)
    // Left alone, a scene changes its picture only on the pose frames its
    // idle motions share (Engine::kPoseTicks): the frame loop then naps until
    // the next one and runs the ticks owed in one go, and a touch or a key
    // wakes it at once. A tick off the pose clock that changes the picture
    // (a deal, a slide) keeps it awake.
    int quietTicks = 0; // ticks since the picture last changed off the pose clock, or the child did anything
    bool napping = false;
    long napTimer = 0;
    int speed = 1;                       // ticks per 1/60 s (?speed=N, tests)
    sp::DrawList tickList, lastTickList; // the picture after each tick

    // Canvas size in CSS pixels and its backing store in device pixels.
    double cssWidth = 0, cssHeight = 0, dpr = 1;
    int fbWidth = 0, fbHeight = 0;
    sp::gl::ScreenFit fit;
    float logicalPixelsPerMm = 0; // the screen's density as far as the page can tell
    bool historyEntry = false;    // the page's own history entry, held while a game runs
    int64_t backFrame = -1;       // the frame the browser's Back was handed to the game
    // Pages of the scene asked for, decoded in the worker before it loads.
    std::set<size_t> pagesDecoding;  // on their way from the worker
    std::set<size_t> pagesGivenUp;   // broken, or the worker failed: the load decodes them and says why
    std::map<int, size_t> stepsDone; // steps done ahead of each scene's load (see sceneReady)
    int pagesSent = 0;               // pages sent to the worker so far
    int64_t displayFrames = 0;       // display frames so far
    int64_t stepFrame = -1;          // the display frame of the last step ahead of a load
    double frameStartMs = 0;         // when this display frame began
    bool loadWaits = false;          // a tick of this frame asked whether a scene may load
    bool uploading = false;          // staged pages still going up a slice a frame: no nap
    bool laterPagesIn = false;       // the later pages' files came: decoded and uploaded, then drawn
};
Shell* g_shell = nullptr;

/// A point in the page's performance timeline (bench/web_firstframe.mjs reads them).
void Mark(const char* name) {
    EM_ASM(
        {
            if (self.performance && performance.mark) performance.mark(UTF8ToString($0));
        },
        name);
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "sortplay: %s\n", what.c_str());
    EM_ASM(
        {
            if (Module.onAbort) Module.onAbort(UTF8ToString($0));
        },
        what.c_str());
}

// ---- canvas size -----------------------------------------------------------

/// Follows the canvas element's size; true when it changed (the canvas is then blank).
bool FollowCanvasSize(Shell& s) {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    double dpr = emscripten_get_device_pixel_ratio();
    if (w <= 0 || h <= 0) return false;
    if (w == s.cssWidth && h == s.cssHeight && dpr == s.dpr && s.fbWidth > 0) return false;
    s.cssWidth = w;
    s.cssHeight = h;
    s.dpr = dpr > 0 ? dpr : 1;
    // Sharp at the device pixel ratio, up to two device pixels per logical
    // pixel: past that the art has no more detail to show (large 5K screens).
    const double cssPerLogical = std::min(w / sp::gl::kLogicalWidth, h / sp::gl::kLogicalHeight);
    const double scale = std::min(s.dpr, std::max(1.0, kMaxPixelsPerLogical / cssPerLogical));
    s.fbWidth = std::max(1, int(std::lround(w * scale)));
    s.fbHeight = std::max(1, int(std::lround(h * scale)));
    emscripten_set_canvas_element_size(kCanvas, s.fbWidth, s.fbHeight);
    s.fit = sp::gl::FitScreen(s.fbWidth, s.fbHeight);
    // Browsers do not tell the physical density. CSS pixels are about 1/96 inch
    // on desktops and about 1/150 inch on phones and tablets (a 6.1-inch phone
    // shows its 64.6 mm height as 390 CSS pixels).
    const bool touchScreen = EM_ASM_INT({
        return (navigator.maxTouchPoints > 0 || (self.matchMedia && matchMedia('(pointer: coarse)').matches))
                   ? 1
                   : 0;
    });
    const double cssPixelsPerMm = touchScreen ? kTouchCssPixelsPerMm : kDesktopCssPixelsPerMm;
    const double fbPerCss = s.fbWidth / s.cssWidth;
    s.logicalPixelsPerMm = s.fit.scale > 0 ? float(cssPixelsPerMm * fbPerCss / s.fit.scale) : 0;
    s.redraw = true;
    return true;
}

EM_BOOL OnAnimationFrame(double nowMs, void* user);

/// The child did something (or the page changed): frames every display frame again.
void WakeUp(Shell& s) {
    s.quietTicks = 0;
    if (!s.napping) return;
    s.napping = false;
    emscripten_clear_timeout(s.napTimer);
    emscripten_request_animation_frame_loop(OnAnimationFrame, &s);
}

void OnNapOver(void* user) {
    Shell& s = *static_cast<Shell*>(user);
    if (!s.napping) return;
    s.napping = false;
    emscripten_request_animation_frame_loop(OnAnimationFrame, &s);
}

/// A position in CSS pixels of the canvas as logical pixels.
sp::Vec2 ToLogical(const Shell& s, double cssX, double cssY) {
    double kx = s.cssWidth > 0 ? s.fbWidth / s.cssWidth : 1,
           ky = s.cssHeight > 0 ? s.fbHeight / s.cssHeight : 1;
    return s.fit.ToLogical({float(cssX * kx), float(cssY * ky)});
}

// ---- input -----------------------------------------------------------------

void PushFinger(Shell& s, sp::FingerEvent::Kind kind, int id, double cssX, double cssY) {
    WakeUp(s);
    const sp::FingerEvent e{kind, id, ToLogical(s, cssX, cssY)};
    s.pending.fingers.push_back(e);
    std::erase_if(s.held, [&](const sp::FingerEvent& h) { return h.id == id; });
    if (kind == sp::FingerEvent::Down || kind == sp::FingerEvent::Move) s.held.push_back(e);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    Shell& s = *static_cast<Shell*>(user);
    FollowCanvasSize(s);
    sp::FingerEvent::Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? sp::FingerEvent::Down
                                 : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? sp::FingerEvent::Move
                                 : type == EMSCRIPTEN_EVENT_TOUCHEND  ? sp::FingerEvent::Up
                                                                      : sp::FingerEvent::Cancel;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        // Touch identifiers may start at 0: shift them past the mouse's finger 0.
        PushFinger(s, kind, int(t.identifier) + 1, double(t.targetX), double(t.targetY));
    }
    // Handled: no emulated mouse events, no scrolling or zooming. A touchcancel
    // cannot be cancelled, and the browser complains when asked to.
    return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    Shell& s = *static_cast<Shell*>(user);
    // The canvas sits at the page origin, so client coordinates are canvas coordinates.
    double x = double(e->clientX), y = double(e->clientY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e->button != 0 || s.mouseDown) return EM_FALSE;
        FollowCanvasSize(s);
        s.mouseDown = true;
        PushFinger(s, sp::FingerEvent::Down, 0, x, y);
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (!s.mouseDown) return EM_FALSE;
        PushFinger(s, sp::FingerEvent::Move, 0, x, y);
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (e->button != 0 || !s.mouseDown) return EM_FALSE;
        s.mouseDown = false;
        PushFinger(s, sp::FingerEvent::Up, 0, x, y);
        return EM_TRUE;
    }
    return EM_FALSE;
}

/// The page lost the focus: fingers and buttons held now will not report their release.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    Shell& s = *static_cast<Shell*>(user);
    for (sp::FingerEvent e : s.held) {
        e.kind = sp::FingerEvent::Cancel;
        s.pending.fingers.push_back(e);
    }
    s.held.clear();
    s.mouseDown = false;
    return EM_FALSE;
}

/// A hidden page gets no frames; once shown again it goes on where it was.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    Shell& s = *static_cast<Shell*>(user);
    s.pageHidden = e->hidden != 0;
    s.clock.SetHidden(s.pageHidden || s.fit.portrait);
    WakeUp(s);
    return EM_FALSE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    Shell& s = *static_cast<Shell*>(user);
    if (e->repeat) return EM_FALSE;
    std::string key = e->key;
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // The names the native shell gives (SDL's, lower case) where the browser's differ.
    static const std::pair<const char*, const char*> kRenamed[] = {
        {"arrowleft", "left"}, {"arrowright", "right"}, {"arrowup", "up"}, {"arrowdown", "down"},
        {" ", "space"},        {"enter", "return"},     {"esc", "escape"},
    };
    for (auto& [web, native] : kRenamed)
        if (key == web) key = native;
    if (!key.empty()) s.pending.keys.push_back(key);
    WakeUp(s);
    return EM_FALSE; // the browser keeps its own keys (reload, full screen, ...)
}

// ---- drawing -----------------------------------------------------------------

bool InitRenderer(Shell& s) {
    std::string error;
    s.renderer = std::make_unique<sp::gl::Renderer>();
    // The shared pages and the running scene's; each scene load brings its own.
    sp::gl::Atlas atlas;
    if (!s.renderer->Init(sp::gl::LinkedLoader(), &error) ||
        !atlas.Load(std::string(kRoot) + "/assets", &error, s.engine->activeSceneIndex(),
                    !sp::web::LaterPagesHere()) ||
        !s.renderer->UseAtlas(std::move(atlas), &error)) {
        Fail("renderer: " + error);
        return false;
    }
    s.rendererReady = true;
    return true;
}

bool CreateContext(Shell& s) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE; // the page behind never shows through
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    // The canvas keeps its pixels between frames, so a frame draws only what
    // changed, straight into it (the renderer keeps no frame of its own and
    // copies nothing). Setting the canvas's size clears it: FollowCanvasSize
    // then has the next frame drawn whole. index.html asks for the same.
    attrs.preserveDrawingBuffer = EM_TRUE;
    attrs.enableExtensionsByDefault = EM_FALSE; // the renderer uses WebGL 1 alone
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    s.context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (s.context <= 0) {
        Fail("this browser cannot draw with WebGL");
        return false;
    }
    emscripten_webgl_make_context_current(s.context);
    return true;
}

EM_BOOL OnContextLost(int, const void*, void* user) {
    Shell& s = *static_cast<Shell*>(user);
    s.contextLost = true;
    s.rendererReady = false;
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void* user) {
    Shell& s = *static_cast<Shell*>(user);
    s.contextLost = false;
    // The old GL objects died with the context; start a renderer afresh.
    emscripten_webgl_make_context_current(s.context);
    InitRenderer(s);
    s.redraw = true;
    WakeUp(s);
    return EM_TRUE;
}

void Render(Shell& s) {
    if (!s.rendererReady || s.contextLost) return;
    sp::BuildDrawList(*s.engine, s.drawList);
    // Pictures on a page still on its way (the tiles, reached before their
    // page came): the canvas keeps the last frame and the game waits under the
    // loading bar until they are in, so they never show missing.
    if (s.renderer->Awaits(s.drawList, s.fit)) {
        s.awaitingPages = true;
        sp::web::HurryLaterPages();
        return;
    }
    if (s.redraw) s.renderer->ForgetLastFrame();
    s.renderer->SetTargetAge(1);
    // Only what changed is drawn; with no GL call the canvas keeps the last frame.
    if (s.renderer->DrawChanged(s.drawList, s.fbWidth, s.fbHeight)) ++s.framesDrawn;
    s.redraw = false;
    if (!s.firstFrameShown) {
        s.firstFrameShown = true;
        sp::web::StartBackgroundFetch(); // the rest of the game, now that it is on screen
        Mark("sortplay-first-frame");
        EM_ASM({
            Module.sortplayFirstFrameAt = performance.now();
            if (Module.sortplayShown) Module.sortplayShown();
        });
    }
}

// ---- the frame loop ------------------------------------------------------------

/// Brings the pages scene `index` needs in ahead of its load: each file is
/// checked whole and decoded in the worker and uploaded a slice per frame
/// (OnAnimationFrame), while the running scene goes on. True once none is
/// left to wait for; a page that failed is left to the load, which keeps the
/// running scene and says which file is broken.
bool BringPagesAhead(Shell& s, int index, bool awaited = false) {
    if (!s.rendererReady || s.contextLost) return true;
    bool ready = true;
    for (size_t i : s.renderer->PagesToBring(index, awaited)) {
        if (s.pagesGivenUp.count(i)) continue;
        ready = false;
        if (s.renderer->Staged(i) || s.pagesDecoding.count(i)) continue;
        const sp::gl::AtlasPage& page = s.renderer->atlas().pages()[i];
        s.pagesDecoding.insert(i);
        ++s.pagesSent;
        sp::web::DecodePageOffThread(page.file, page.width, page.height, [&s, i](sp::gl::PagePixels pixels) {
            s.pagesDecoding.erase(i);
            WakeUp(s);
            if (pixels.empty())
                s.pagesGivenUp.insert(i);
            else if (s.rendererReady)
                s.renderer->Stage(i, std::move(pixels));
        });
    }
    return ready;
}

// ---- the browser's Back --------------------------------------------------------

// While a game runs the page holds one history entry of its own, so the
// browser's Back (popstate) comes to the game as the key "back", which the
// home control takes; in the start scene there is none and Back leaves the
// page as usual.
void FollowHistory(Shell& s) {
    const int scene = s.engine->activeSceneIndex();
    if (scene <= 0) s.backFrame = -1;
    if (scene > 0 && !s.historyEntry && s.backFrame < 0) {
        EM_ASM({ history.pushState({sortplay : 1}, document.title); });
        s.historyEntry = true;
    } else if (scene == 0 && s.historyEntry) {
        // Home by the game's own way (the home control, the end of a game): drop the entry.
        EM_ASM({
            Module.sortplayOwnBack = true;
            history.back();
        });
        s.historyEntry = false;
    }
    // A game scene that did not take the Back (it has no home control): home all the same.
    if (scene > 0 && s.backFrame >= 0 && s.engine->frame() > s.backFrame + 6) {
        s.engine->LoadScene(0);
        s.backFrame = -1;
    }
}

/// The later pages are in (those the running scene needs resident already,
/// but for any the worker could not decode).
void LaterPagesUp(Shell& s) {
    std::string why;
    if (s.rendererReady && !s.renderer->LaterPagesArrived(s.engine->activeSceneIndex(), &why))
        std::fprintf(stderr, "sortplay: %s\n", why.c_str());
    // The game goes on from the frame it waited at.
    s.awaitingPages = false;
    s.redraw = true;
    s.clock.SetHidden(s.pageHidden || s.fit.portrait);
}

EM_BOOL OnAnimationFrame(double nowMs, void* user) {
    Shell& s = *static_cast<Shell*>(user);
    ++s.displayFrames;
    s.frameStartMs = emscripten_get_now();
    FollowCanvasSize(s);
    // In portrait the page shows the turn-the-device picture over the canvas:
    // the game waits (no ticks, no drawing, no game time) and goes on where it
    // was once turned.
    const bool wasUploading = s.uploading;
    s.uploading = s.rendererReady && !s.contextLost && !s.renderer->UploadSlice(kUploadRowsPerFrame);
    // The frame that reads the GL's word on the last page is a step of its own: a load waits a frame.
    if (wasUploading && !s.uploading) s.stepFrame = s.displayFrames;
    // The later pages the running scene needs are decoded off the main thread
    // and uploaded in slices too; then they count as arrived.
    if (s.laterPagesIn && BringPagesAhead(s, s.engine->activeSceneIndex(), true)) {
        s.laterPagesIn = false;
        LaterPagesUp(s);
    }
    s.clock.SetHidden(s.pageHidden || s.fit.portrait || s.awaitingPages);
    if (s.awaitingPages) {
        // Touches on the held frame are not the child's answer to what comes next.
        s.pending.fingers.clear();
        s.pending.keys.clear();
        sp::web::HurryLaterPages();
        sp::web::AudioAfterFrame();
        return EM_TRUE;
    }
    // The turn ends every touch: the first tick after the turn back cancels them.
    if (s.portraitHold.Hold(s.fit.portrait, s.engine->input(), s.pending)) {
        if (!s.firstFrameShown) Render(s);
        sp::web::AudioAfterFrame();
        return EM_TRUE;
    }
    const int ticks = s.clock.Frame(nowMs / 1000);
    s.loadWaits = false;
    for (int i = 0; i < ticks; ++i) {
        s.pending.logicalPixelsPerMillimetre = s.logicalPixelsPerMm;
        if (!s.pending.fingers.empty() || !s.pending.keys.empty()) s.quietTicks = 0;
        s.engine->Tick(s.pending);
        sp::web::AudioAfterTick();
        s.pending.fingers.clear();
        s.pending.keys.clear();
        // What this tick changed, and on which clock.
        sp::BuildDrawList(*s.engine, s.tickList);
        const bool poseTick = (s.engine->frame() - 1) % sp::Engine::kPoseTicks == 0;
        if (!poseTick && !sp::SamePicture(s.tickList, s.lastTickList))
            s.quietTicks = 0;
        else
            ++s.quietTicks;
        std::swap(s.tickList, s.lastTickList);
    }
    FollowHistory(s);
    // A display faster than 60 Hz gets frames without a tick: nothing new to draw then.
    if (ticks > 0 || s.redraw || !s.firstFrameShown) Render(s);
    sp::web::AudioAfterFrame();
    // Half a second with nothing but idle motion: nap until the next pose frame.
    constexpr int kQuietTicksBeforeNap = 30;
    if (s.quietTicks >= kQuietTicksBeforeNap && s.held.empty() && s.firstFrameShown && !s.redraw &&
        !s.pageHidden && s.speed == 1 && !sp::web::AudioLoading() && !s.uploading && !s.laterPagesIn &&
        s.pagesDecoding.empty() && !s.loadWaits) {
        const int64_t next = s.engine->frame(); // the number of the next tick
        const int64_t pose =
            (next + sp::Engine::kPoseTicks - 1) / sp::Engine::kPoseTicks * sp::Engine::kPoseTicks;
        // Woken a little early, the display frame that follows runs the ticks owed.
        const double ms = double(pose - next + 1) * 1000.0 / sp::Engine::kTicksPerSecond - 6;
        s.napping = true;
        s.napTimer = emscripten_set_timeout(OnNapOver, ms, &s);
        return EM_FALSE;
    }
    return EM_TRUE;
}

int SpeedFromPage() {
    int speed = EM_ASM_INT({
        var m = /[?&]speed=([0-9]+)/.exec(location.search);
        return m ? Number(m[1]) : 1;
    });
    return std::clamp(speed, 1, 8);
}

uint32_t SeedFromPage() {
    int seed = EM_ASM_INT({
        var m = /[?&]seed=([0-9]+)/.exec(location.search);
        return m ? (Number(m[1]) >>> 0) : 0;
    });
    if (seed) return uint32_t(seed);
    return uint32_t(emscripten_random() * 4294967295.0) | 1u;
}

} // namespace

namespace sp::web {
Engine* CurrentEngine() {
    return g_shell ? g_shell->engine.get() : nullptr;
}
} // namespace sp::web

/// Where the logical 1920 x 1080 safe area sits in the canvas: x, y, width,
/// height in CSS pixels; the canvas pixels per CSS pixel; where the view (the
/// safe area and the world around it) sits: x, y, width, height; and 1 in
/// portrait (for tests: Module.sortplayFit()).
extern "C" EMSCRIPTEN_KEEPALIVE const double* sortplay_fit() {
    static double out[10];
    if (!g_shell) return out;
    const Shell& s = *g_shell;
    double kx = s.fbWidth > 0 ? s.cssWidth / s.fbWidth : 1,
           ky = s.fbHeight > 0 ? s.cssHeight / s.fbHeight : 1;
    const sp::Vec2 topLeft = s.fit.ToFramebuffer({0, 0});
    const sp::Vec2 bottomRight = s.fit.ToFramebuffer({sp::gl::kLogicalWidth, sp::gl::kLogicalHeight});
    out[0] = topLeft.x * kx;
    out[1] = topLeft.y * ky;
    out[2] = (bottomRight.x - topLeft.x) * kx;
    out[3] = (bottomRight.y - topLeft.y) * ky;
    out[4] = s.cssWidth > 0 ? s.fbWidth / s.cssWidth : 1;
    out[5] = s.fit.x * kx;
    out[6] = s.fit.top * ky;
    out[7] = s.fit.width * kx;
    out[8] = s.fit.height * ky;
    out[9] = s.fit.portrait ? 1 : 0;
    return out;
}

/// The browser's Back in a game (the page's popstate listener calls it).
extern "C" EMSCRIPTEN_KEEPALIVE void sortplay_back() {
    if (!g_shell || !g_shell->historyEntry) return;
    Shell& s = *g_shell;
    s.historyEntry = false;
    s.pending.keys.push_back("back"); // the key name the home control listens for
    WakeUp(s);
    s.backFrame = s.engine->frame();
}

/// Frames that changed the canvas so far (tests: Module.sortplayFramesDrawn()).
extern "C" EMSCRIPTEN_KEEPALIVE double sortplay_frames_drawn() {
    return g_shell ? g_shell->framesDrawn : 0;
}

/// Holds the game still, or lets it run again (tests: Module.sortplayPause(true)).
extern "C" EMSCRIPTEN_KEEPALIVE void sortplay_pause(int paused) {
    if (!g_shell) return;
    g_shell->clock.SetPaused(paused != 0);
    WakeUp(*g_shell);
}

int main() {
    Mark("sortplay-main");
    static Shell shell;
    g_shell = &shell;
    Shell& s = shell;

    game::RegisterGame();
    s.engine = std::make_unique<sp::Engine>(sp::EngineConfig{kRoot, SeedFromPage()});
    s.speed = SpeedFromPage();
    s.clock.SetSpeed(s.speed);
    s.engine->onError = [](const std::string& text) {
        std::fprintf(stderr, "sortplay: error: %s\n", text.c_str());
    };
    sp::web::KeepTrace(*s.engine);
    sp::web::UseStoredSettings(*s.engine);

    // The catalogs first: the mixer decodes the clips before scene 0 can play one.
    try {
        s.engine->library().LoadIndex();
    } catch (const std::exception& e) {
        Fail(e.what());
        return 1;
    }
    Mark("sortplay-index");
    sp::web::StartAudio(*s.engine, kRoot);
    Mark("sortplay-audio");

    std::string error;
    if (!s.engine->LoadSceneNow(0, &error)) {
        Fail("the first scene could not be loaded: " + error);
        return 1;
    }
    sp::web::AudioForScene(*s.engine, 0); // its music, once the clips are in

    Mark("sortplay-scene");
    FollowCanvasSize(s);
    if (!CreateContext(s)) return 1;
    Mark("sortplay-context");
    if (!InitRenderer(s)) return 1;
    Mark("sortplay-renderer");
    // Each scene's pages become resident before its objects are made; the
    // pages only the previous scene used are released.
    // Music is decoded for the scene that plays it and dropped after.
    sp::web::SetUpSceneFetch(
        *s.engine, s.renderer->atlas(), [] { sp::web::SoundFilesArrived(); },
        [&s] {
            s.laterPagesIn = true;
            WakeUp(s);
        });
    // A scene loads once its files are here and its pages and music decoded
    // (off the main thread), so that the load itself, all at once between two
    // ticks, has little left to do. What is left for this thread before it
    // comes in steps, as many a display frame as fit in its first few
    // milliseconds (on a slow phone one a frame): the pages sent to the
    // worker, the scene's data read (a file a step), the names it uses (its
    // music) looked up, the data built (the library keeps it); then the load,
    // in a frame with no step.
    s.engine->sceneReady = [&s](int index) {
        s.loadWaits = true; // no nap between the steps
        if (!sp::web::SceneFilesReady(index)) return false;
        if (sp::web::SceneFetchFailed(index)) return true; // the load says so
        const auto spent = [&s] { return emscripten_get_now() - s.frameStartMs > kStepBudgetMs; };
        if (s.stepFrame == s.displayFrames && spent()) return false; // this frame had its steps
        const int sent = s.pagesSent;
        const bool pages = BringPagesAhead(s, index);
        if (s.pagesSent != sent) s.stepFrame = s.displayFrames;
        // The steps on this thread, each until done, once per scene (the
        // data is read a file a frame); one that throws leaves the rest to
        // the load, which says what is wrong.
        using Step = bool (*)(Shell&, int);
        static const Step kSteps[] = {
            [](Shell& s, int i) { return s.engine->library().ReadAhead(i); },
            [](Shell& s, int i) { return sp::web::MusicReadyFor(*s.engine, i) || true; },
            [](Shell& s, int i) { return s.engine->library().Scene(i) != nullptr; },
        };
        for (size_t& next = s.stepsDone[index]; next < std::size(kSteps);) {
            if (spent()) return false;
            s.stepFrame = s.displayFrames;
            try {
                if (kSteps[next](s, index)) ++next;
            } catch (const std::exception&) {
                next = std::size(kSteps);
                return true;
            }
        }
        if (s.stepFrame == s.displayFrames) return false; // the load comes in a frame of its own
        return sp::web::MusicReadyFor(*s.engine, index) && pages;
    };
    s.engine->prepareScene = [&s](int index, std::string* why) {
        if (!sp::web::SceneFetchOk(index, why)) return false;
        s.pagesGivenUp.clear();
        if (s.rendererReady && !s.renderer->UseScene(index, why)) return false;
        sp::web::AudioForScene(*s.engine, index);
        return true;
    };
    emscripten_set_webglcontextlost_callback(kCanvas, &s, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, &s, EM_FALSE, OnContextRestored);

    EM_ASM({
        addEventListener(
            'popstate', function() {
                if (Module.sortplayOwnBack) {
                    Module.sortplayOwnBack = false;
                    return;
                }
                Module['_sortplay_back']();
            });
    });
    emscripten_set_touchstart_callback(kCanvas, &s, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, &s, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, &s, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, &s, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, &s, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &s, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &s, EM_FALSE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &s, EM_FALSE, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &s, EM_FALSE, OnBlur);
    emscripten_set_visibilitychange_callback(&s, EM_FALSE, OnVisibility);

    emscripten_request_animation_frame_loop(OnAnimationFrame, &s);
    return 0; // the runtime stays alive for the frame loop
}
