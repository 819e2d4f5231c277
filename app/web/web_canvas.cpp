// The canvas: its size (sharp at the device pixel ratio), its WebGL context
// and the renderer drawing into it.
#include "app/web/scene_fetch.h"
#include "app/web/web_page.h"

#include "platform/render/gl/renderer.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace sp::web {

namespace {
constexpr double kMaxPixelsPerLogical = 2;
constexpr double kTouchCssPixelsPerMm = 150 / 25.4, kDesktopCssPixelsPerMm = 96 / 25.4;

EM_BOOL OnContextLost(int, const void*, void* user) {
    Page& p = *static_cast<Page*>(user);
    p.driver->UseRenderer(nullptr);
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void* user) {
    Page& p = *static_cast<Page*>(user);
    // The old GL objects died with the context; start a renderer afresh.
    emscripten_webgl_make_context_current(p.context);
    InitRenderer(p);
    p.driver->RedrawWhole();
    WakeUp(p);
    return EM_TRUE;
}
} // namespace

bool FollowCanvasSize(Page& p) {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    double dpr = emscripten_get_device_pixel_ratio();
    if (w <= 0 || h <= 0) return false;
    if (w == p.cssWidth && h == p.cssHeight && dpr == p.dpr && p.fbWidth > 0) return false;
    p.cssWidth = w;
    p.cssHeight = h;
    p.dpr = dpr > 0 ? dpr : 1;
    // Sharp at the device pixel ratio, up to two device pixels per logical
    // pixel: past that the art has no more detail to show (large 5K screens).
    const double cssPerLogical = std::min(w / gl::kLogicalWidth, h / gl::kLogicalHeight);
    const double scale = std::min(p.dpr, std::max(1.0, kMaxPixelsPerLogical / cssPerLogical));
    p.fbWidth = std::max(1, int(std::lround(w * scale)));
    p.fbHeight = std::max(1, int(std::lround(h * scale)));
    emscripten_set_canvas_element_size(kCanvas, p.fbWidth, p.fbHeight);
    p.fit = gl::FitScreen(p.fbWidth, p.fbHeight);
    // Browsers do not tell the physical density. CSS pixels are about 1/96 inch
    // on desktops and about 1/150 inch on phones and tablets (a 6.1-inch phone
    // shows its 64.6 mm height as 390 CSS pixels).
    const bool touchScreen = EM_ASM_INT({
        return (navigator.maxTouchPoints > 0 || (self.matchMedia && matchMedia('(pointer: coarse)').matches))
                   ? 1
                   : 0;
    });
    const double cssPixelsPerMm = touchScreen ? kTouchCssPixelsPerMm : kDesktopCssPixelsPerMm;
    const double fbPerCss = p.fbWidth / p.cssWidth;
    p.logicalPixelsPerMm = p.fit.scale > 0 ? float(cssPixelsPerMm * fbPerCss / p.fit.scale) : 0;
    if (p.driver) p.driver->RedrawWhole();
    return true;
}

Vec2 ToLogical(const Page& p, double cssX, double cssY) {
    double kx = p.cssWidth > 0 ? p.fbWidth / p.cssWidth : 1,
           ky = p.cssHeight > 0 ? p.fbHeight / p.cssHeight : 1;
    return p.fit.ToLogical({float(cssX * kx), float(cssY * ky)});
}

bool CreateContext(Page& p) {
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
    p.context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (p.context <= 0) {
        Fail("this browser cannot draw with WebGL");
        return false;
    }
    emscripten_webgl_make_context_current(p.context);
    emscripten_set_webglcontextlost_callback(kCanvas, &p, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, &p, EM_FALSE, OnContextRestored);
    return true;
}

bool InitRenderer(Page& p, bool startPagesOffThread) {
    std::string error;
    p.driver->UseRenderer(nullptr);
    p.renderer = std::make_unique<gl::Renderer>();
    // The shared pages and the running scene's; each scene load brings its own.
    gl::Atlas atlas;
    const int pages = startPagesOffThread ? gl::Atlas::kNoPages : p.engine->activeSceneIndex();
    p.startPagesUp = !startPagesOffThread;
    if (!p.renderer->Init(gl::LinkedLoader(), &error) ||
        !atlas.Load(std::string(kRoot) + "/assets", &error, pages, !LaterPagesHere()) ||
        !p.renderer->UseAtlas(std::move(atlas), &error)) {
        Fail("renderer: " + error);
        return false;
    }
    p.driver->UseRenderer(p.renderer.get());
    return true;
}

bool StartPagesUp(Page& p) {
    if (p.startPagesUp) return true;
    if (p.startFailed || !BringPagesAhead(p, 0)) return false;
    std::string error;
    if (gl::Renderer* r = p.ready(); r && !r->UseScene(0, &error)) {
        p.startFailed = true;
        Fail("renderer: " + error);
        return false;
    }
    p.pagesGivenUp.clear();
    p.startPagesUp = true;
    return true;
}

void Render(Page& p) {
    shell::FrameDriver& driver = *p.driver;
    const bool first = !driver.firstDrawn();
    // With no GL call (held back, or like the last) the canvas keeps the last frame.
    driver.Draw(p.fbWidth, p.fbHeight, 1);
    if (!first || !driver.firstDrawn()) return;
    StartBackgroundFetch(); // the rest of the game, now that it is on screen
    Mark("sortplay-first-frame");
    EM_ASM({
        Module.sortplayFirstFrameAt = performance.now();
        if (Module.sortplayShown) Module.sortplayShown();
    });
}

} // namespace sp::web

/// Where the logical 1920 x 1080 safe area sits in the canvas: x, y, width,
/// height in CSS pixels; the canvas pixels per CSS pixel; where the view (the
/// safe area and the world around it) sits: x, y, width, height; and 1 in
/// portrait (for tests: Module.sortplayFit()).
extern "C" EMSCRIPTEN_KEEPALIVE const double* sortplay_fit() {
    static double out[10];
    const sp::web::Page* page = sp::web::CurrentPage();
    if (!page) return out;
    const sp::web::Page& p = *page;
    double kx = p.fbWidth > 0 ? p.cssWidth / p.fbWidth : 1,
           ky = p.fbHeight > 0 ? p.cssHeight / p.fbHeight : 1;
    const sp::Vec2 topLeft = p.fit.ToFramebuffer({0, 0});
    const sp::Vec2 bottomRight = p.fit.ToFramebuffer({sp::gl::kLogicalWidth, sp::gl::kLogicalHeight});
    out[0] = topLeft.x * kx;
    out[1] = topLeft.y * ky;
    out[2] = (bottomRight.x - topLeft.x) * kx;
    out[3] = (bottomRight.y - topLeft.y) * ky;
    out[4] = p.cssWidth > 0 ? p.fbWidth / p.cssWidth : 1;
    out[5] = p.fit.x * kx;
    out[6] = p.fit.top * ky;
    out[7] = p.fit.width * kx;
    out[8] = p.fit.height * ky;
    out[9] = p.fit.portrait ? 1 : 0;
    return out;
}
