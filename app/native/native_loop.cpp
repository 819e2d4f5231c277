#include "app/native/native_loop.h"

#include "app/headless/runner.h"
#include "app/native/native_input.h"
#include "app/native/native_tour.h"
#include "app/native/native_visibility.h"

#include <SDL2/SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace native {

namespace {
// Taken when the program starts, for the launch-to-first-frame figure (SORTPLAY_TIMING).
const auto launched = std::chrono::steady_clock::now();

bool ReadScript(const std::string& path, headless::InputScript& script) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    if (file && script.Parse(text.str(), &error)) return true;
    Log(path + ": " + (file ? error : "cannot read the file"));
    return false;
}

/// Folds the window's events into `input`; false once the window is closed.
bool TakeEvents(Screen& screen, NativeInput& input, NativeVisibility& visibility,
                shell::FrameDriver& driver) {
    bool open = true;
    SDL_Window* window = screen.window.window;
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT) open = false;
        if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.CancelAll();
            if (visibility.Handle(event)) driver.RedrawWhole();
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                driver.RedrawWhole();
        }
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            if (event.key.keysym.sym == SDLK_F11) SetFullscreen(window, !IsFullscreen(window));
            if (event.key.keysym.sym == SDLK_ESCAPE && IsFullscreen(window)) SetFullscreen(window, false);
        }
        input.Handle(event);
    }
    return open;
}

/// What the window adds to the frames: --script and --autoplay on top of real
/// input, --frames and --tour, and each scene's music.
class WindowHooks : public shell::FrameHooks {
  public:
    WindowHooks(const Options& options, shell::FrameDriver& driver, Audio& audio)
        : options_(options), driver_(driver), engine_(driver.engine()), audio_(audio) {}
    /// Reads --script; false (logged) when it cannot be.
    bool ReadScript() { return options_.script.empty() || native::ReadScript(options_.script, script_); }
    void StartTour(const sp::gl::Renderer& renderer) {
        tour_ = std::make_unique<Tour>(options_.tourSeconds, options_.tourRounds, engine_, renderer, audio_);
    }

    void AddInput(sp::InputFrame& frame, int64_t tick) override {
        if (options_.autoplay) autoplay_.Plan(engine_, script_, tick);
        if (script_.empty()) return;
        sp::InputFrame scripted = script_.Frame(tick);
        frame.fingers.insert(frame.fingers.end(), scripted.fingers.begin(), scripted.fingers.end());
        frame.keys.insert(frame.keys.end(), scripted.keys.begin(), scripted.keys.end());
    }
    bool AfterTick() override {
        const bool more = options_.frames <= 0 || driver_.ticksRun() < options_.frames;
        return (!tour_ || tour_->AfterTick()) && more;
    }
    // Music is decoded for the scene that plays it and dropped after.
    void AfterScene(int index) override {
        audio_.KeepDecodedFor(engine_, index);
#if defined(__GLIBC__)
        // The decoded pages and tunes just freed go back to the system,
        // not into the allocator's keeping, so memory stays flat.
        malloc_trim(0);
#endif
    }

  private:
    const Options& options_;
    shell::FrameDriver& driver_;
    sp::Engine& engine_;
    Audio& audio_;
    headless::InputScript script_;
    headless::Autoplay autoplay_;
    std::unique_ptr<Tour> tour_;
};
} // namespace

int RunWindow(const Options& options, shell::FrameDriver& driver, Screen& screen, Audio& audio) {
    sp::Engine& engine = driver.engine();
    WindowHooks hooks(options, driver, audio);
    struct Unhook {
        shell::FrameDriver& driver;
        ~Unhook() { driver.SetHooks(nullptr); }
    } unhook{driver};
    audio.Start(engine);
    driver.UseRenderer(&screen.renderer);
    driver.SetHooks(&hooks);
    driver.KeepScenesResident();
    if (std::string error; !engine.LoadSceneNow(options.scene, &error)) {
        Log(error);
        return 1;
    }
    if (!hooks.ReadScript()) return 1;
    hooks.StartTour(screen.renderer);
    NativeInput input;
    NativeVisibility visibility(driver.clock(), audio.device);
    const double counterSeconds = 1.0 / double(SDL_GetPerformanceFrequency());
    const Uint64 loopStart = SDL_GetPerformanceCounter();
    const bool timing = std::getenv("SORTPLAY_TIMING") != nullptr;
    Uint64 nextPresentLog = 0;
    for (bool running = true; running;) {
        // The frames presented so far, once a second (bench/native_cpu.sh reads them).
        if (timing && SDL_GetPerformanceCounter() >= nextPresentLog) {
            nextPresentLog = SDL_GetPerformanceCounter() + SDL_GetPerformanceFrequency();
            Log("presented " + std::to_string(driver.framesChanged()) + " frames");
        }
        int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
        sp::gl::WindowSize(screen.window, &windowWidth, &windowHeight, &width, &height);
        float dotsPerInch = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(screen.window.window), &dotsPerInch, nullptr,
                              nullptr) != 0)
            dotsPerInch = 0;
        input.SetWindowSize(windowWidth, windowHeight, width, height, dotsPerInch);
        running = TakeEvents(screen, input, visibility, driver);
        if (visibility.hidden() && running) {
            SDL_WaitEventTimeout(nullptr, 250); // nothing to draw: wait for the window to come back
            continue;
        }
        const sp::InputFrame taken = input.Take();
        sp::InputFrame& pending = driver.pending();
        pending.fingers.insert(pending.fingers.end(), taken.fingers.begin(), taken.fingers.end());
        pending.keys.insert(pending.keys.end(), taken.keys.begin(), taken.keys.end());
        pending.logicalPixelsPerMillimetre = taken.logicalPixelsPerMillimetre;
        if (running) driver.RunDue(double(SDL_GetPerformanceCounter() - loopStart) * counterSeconds);
        running = running && driver.running();

        // A frame changes only with a tick, so a display faster than 60 Hz
        // (or a swap that does not wait for it) does not draw the same frame again.
        if (driver.drawDue()) {
            const int age = sp::gl::BackBufferAge(screen.window, width, height);
            // A frame like the last is not presented at all.
            if (driver.Draw(width, height, age) != shell::FrameDriver::Drawn::Changed) {
                SDL_Delay(Uint32(driver.clock().SecondsUntilNextTick() * 1000));
                continue;
            }
            sp::gl::Present(screen.window, screen.renderer.changedBoxes(), width, height);
            if (driver.framesChanged() == 1 && timing)
                Log("first frame presented " +
                    std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - launched)
                                       .count()) +
                    " ms after launch; " + sp::gl::BackBufferName(screen.window.backBuffer));
            if (screen.vsync) continue;
        }
        SDL_Delay(Uint32(driver.clock().SecondsUntilNextTick() * 1000));
    }
    return 0;
}

} // namespace native
