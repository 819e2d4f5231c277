// The page's frame loop: the frame driver from requestAnimationFrame, naps
// while only idle motion plays, the pages a scene needs brought in ahead of
// its load, and the page's history entry while a game runs.
#include "app/web/off_thread.h"
#include "app/web/scene_fetch.h"
#include "app/web/web_audio.h"
#include "app/web/web_page.h"

#include "platform/core/library.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdio>
#include <exception>
#include <utility>

namespace sp::web {

namespace {
// A staged page goes up this many rows a frame (a 1024-pixel-wide page: 512 KB).
constexpr int kUploadRowsPerFrame = 128;
// Half a second with nothing but idle motion: nap until the next pose frame.
constexpr int kQuietTicksBeforeNap = 30;
// What a scene load leaves to this thread goes in steps while a frame has used less than this.
constexpr double kStepBudgetMs = 6;

EM_BOOL OnAnimationFrame(double nowMs, void* user);
void BringPage(Page& p, size_t i, bool atOnce);

/// What the page adds to the frames: sound after each tick, frames held back
/// while their pictures are on their way, and each scene's files and music.
class PageHooks final : public shell::FrameHooks {
  public:
    Page* page = nullptr;
    bool AfterTick() override {
        AudioAfterTick();
        return true;
    }
    // Pictures on a page still on its way (the tiles, reached before their
    // page came): the canvas keeps the last frame and the game waits under the
    // loading bar until they are in, so they never show missing.
    bool HoldBack(const DrawList& list) override {
        gl::Renderer& r = *page->renderer;
        if (r.Awaits(list, page->fit)) {
            page->awaitingPages = true;
            HurryLaterPages();
            return true;
        }
        // Pictures on a page this scene did not make resident (a persistent
        // object's, of the scene before): the last frame stays up while the
        // worker decodes it, rather than a frame decoding it here. One it
        // could not give is decoded on demand, which says what is wrong.
        bool missing = false;
        for (size_t i : r.PagesMissing(list, page->fit))
            if (!page->pagesGivenUp.count(i)) missing = true, BringPage(*page, i, true);
        return missing;
    }
    bool BeforeScene(int index, std::string* why) override {
        if (!SceneFetchOk(index, why)) return false;
        page->pagesGivenUp.clear();
        return true;
    }
    void AfterScene(int index) override { AudioForScene(*page->engine, index); }
} g_hooks;

void OnNapOver(void* user) {
    Page& p = *static_cast<Page*>(user);
    if (!p.napping) return;
    p.napping = false;
    emscripten_request_animation_frame_loop(OnAnimationFrame, &p);
}

/// Sends page `i` to the worker unless it is on its way or staged already.
/// With `atOnce` (nothing on screen moves meanwhile: before the first frame,
/// or a frame held for it) it goes up whole as it comes back.
void BringPage(Page& p, size_t i, bool atOnce) {
    gl::Renderer* renderer = p.ready();
    if (!renderer || renderer->Staged(i) || p.pagesDecoding.count(i)) return;
    const gl::AtlasPage& page = renderer->atlas().pages()[i];
    p.pagesDecoding.insert(i);
    ++p.pagesSent;
    DecodePageOffThread(page.file, page.width, page.height, [&p, i, atOnce](gl::PagePixels pixels) {
        p.pagesDecoding.erase(i);
        WakeUp(p);
        if (pixels.empty()) {
            p.pagesGivenUp.insert(i);
        } else if (gl::Renderer* r = p.ready()) {
            r->Stage(i, std::move(pixels));
            if (atOnce)
                while (!r->UploadSlice(1 << 20)) {
                }
        }
    });
}

/// The page's own history entry while a game runs; Back not yet taken keeps it away.
void FollowHistory(Page& p) {
    const int scene = p.engine->activeSceneIndex();
    if (scene > 0 && !p.historyEntry && !p.back.pending()) {
        EM_ASM({ history.pushState({sortplay : 1}, document.title); });
        p.historyEntry = true;
    } else if (scene == 0 && p.historyEntry) {
        // Home by the game's own way (the home control, the end of a game): drop the entry.
        EM_ASM({
            Module.sortplayOwnBack = true;
            history.back();
        });
        p.historyEntry = false;
    }
    p.back.AfterFrame(*p.engine);
}

/// The later pages are in (those the running scene needs resident already,
/// but for any the worker could not decode).
void LaterPagesUp(Page& p) {
    std::string why;
    if (gl::Renderer* r = p.ready(); r && !r->LaterPagesArrived(p.engine->activeSceneIndex(), &why))
        std::fprintf(stderr, "sortplay: %s\n", why.c_str());
    // The game goes on from the frame it waited at.
    p.awaitingPages = false;
    p.driver->RedrawWhole();
    p.driver->clock().SetHidden(p.pageHidden || p.fit.portrait);
}

/// Naps until the next pose frame when only idle motion has played for a while.
bool Nap(Page& p) {
    shell::FrameDriver& d = *p.driver;
    if (d.quietTicks() < kQuietTicksBeforeNap || !p.held.empty() || !d.firstDrawn() || d.redrawDue() ||
        p.pageHidden || p.speed != 1 || AudioLoading() || p.uploading || p.laterPagesIn ||
        !p.pagesDecoding.empty() || p.loadWaits)
        return false;
    const int64_t next = p.engine->frame(); // the number of the next tick
    const int64_t pose = (next + Engine::kPoseTicks - 1) / Engine::kPoseTicks * Engine::kPoseTicks;
    // Woken a little early, the display frame that follows runs the ticks owed.
    const double ms = double(pose - next + 1) * 1000.0 / Engine::kTicksPerSecond - 6;
    p.napping = true;
    p.napTimer = emscripten_set_timeout(OnNapOver, ms, &p);
    return true;
}

EM_BOOL OnAnimationFrame(double nowMs, void* user) {
    Page& p = *static_cast<Page*>(user);
    shell::FrameDriver& d = *p.driver;
    ++p.displayFrames;
    p.frameStartMs = emscripten_get_now();
    FollowCanvasSize(p);
    if (!StartPagesUp(p)) {
        // Touches on the loading screen are not meant for the game.
        d.pending().fingers.clear();
        d.pending().keys.clear();
        return p.startFailed ? EM_FALSE : EM_TRUE;
    }
    const bool wasUploading = p.uploading;
    p.uploading = p.ready() && !p.ready()->UploadSlice(kUploadRowsPerFrame);
    // The frame that reads the GL's word on the last page is a step of its own: a load waits a frame.
    if (wasUploading && !p.uploading) p.stepFrame = p.displayFrames;
    // The later pages the running scene needs are decoded off the main thread
    // and uploaded in slices too; then they count as arrived.
    if (p.laterPagesIn && BringPagesAhead(p, p.engine->activeSceneIndex(), true)) {
        p.laterPagesIn = false;
        LaterPagesUp(p);
    }
    d.clock().SetHidden(p.pageHidden || p.fit.portrait || p.awaitingPages);
    if (p.awaitingPages) {
        // Touches on the held frame are not the child's answer to what comes next.
        d.pending().fingers.clear();
        d.pending().keys.clear();
        HurryLaterPages();
        AudioAfterFrame();
        return EM_TRUE;
    }
    // In portrait the page shows the turn-the-device picture over the canvas:
    // the game waits (no ticks, no drawing, no game time) and goes on where it
    // was once turned.
    d.SetPortrait(p.fit.portrait);
    d.pending().logicalPixelsPerMillimetre = p.logicalPixelsPerMm;
    p.loadWaits = false;
    d.RunDue(nowMs / 1000);
    if (d.held()) {
        if (!d.firstDrawn()) Render(p);
        AudioAfterFrame();
        return EM_TRUE;
    }
    FollowHistory(p);
    // A display faster than 60 Hz gets frames without a tick: nothing new to draw then.
    if (d.drawDue()) Render(p);
    AudioAfterFrame();
    return Nap(p) ? EM_FALSE : EM_TRUE;
}
} // namespace

bool BringPagesAhead(Page& p, int index, bool awaited) {
    gl::Renderer* renderer = p.ready();
    if (!renderer) return true;
    bool ready = true;
    for (size_t i : renderer->PagesToBring(index, awaited)) {
        if (p.pagesGivenUp.count(i)) continue;
        ready = false;
        BringPage(p, i, !p.startPagesUp);
    }
    return ready;
}

void WakeUp(Page& p) {
    p.driver->Wake();
    if (!p.napping) return;
    p.napping = false;
    emscripten_clear_timeout(p.napTimer);
    emscripten_request_animation_frame_loop(OnAnimationFrame, &p);
}

void KeepScenesComing(Page& p) {
    g_hooks.page = &p;
    p.driver->SetHooks(&g_hooks);
    SetUpSceneFetch(
        *p.engine, p.renderer->atlas(), [] { SoundFilesArrived(); },
        [&p] {
            p.laterPagesIn = true;
            WakeUp(p);
        });
    // A scene loads once its files are here and its pages and music decoded
    // (off the main thread), so that the load itself, all at once between two
    // ticks, has little left to do. What is left for this thread before it
    // comes in steps, as many a display frame as fit in its first few
    // milliseconds (on a slow phone one a frame): the pages sent to the
    // worker, the scene's data read (a file a step), the names it uses (its
    // music) looked up, the data built (the library keeps it); then the load,
    // in a frame with no step.
    p.engine->sceneReady = [&p](int index) {
        p.loadWaits = true; // no nap between the steps
        if (!SceneFilesReady(index)) return false;
        if (SceneFetchFailed(index)) return true; // the load says so
        const auto spent = [&p] { return emscripten_get_now() - p.frameStartMs > kStepBudgetMs; };
        if (p.stepFrame == p.displayFrames && spent()) return false; // this frame had its steps
        const int sent = p.pagesSent;
        const bool pages = BringPagesAhead(p, index);
        if (p.pagesSent != sent) p.stepFrame = p.displayFrames;
        // The steps on this thread, each until done, once per scene (the
        // data is read a file a frame); one that throws leaves the rest to
        // the load, which says what is wrong.
        using Step = bool (*)(Page&, int);
        static const Step kSteps[] = {
            [](Page& p, int i) { return p.engine->library().ReadAhead(i); },
            [](Page& p, int i) { return MusicReadyFor(*p.engine, i) || true; },
            [](Page& p, int i) { return p.engine->library().Scene(i) != nullptr; },
        };
        for (size_t& next = p.stepsDone[index]; next < std::size(kSteps);) {
            if (spent()) return false;
            p.stepFrame = p.displayFrames;
            try {
                if (kSteps[next](p, index)) ++next;
            } catch (const std::exception&) {
                next = std::size(kSteps);
                return true;
            }
        }
        if (p.stepFrame == p.displayFrames) return false; // the load comes in a frame of its own
        return MusicReadyFor(*p.engine, index) && pages;
    };
    // Each scene's pages become resident before its objects are made; the
    // pages only the previous scene used are released. Music is decoded for
    // the scene that plays it and dropped after.
    p.driver->KeepScenesResident();
}

void StartFrames(Page& p) {
    emscripten_request_animation_frame_loop(OnAnimationFrame, &p);
}

} // namespace sp::web

/// Frames that changed the canvas so far (tests: Module.sortplayFramesDrawn()).
extern "C" EMSCRIPTEN_KEEPALIVE double sortplay_frames_drawn() {
    const sp::web::Page* p = sp::web::CurrentPage();
    return p ? double(p->driver->framesChanged()) : 0;
}

/// Holds the game still, or lets it run again (tests: Module.sortplayPause(true)).
extern "C" EMSCRIPTEN_KEEPALIVE void sortplay_pause(int paused) {
    sp::web::Page* p = sp::web::CurrentPage();
    if (!p) return;
    p->driver->clock().SetPaused(paused != 0);
    sp::web::WakeUp(*p);
}
