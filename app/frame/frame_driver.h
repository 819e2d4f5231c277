// The frame driver: what every shell does once a display frame, written once.
//
// A shell turns its events into the driver's pending input and calls, once a
// display frame: RunDue with the frame's time (the fixed-step clock decides
// how many 60 Hz ticks are owed: the first takes the pending input, catch-up
// ticks get none), then Draw (only when a tick changed the picture or the
// frame must be drawn whole; only what changed is drawn), then presents what
// Draw says changed. The headless runner has no display: it calls Step once a
// tick with its scripted input. While the screen is taller than wide the game
// is held (sp::PortraitHold): no tick runs and what arrives is not the game's.
//
// The driver also keeps each scene's pages resident with it (KeepScenesResident):
// a scene's pages are made resident before its objects are made, and those only
// the previous scene used are released. What a shell adds (scripted input, a
// tour, sound, pages still on their way) it adds through FrameHooks.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/fixed_step_clock.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"

#include <cstdint>
#include <string>

namespace sp::gl {
class Renderer;
}

namespace shell {

/// What a shell adds to the frames; each hook does nothing unless overridden.
/// The driver never owns the hooks (no virtual destructor: none goes through it).
class FrameHooks {
  public:
    /// Adds to a tick's input just before it runs (scripts, autoplay); `tick`
    /// counts the ticks run since the driver started.
    virtual void AddInput(sp::InputFrame& in, int64_t tick) {}
    /// After every tick; false ends the frame's ticks and the run (running() turns false).
    virtual bool AfterTick() { return true; }
    /// True keeps the last frame up instead of drawing `list` (pictures still on their way).
    virtual bool HoldBack(const sp::DrawList& list) { return false; }
    /// Before a scene's pages are made resident: false (with the reason) refuses the load.
    virtual bool BeforeScene(int index, std::string* why) { return true; }
    /// After they are: keeps what else the scene needs (its music).
    virtual void AfterScene(int index) {}

  protected:
    ~FrameHooks() = default;
};

class FrameDriver {
  public:
    explicit FrameDriver(sp::Engine& engine) : engine_(engine) {}
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    sp::Engine& engine() { return engine_; }
    sp::FixedStepClock& clock() { return clock_; }
    /// What arrived since the last tick: the shells add their events here.
    sp::InputFrame& pending() { return pending_; }

    /// The shell's hooks (null: none); they outlive the driver's use of them.
    void SetHooks(FrameHooks* hooks) { hooks_ = hooks ? hooks : &none_; }

    /// The screen is taller than wide (or wider again).
    void SetPortrait(bool portrait) { portrait_ = portrait; }
    /// Once a display frame, at its time in seconds on any steady clock: runs
    /// the ticks owed; returns how many ran. Held in portrait, none.
    int RunDue(double nowSeconds);
    /// One tick with `in` (the pending input is not used); false when the game
    /// is held in portrait and no tick ran.
    bool Step(sp::InputFrame in);
    /// Whether the last RunDue found the game held in portrait.
    bool held() const { return held_; }
    /// False once afterTick asked to stop.
    bool running() const { return running_; }
    int64_t ticksRun() const { return ticksRun_; }

    /// Ticks since the picture last changed off the pose clock or input came
    /// (with WatchQuiet: a shell that naps while only idle motion plays).
    /// Watching, a pose frame on which only slow idle motions moved (a breath,
    /// a slow bob: sp::Engine::NotePose) in a picture otherwise still is not
    /// due to be drawn: it shows with the next frame of the slow clock (6 a
    /// second) or anything else that changes.
    int quietTicks() const { return quietTicks_; }
    void WatchQuiet(bool on) { watchQuiet_ = on; }
    /// Something happened that the picture should follow at once.
    void Wake() {
        quietTicks_ = 0;
        ShowSlowPoses();
    }

    // Drawing (frame_draw.cpp).
    /// The renderer to draw with, or null while there is none (a lost context).
    void UseRenderer(sp::gl::Renderer* renderer) { renderer_ = renderer; }
    sp::gl::Renderer* renderer() const { return renderer_; }
    /// The next frame is drawn whole (the window was exposed or resized).
    void RedrawWhole() { redraw_ = true; }
    bool redrawDue() const { return redraw_; }
    /// Whether a frame is due: a tick ran since the last draw, the frame must
    /// be drawn whole, or nothing has been drawn yet.
    bool drawDue() const { return ticked_ || redraw_ || !firstDrawn_; }
    enum class Drawn {
        None,      ///< no renderer
        Held,      ///< `holdBack` kept the last frame up
        Unchanged, ///< like the last: nothing to present
        Changed,   ///< present it
    };
    /// Draws the frame into a target of `width` x `height` pixels whose
    /// contents are `targetAge` frames old (0: unknown), unless the hooks hold it back.
    Drawn Draw(int width, int height, int targetAge);
    /// Frames that changed the picture so far.
    long long framesChanged() const { return framesChanged_; }
    /// Whether a frame has been drawn (the first picture is up).
    bool firstDrawn() const { return firstDrawn_; }

    /// From now on each scene's pages become resident before its objects are
    /// made, between the hooks' BeforeScene and AfterScene.
    void KeepScenesResident();

  private:
    void TickOnce(const sp::InputFrame& in);
    /// Whether the tick just run changed only slow idle poses, and that can wait.
    bool SlowPosesOnly(bool poseTick) const;
    void ShowSlowPoses() {
        if (slowPosesWaiting_) ticked_ = changedSinceDraw_ = true;
        slowPosesWaiting_ = false;
    }

    sp::Engine& engine_;
    struct NoHooks final : FrameHooks {
    } none_;
    FrameHooks* hooks_ = &none_;
    sp::FixedStepClock clock_;
    sp::InputFrame pending_;
    sp::PortraitHold portraitHold_;
    bool portrait_ = false;
    bool held_ = false;
    bool running_ = true;
    int64_t ticksRun_ = 0;
    bool ticked_ = false;
    bool watchQuiet_ = false;
    int quietTicks_ = 0;
    bool slowPosesWaiting_ = false;        // slow idle poses not drawn yet
    bool changedSinceDraw_ = false;        // a tick since the last draw changed the picture (WatchQuiet)
    sp::DrawList tickList_, lastTickList_; // the picture after each tick (WatchQuiet)
    sp::gl::Renderer* renderer_ = nullptr;
    sp::DrawList drawList_;
    bool redraw_ = true;
    bool firstDrawn_ = false;
    long long framesChanged_ = 0;
};

} // namespace shell
