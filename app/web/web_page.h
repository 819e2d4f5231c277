// What the parts of the browser shell's page share: the canvas and its
// context, the input in flight, the frame driver and the pages on their way.
// web_canvas.cpp follows the canvas and draws into it, web_input.cpp turns
// the page's events into fingers and keys, web_frame.cpp runs the frames.
#pragma once

#include "app/frame/frame_driver.h"
#include "game/navigation/system_back.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/gl/screen_fit.h"

#include <emscripten/html5.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sp::web {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kRoot = "/sortplay";

struct Page {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<shell::FrameDriver>
        driver; // draws with `renderer` while it can (not with a lost context)
    std::unique_ptr<gl::Renderer> renderer;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    bool pageHidden = false;    // the page is in a background tab or minimised
    bool awaitingPages = false; // a frame needs pictures still on their way: the game waits
    bool mouseDown = false;
    std::vector<FingerEvent> held; // fingers now down (the mouse is finger 0), at their last place
    // Left alone, a scene changes its picture only on the pose frames its
    // idle motions share (Engine::kPoseTicks): the frame loop then naps until
    // the next one and runs the ticks owed in one go, and a touch or a key
    // wakes it at once. A tick off the pose clock that changes the picture
    // (a deal, a slide) keeps it awake.
    bool napping = false;
    long napTimer = 0;
    int speed = 1; // ticks per 1/60 s (?speed=N, tests)

    // Canvas size in CSS pixels and its backing store in device pixels.
    double cssWidth = 0, cssHeight = 0, dpr = 1;
    int fbWidth = 0, fbHeight = 0;
    gl::ScreenFit fit;
    float logicalPixelsPerMm = 0; // the screen's density as far as the page can tell
    bool historyEntry = false;    // the page's own history entry, held while a game runs
    game::SystemBack back;        // the browser's Back, handed to the game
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
    // The start scene's pages, decoded in the worker while main() reads the
    // catalogs and the scene: no frame runs until they are resident.
    bool startPagesUp = false;
    bool startFailed = false; // one of them could not be read: the page says why, no frame runs

    /// The renderer while it can draw, else null.
    gl::Renderer* ready() const { return driver ? driver->renderer() : nullptr; }
};

/// The page (null before main).
extern Page* g_page;
inline Page* CurrentPage() {
    return g_page;
}
/// A point in the page's performance timeline (bench/web_firstframe.mjs reads them).
void Mark(const char* name);
/// Logs `what` and hands it to the page (Module.onAbort).
void Fail(const std::string& what);

// web_canvas.cpp
/// Follows the canvas element's size; true when it changed (the canvas is then blank).
bool FollowCanvasSize(Page& p);
/// A position in CSS pixels of the canvas as logical pixels.
Vec2 ToLogical(const Page& p, double cssX, double cssY);
bool CreateContext(Page& p);
/// A renderer with the shared pages and the running scene's; each scene load
/// brings its own. With `startPagesOffThread` it reads the atlas table alone:
/// the start scene's pages then come through StartPagesUp.
bool InitRenderer(Page& p, bool startPagesOffThread = false);
/// Sends the start scene's pages to the decoder worker (each goes up as it
/// comes back); true once all are resident. A page the worker could not give
/// is decoded here, and a broken one stops the page with its name (startFailed).
bool StartPagesUp(Page& p);
/// Draws the frame when one is due; the first one starts fetching the rest of the game.
void Render(Page& p);

// web_input.cpp
/// Listens to the canvas and the page: touches, the mouse, keys, focus, visibility, Back.
void ListenForInput(Page& p);

// web_frame.cpp
/// Brings the pages scene `index` needs in ahead of its load (with
/// `awaited`, its later pages once their files came): each file is checked
/// whole and decoded in the worker, then uploaded a slice per frame while the
/// running scene goes on (before the first frame, whole as it comes). True
/// once none is left to wait for; a page that failed is left to the load,
/// which keeps the running scene and says which file is broken.
bool BringPagesAhead(Page& p, int index, bool awaited = false);
/// The child did something (or the page changed): frames every display frame again.
void WakeUp(Page& p);
/// The page's hooks into the frames (sound after each tick, frames held back
/// while their pictures are on their way); scenes load once their files are
/// here and their pages and music decoded.
void KeepScenesComing(Page& p);
/// Runs the frame loop from requestAnimationFrame.
void StartFrames(Page& p);

} // namespace sp::web
