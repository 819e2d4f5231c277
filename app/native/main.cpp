// sortplay: the game in a native window (SDL2, OpenGL ES 2 or desktop GL 2.1).
//
//   sortplay [--scene N] [--seed S] [--fullscreen] [--frames N] [--tour S [--rounds R]] [--script FILE]
//            [--autoplay] [--settings FILE | --no-settings]
//   sortplay --help | --version
//
// The grown-ups' settings are read from and kept in
// $XDG_CONFIG_HOME/sortplay/settings.json (~/.config/sortplay/settings.json),
// or FILE; with --no-settings nothing is read or kept.
//
// --tour S (benchmarks): every S seconds of game time the next scene of
// scenes/index.json loads, round all of them twice (--rounds R: R times),
// then the program ends; each visit logs the process's memory (resident now
// and at its peak).
// --script plays an input script (sortplay-headless's format) and --autoplay
// plays the scene by itself, both on top of real input: for demonstrations
// and for measuring the program as it runs in a window (bench/native_cpu.sh).
//
// The engine ticks at a fixed 60 Hz behind the display's own rate, by the
// fixed-step clock the web shell uses too (platform/core/fixed_step_clock.h);
// every display frame draws what changed since the last (straight into the
// back buffer where the window system keeps it, gl_window.h). While the window is
// hidden or minimised no game time passes, nothing is drawn, the music pauses
// where it is and the loop sleeps until an event comes. Touches and the left mouse
// button are fingers in logical pixels; F11 toggles full screen (Escape leaves
// it). Sound goes through SDL's audio callback into the mixer; with no sound
// device SDL's dummy driver is tried, and failing that the game runs silent.
//
// The project root (scenes/, assets/) is SORTPLAY_ROOT from the environment;
// installed, the data folder beside the program (bin/../share/sortplay);
// otherwise the source tree it was built from. The atlas is SORTPLAY_ATLAS_DIR,
// or the installed data's assets/, or the build tree's assets/ folder.
#include "app/headless/install_root.h"
#include "app/headless/runner.h"
#include "app/native/native_input.h"
#include "app/native/native_visibility.h"
#include "game/register.h"
#include "platform/audio/mixer.h"
#include "platform/core/engine.h"
#include "platform/core/fixed_step_clock.h"
#include "platform/core/library.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/gl/sdl/gl_window.h"
#include "platform/render/gl/sdl/own_heap.h"

#include <SDL2/SDL.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Options {
    int scene = 0;
    uint32_t seed = 1;
    bool fullscreen = false;
    long long frames = -1;     ///< quit after this many ticks (smoke tests); -1: run until closed
    long long tourSeconds = 0; ///< > 0: visit every scene in turn, this long each
    int tourRounds = 2;        ///< how many times round all the scenes
    std::string script;        ///< input script file, or empty
    bool autoplay = false;
    std::string settingsFile = sp::DefaultSettingsPath(); ///< empty: no settings kept
    bool help = false, version = false;                   ///< print and quit
};

const char* const kUsage = "usage: sortplay [--scene N] [--seed S] [--fullscreen] [--frames N] "
                           "[--tour S [--rounds R]] [--script FILE] [--autoplay]\n"
                           "                [--settings FILE | --no-settings]\n"
                           "       sortplay --help | --version\n";

const char* const kHelp =
    "Sortplay: a touch-screen sorting game for children of two to five.\n"
    "\n"
    "  --scene N       start in scene N (0, the start scene, by default)\n"
    "  --seed S        the seed of the shuffles\n"
    "  --fullscreen    start in full screen (F11 toggles it, Escape leaves it)\n"
    "  --frames N      quit after N ticks of 1/60 s\n"
    "  --tour S        visit every scene in turn, S seconds each (--rounds R: R times)\n"
    "  --script FILE   play an input script (sortplay-headless's format)\n"
    "  --autoplay      play the scene by itself\n"
    "  --settings FILE keep the grown-ups' settings in FILE\n"
    "                  (default: ~/.config/sortplay/settings.json)\n"
    "  --no-settings   read and keep no settings\n"
    "  --help          this text\n"
    "  --version       the version\n";

#ifndef SORTPLAY_VERSION
#define SORTPLAY_VERSION "unknown"
#endif

