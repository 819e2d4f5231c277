// The page's events as the game's input. Touches (and the mouse, as finger
// 0) arrive in CSS pixels of the canvas and are turned into logical 1920 x
// 1080 pixels through the same letterbox fit the renderer draws with. Keys
// get the names the native shell gives. While a game runs the page holds one
// history entry of its own, so the browser's Back (popstate) is reported to
// the game (game::SystemBack); in the start scene there is none and Back
// leaves the page as usual.
#include "app/web/web_keys.h"
#include "app/web/web_page.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace sp::web {

namespace {

void PushFinger(Page& p, FingerEvent::Kind kind, int id, double cssX, double cssY) {
    WakeUp(p);
    const FingerEvent e{kind, id, ToLogical(p, cssX, cssY)};
    p.driver->pending().fingers.push_back(e);
    std::erase_if(p.held, [&](const FingerEvent& h) { return h.id == id; });
    if (kind == FingerEvent::Down || kind == FingerEvent::Move) p.held.push_back(e);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    Page& p = *static_cast<Page*>(user);
    FollowCanvasSize(p);
    FingerEvent::Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? FingerEvent::Down
                             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? FingerEvent::Move
                             : type == EMSCRIPTEN_EVENT_TOUCHEND  ? FingerEvent::Up
                                                                  : FingerEvent::Cancel;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        // Touch identifiers may start at 0: shift them past the mouse's finger 0.
        PushFinger(p, kind, int(t.identifier) + 1, double(t.targetX), double(t.targetY));
    }
    // Handled: no emulated mouse events, no scrolling or zooming. A touchcancel
    // cannot be cancelled, and the browser complains when asked to.
    return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    Page& p = *static_cast<Page*>(user);
    // The canvas sits at the page origin, so client coordinates are canvas coordinates.
    double x = double(e->clientX), y = double(e->clientY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e->button != 0 || p.mouseDown) return EM_FALSE;
        FollowCanvasSize(p);
        p.mouseDown = true;
        PushFinger(p, FingerEvent::Down, 0, x, y);
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (!p.mouseDown) return EM_FALSE;
        PushFinger(p, FingerEvent::Move, 0, x, y);
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (e->button != 0 || !p.mouseDown) return EM_FALSE;
        p.mouseDown = false;
        PushFinger(p, FingerEvent::Up, 0, x, y);
        return EM_TRUE;
    }
    return EM_FALSE;
}

/// The page lost the focus: fingers and buttons held now will not report their release.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    Page& p = *static_cast<Page*>(user);
    for (FingerEvent e : p.held) {
        e.kind = FingerEvent::Cancel;
        p.driver->pending().fingers.push_back(e);
    }
    p.held.clear();
    p.mouseDown = false;
    return EM_FALSE;
}

/// A hidden page gets no frames; once shown again it goes on where it was.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    Page& p = *static_cast<Page*>(user);
    p.pageHidden = e->hidden != 0;
    p.driver->clock().SetHidden(p.pageHidden || p.fit.portrait);
    WakeUp(p);
    return EM_FALSE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    Page& p = *static_cast<Page*>(user);
    const std::string key = ::web::GameKeyName(e->key);
    if (e->repeat) return ::web::PageKeepsKey(key) ? EM_TRUE : EM_FALSE;
    if (!key.empty()) p.driver->pending().keys.push_back(key);
    WakeUp(p);
    return ::web::PageKeepsKey(key) ? EM_TRUE : EM_FALSE; // web_keys.h: which keys stay the browser's
}

} // namespace

void ListenForInput(Page& p) {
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
    emscripten_set_touchstart_callback(kCanvas, &p, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, &p, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, &p, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, &p, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, &p, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnBlur);
    emscripten_set_visibilitychange_callback(&p, EM_FALSE, OnVisibility);
}

} // namespace sp::web

/// The browser's Back in a game (the page's popstate listener calls it).
extern "C" EMSCRIPTEN_KEEPALIVE void sortplay_back() {
    sp::web::Page* page = sp::web::CurrentPage();
    if (!page || !page->historyEntry) return;
    page->historyEntry = false;
    page->back.Report(*page->engine, page->driver->pending());
    sp::web::WakeUp(*page);
}
