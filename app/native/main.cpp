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
// then the program ends; each visit logs the process's memory (resident now,
// the visit's peak from its load on, and the program's).
// --script plays an input script (sortplay-headless's format) and --autoplay
// plays the scene by itself, both on top of real input: for demonstrations
// and for measuring the program as it runs in a window (bench/native_cpu.sh).
//
// The frames are the frame driver's (app/frame/frame_driver.h), run and
// presented by native_loop.h; the sound is native_audio.h's.
//
// The project root (scenes/, assets/) is SORTPLAY_ROOT from the environment;
// installed, the data folder beside the program (bin/../share/sortplay);
// otherwise the source tree it was built from. The atlas is SORTPLAY_ATLAS_DIR,
// or the installed data's assets/, or the build tree's assets/ folder.
#include "app/frame/frame_driver.h"
#include "app/native/native_audio.h"
#include "app/native/native_loop.h"
#include "app/native/native_setup.h"
#include "app/native/native_window.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/core/library.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <exception>
#include <memory>
#include <string>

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
    native::Options options;
    if (const int exit = native::ReadArgs(argc, argv, options); exit >= 0) return exit;
    const native::DataPaths data = native::FindData();
    if (!native::OpenDisplay()) return 1;

    // Declared before the engine, so sound players can stop their voices while it goes.
    native::Audio audio;
    game::RegisterGame();
    auto engine = std::make_unique<sp::Engine>(sp::EngineConfig{data.root, options.seed});
    engine->onError = [](const std::string& text) { native::Log("error: " + text); };
    if (!options.settingsFile.empty())
        sp::UseSettingsFile(engine->settings(), options.settingsFile,
                            [](const std::string& line) { native::Log(line); });
    int status = 0;
    try {
        engine->library().LoadIndex();
    } catch (const std::exception& e) {
        native::Log(e.what());
        status = 1;
    }
    // Clips are decoded while the window and its GL context are made.
    if (status == 0) audio.Open(*engine, data.atlasDir, data.root);
    native::Screen screen;
    if (!native::OpenScreen(screen, data.atlasDir, options.scene, options.fullscreen)) {
        audio.Wait();
        return 1;
    }
    shell::FrameDriver driver(*engine);
    if (status == 0) status = native::RunWindow(options, driver, screen, audio);

    // The engine goes first (its sound players stop their voices), then the
    // device (no more callbacks), then the mixer.
    engine.reset();
    audio.Close();
    native::CloseScreen(screen);
    return status;
}