bool ParseArgs(int argc, char** argv, Options& o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto number = [&](long long low, long long high, long long& out) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            const char* text = argv[++i];
            char* end = nullptr;
            out = std::strtoll(text, &end, 10);
            if (!*text || *end || out < low || out > high) {
                *error = arg + ": '" + text + "' is not a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high);
                return false;
            }
            return true;
        };
        long long value = 0;
        if (arg == "--scene") {
            if (!number(0, 1000, value)) return false;
            o.scene = int(value);
        } else if (arg == "--seed") {
            if (!number(0, 4294967295LL, value)) return false;
            o.seed = uint32_t(value);
        } else if (arg == "--frames") {
            if (!number(1, 1LL << 40, value)) return false;
            o.frames = value;
        } else if (arg == "--tour") {
            if (!number(1, 600, value)) return false;
            o.tourSeconds = value;
        } else if (arg == "--rounds") {
            if (!number(1, 100, value)) return false;
            o.tourRounds = int(value);
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--no-settings") {
            o.settingsFile.clear();
        } else if (arg == "--settings") {
            if (i + 1 >= argc || !*argv[i + 1]) {
                *error = arg + " needs a file";
                return false;
            }
            o.settingsFile = argv[++i];
        } else if (arg == "--script") {
            if (i + 1 >= argc) {
                *error = arg + " needs a file";
                return false;
            }
            o.script = argv[++i];
        } else {
            *error = "unknown argument '" + arg + "'";
            return false;
        }
    }
    return true;
}

/// The process's resident memory now and at its peak, in KB (0 where unknown).
std::pair<long, long> MemoryKb() {
    long rss = 0, peak = 0;
#if defined(__linux__)
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            std::sscanf(line, "VmRSS: %ld", &rss);
            std::sscanf(line, "VmHWM: %ld", &peak);
        }
        std::fclose(f);
    }
#endif
    return {rss, peak};
}

std::string FromEnv(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

void Log(const std::string& line) {
    std::fprintf(stderr, "sortplay: %s\n", line.c_str());
}

// ---- sound -----------------------------------------------------------------

struct Audio {
    SDL_AudioDeviceID device = 0;
    std::unique_ptr<sp::Mixer> mixer;
};

void AudioCallback(void* user, Uint8* stream, int bytes) {
    auto* audio = static_cast<Audio*>(user);
    audio->mixer->Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

#if defined(__linux__)
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

/// On a machine without a sound card ALSA's library prints its own errors,
/// a dozen lines, before SDL reports the failure in one; keep only SDL's.
void QuietAlsa() {
#if defined(__linux__)
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // The same instance SDL loads later; it stays loaded for the program's life.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        if (auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
            setHandler(&IgnoreAlsaError);
    }
#endif
}

/// Opens the default device (or the dummy driver when there is none) with a
/// mixer at the device's rate. Without any device the mixer stays null.
void OpenAudio(Audio& audio) {
    QuietAlsa();
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512; // about 11 ms at 48 kHz
    want.callback = &AudioCallback;
    want.userdata = &audio;
    std::string firstError;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1) {
            // SDL does not fall back by itself when the real device is missing.
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (audio.device) break;
        }
        if (firstError.empty()) firstError = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!audio.device) {
        Log("no sound device (" + firstError + "), running silent");
        return;
    }
    if (std::strcmp(SDL_GetCurrentAudioDriver(), "dummy") == 0 && !firstError.empty())
        Log("no sound device (" + firstError + "), using SDL's dummy driver");
    audio.mixer = std::make_unique<sp::Mixer>(have.freq);
    audio.mixer->SetLog([](const std::string& line) { Log(line); });
}

// ---- window ----------------------------------------------------------------

void SetFullscreen(SDL_Window* window, bool on) {
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
}

bool IsFullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Taken when the program starts, for the launch-to-first-frame figure (SORTPLAY_TIMING).
const auto launched = std::chrono::steady_clock::now();

} // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Buffers of a megabyte or more (a decoded page, a software GL's copy of
    // it, a tune) are mapped on their own and go back to the system when freed.
    // Left to itself the allocator raises this line to the size of the first
    // such buffer freed and keeps later ones in its heaps, where a scene load
    // leaves them resident (10 to 20 MB more between loads, and growing from
    // visit to visit where a software GL's threads free them).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    Options options;
    if (std::string error; !ParseArgs(argc, argv, options, &error)) {
        std::fprintf(stderr, "sortplay: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::printf("%s\n%s", kUsage, kHelp);
        return 0;
    }
    if (options.version) {
        std::printf("sortplay %s\n", SORTPLAY_VERSION);
        return 0;
    }
#ifdef SORTPLAY_INSTALLED_DATA
    const std::string installed = headless::InstalledDataRoot(SORTPLAY_INSTALLED_DATA);
#else
    const std::string installed;
#endif
#ifdef SORTPLAY_SOURCE_ROOT
    const std::string builtRoot = SORTPLAY_SOURCE_ROOT;
#else
    const std::string builtRoot = ".";
#endif
    const std::string root =
        FromEnv("SORTPLAY_ROOT", installed.empty() ? builtRoot.c_str() : installed.c_str());
#ifdef SORTPLAY_ATLAS_DIR
    const std::string builtAtlas = SORTPLAY_ATLAS_DIR;
#else
    const std::string builtAtlas = root + "/assets";
#endif
    const std::string atlasDir = FromEnv(
        "SORTPLAY_ATLAS_DIR", installed.empty() ? builtAtlas.c_str() : (installed + "/assets").c_str());

    // Touches come as finger events; the mouse events SDL makes from them are dropped.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Without a display SDL would fall back to its invisible offscreen driver
    // (and Wayland's client library would complain first), so say it plainly.
    // SDL_VIDEODRIVER still chooses any driver on purpose (kmsdrm, offscreen).
    const bool driverAsked = !FromEnv("SDL_VIDEODRIVER", "").empty();
    if (!driverAsked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Log("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set; "
            "sortplay-headless runs scenes without one)");
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log(std::string("cannot open the display: ") + SDL_GetError());
        return 1;
    }
    if (const std::string driver = SDL_GetCurrentVideoDriver();
        !driverAsked && (driver == "offscreen" || driver == "dummy")) {
        Log("cannot open the display (SDL found no window system, only its " + driver + " driver)");
        SDL_Quit();
        return 1;
    }

    // Declared before the engine, so sound players can stop their voices while it goes.
    Audio audio;
    game::RegisterGame();
    auto engine = std::make_unique<sp::Engine>(sp::EngineConfig{root, options.seed});
    engine->onError = [](const std::string& text) { Log("error: " + text); };
    if (!options.settingsFile.empty())
        sp::UseSettingsFile(engine->settings(), options.settingsFile,
                            [](const std::string& line) { Log(line); });
    int status = 0;
    try {
        engine->library().LoadIndex();
    } catch (const std::exception& e) {
        Log(e.what());
        status = 1;
    }
    struct JoinOnExit {
        std::thread& t;
        ~JoinOnExit() {
            if (t.joinable()) t.join();
        }
    };
    // Clips are decoded while the window and its GL context are made.
    std::vector<std::string> clipErrors;
    std::thread clipReader;
    JoinOnExit joinClipReader{clipReader};
    if (status == 0) {
        OpenAudio(audio);
        if (audio.mixer)
            // Clips the asset build made, then the sources' own.
            clipReader = std::thread([&] {
                audio.mixer->LoadCatalog(engine->library().sounds(), {atlasDir, root + "/assets"},
                                         &clipErrors);
            });
    }

    // The atlas is read and decoded while the window and its GL context are made.
    sp::gl::Atlas preloaded;
    std::string atlasError;
    bool atlasRead = false;
    // Only the shared pages and the first scene's: each scene load brings its own.
    std::thread atlasReader([&] { atlasRead = preloaded.Load(atlasDir, &atlasError, options.scene); });
    JoinOnExit joinAtlasReader{atlasReader};

    sp::gl::SdlGlWindow window;
    std::string error;
    const uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!sp::gl::CreateGlWindow("Sortplay", 1280, 720, flags, &window, &error)) {
        Log(error);
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(window.window, 320, 180);
    if (options.fullscreen) SetFullscreen(window.window, true);
    // Adaptive vsync where there is one, else plain vsync, else pace by sleeping.
    const bool vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;

    sp::gl::Renderer renderer;
    renderer.SetLog([](const std::string& line) { Log(line); });
    atlasReader.join();
    if (!atlasRead) error = atlasError;
    // Mipmaps wait until the first picture is up (they cost a software renderer a lot).
    if (!atlasRead || !renderer.Init(&sp::gl::SdlGlProcAddress, &error) ||
        !renderer.UseAtlas(std::move(preloaded), &error, true)) {
        Log(error);
        renderer.Shutdown();
        sp::gl::DestroyGlWindow(window);
        SDL_Quit();
        return 1;
    }

    if (clipReader.joinable()) clipReader.join();
    for (const std::string& e : clipErrors)
        Log(e);
    if (status == 0) {
        if (audio.mixer) {
            engine->SetAudioBackend(audio.mixer.get());
            SDL_PauseAudioDevice(audio.device, 0);
        }
        // Each scene's pages become resident before its objects are made; the
        // pages only the previous scene used are released.
        // Music is decoded for the scene that plays it and dropped after.
        engine->prepareScene = [&renderer, &audio, &engine](int index, std::string* why) {
            if (!renderer.UseScene(index, why)) return false;
            if (audio.mixer) {
                std::vector<std::string> errors;
                audio.mixer->KeepDecoded(engine->library().NamedStrings(index), &errors);
                for (const std::string& e : errors)
                    Log(e);
            }
#if defined(__GLIBC__)
            // The decoded pages and tunes just freed go back to the system,
            // not into the allocator's keeping, so memory stays flat.
            malloc_trim(0);
#endif
            return true;
        };
        if (!engine->LoadSceneNow(options.scene, &error)) {
            Log(error);
            status = 1;
        }
    }

    headless::InputScript script;
    if (!options.script.empty() && status == 0) {
        std::ifstream file(options.script);
        std::stringstream text;
        text << file.rdbuf();
        if (!file || !script.Parse(text.str(), &error)) {
            Log(options.script + ": " + (file ? error : "cannot read the file"));
            status = 1;
        }
    }
    headless::Autoplay autoplay;
    int64_t ticksRun = 0; // the script's clock: ticks since the program started
    native::NativeInput input;
    sp::DrawList drawList;
    const double counterSeconds = 1.0 / double(SDL_GetPerformanceFrequency());
    const Uint64 loopStart = SDL_GetPerformanceCounter();
    sp::FixedStepClock clock;
    native::NativeVisibility visibility(clock, audio.device);
    long long ticks = 0;
    bool redraw = true;
    long long presented = 0; // frames shown so far
    const bool timing = std::getenv("SORTPLAY_TIMING") != nullptr;
    Uint64 nextPresentLog = 0;
    // --tour: every listed scene in turn, --rounds times.
    std::vector<int> tourScenes;
    for (int i = 0; i < 1000 && options.tourSeconds > 0; ++i)
        if (engine->library().HasScene(i)) tourScenes.push_back(i);
    if (tourScenes.empty()) tourScenes.push_back(options.scene);
    long long tourTicks = 0;
    int tourStop = 0;
    if (options.tourSeconds > 0 && status == 0 && engine->activeSceneIndex() != tourScenes[0])
        engine->LoadScene(tourScenes[0]);
    for (bool running = status == 0; running;) {
        // The frames presented so far, once a second (bench/native_cpu.sh reads them).
        if (timing && SDL_GetPerformanceCounter() >= nextPresentLog) {
            nextPresentLog = SDL_GetPerformanceCounter() + SDL_GetPerformanceFrequency();
            Log("presented " + std::to_string(presented) + " frames");
        }
        int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
        sp::gl::WindowSize(window, &windowWidth, &windowHeight, &drawableWidth, &drawableHeight);
        float dotsPerInch = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window.window), &dotsPerInch, nullptr, nullptr) != 0)
            dotsPerInch = 0;
        input.SetWindowSize(windowWidth, windowHeight, drawableWidth, drawableHeight, dotsPerInch);

        for (SDL_Event event; SDL_PollEvent(&event);) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_WINDOWEVENT) {
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.CancelAll();
                if (visibility.Handle(event)) redraw = true;
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    redraw = true;
            }
            if (event.type == SDL_KEYDOWN && !event.key.repeat) {
                if (event.key.keysym.sym == SDLK_F11)
                    SetFullscreen(window.window, !IsFullscreen(window.window));
                if (event.key.keysym.sym == SDLK_ESCAPE && IsFullscreen(window.window))
                    SetFullscreen(window.window, false);
            }
            input.Handle(event);
        }

        if (visibility.hidden() && running) {
            SDL_WaitEventTimeout(nullptr, 250); // nothing to draw: wait for the window to come back
            continue;
        }
        bool ticked = false;
        for (int due = clock.Frame(double(SDL_GetPerformanceCounter() - loopStart) * counterSeconds);
             due > 0 && running; --due) {
            // The first tick of a frame takes the input; any catch-up ticks get none.
            sp::InputFrame frame = input.Take();
            if (options.autoplay) autoplay.Plan(*engine, script, ticksRun);
            if (!script.empty()) {
                sp::InputFrame scripted = script.Frame(ticksRun);
                frame.fingers.insert(frame.fingers.end(), scripted.fingers.begin(), scripted.fingers.end());
                frame.keys.insert(frame.keys.end(), scripted.keys.begin(), scripted.keys.end());
            }
            engine->Tick(frame);
            ++ticksRun;
            ticked = true;
            if (options.frames > 0 && ++ticks >= options.frames) running = false;
            if (options.tourSeconds > 0 &&
                ++tourTicks % (options.tourSeconds * sp::Engine::kTicksPerSecond) == 0) {
                const auto [rss, peak] = MemoryKb();
                // Where the bytes are: the renderer's pages, the mixer's samples, the allocator's share.
                const auto pages = renderer.residency();
                std::string parts = "pages " + std::to_string(pages.bytes / 1024) + " KB (" +
                                    std::to_string(pages.pages) + "), sound " +
                                    std::to_string(audio.mixer ? audio.mixer->decodedBytes() / 1024 : 0) +
                                    " KB";
#if defined(__GLIBC__)
                const struct mallinfo2 heap = mallinfo2();
                parts += ", malloc in use " + std::to_string((heap.uordblks + heap.hblkhd) / 1024) + " KB";
#endif
                parts += ", own heap " + std::to_string(sp::OwnHeapBytes() / 1024) + " KB";
                Log("tour: round " + std::to_string(tourStop / int(tourScenes.size()) + 1) + " scene " +
                    std::to_string(engine->activeSceneIndex()) + ": resident " + std::to_string(rss) +
                    " KB, peak " + std::to_string(peak) + " KB; " + parts);
                if (++tourStop >= options.tourRounds * int(tourScenes.size()))
                    running = false;
                else
                    engine->LoadScene(tourScenes[size_t(tourStop) % tourScenes.size()]);
            }
        }

        // A frame changes only with a tick, so a display faster than 60 Hz
        // (or a swap that does not wait for it) does not draw the same frame again.
        if (ticked || redraw) {
            if (presented == 1) renderer.FinishMipmaps(); // the first picture is up
            sp::BuildDrawList(*engine, drawList);
            if (redraw) renderer.ForgetLastFrame();
            renderer.SetTargetAge(sp::gl::BackBufferAge(window, drawableWidth, drawableHeight));
            // Only what changed is drawn; a frame like the last is not presented at all.
            const bool changed = renderer.DrawChanged(drawList, drawableWidth, drawableHeight);
            redraw = false;
            if (!changed) {
                SDL_Delay(Uint32(clock.SecondsUntilNextTick() * 1000));
                continue;
            }
            sp::gl::Present(window, renderer.changedBoxes(), drawableWidth, drawableHeight);
            if (++presented == 1 && timing)
                Log("first frame presented " +
                    std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - launched)
                                       .count()) +
                    " ms after launch; " + sp::gl::BackBufferName(window.backBuffer));
            redraw = false;
            if (vsync) continue;
        }
        SDL_Delay(Uint32(clock.SecondsUntilNextTick() * 1000));
    }

    // The engine goes first (its sound players stop their voices), then the
    // device (no more callbacks), then the mixer.
    engine.reset();
    if (audio.device) SDL_CloseAudioDevice(audio.device);
    audio.mixer.reset();
    renderer.Shutdown();
    sp::gl::DestroyGlWindow(window);
    SDL_Quit();
    return status;
}
