// The `sortplay` program as a process: what it says and returns when it
// cannot open a window, on bad arguments, and a short run on the offscreen
// driver; how it presents its frames on each kind of window.
#include "../process.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace sp::test {
namespace {

using Outcome = testing_support::ProcessOutcome;

Outcome RunShell(const std::string& env, const std::string& args, const std::string& prefix = "") {
    // --no-settings: a test never reads or writes the grown-ups' settings of whoever runs it.
    return testing_support::RunProcess(prefix + "env " + env + " '" SORTPLAY_NATIVE_BIN "' " + args +
                                       " --no-settings");
}

TEST(NativeShellTest, ExitCodesAndMessages) {
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    const std::string offscreen =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SORTPLAY_ATLAS_DIR=" + TestAtlasDir();
    struct Case {
        const char* name;
        std::string env, args;
        int exitCode;
        const char* said; // null: anything
    };
    const Case cases[] = {
        {"no display", noDisplay, "", 1, "sortplay: no display to open a window on"},
        {"bad argument", noDisplay, "--scene x", 2, "--scene: 'x' is not a whole number"},
        {"unknown argument", noDisplay, "--colour red", 2, "unknown argument '--colour'"},
        {"the usage after a bad argument", noDisplay, "--colour red", 2, "usage: sortplay [--scene N]"},
        {"help", noDisplay, "--help", 0, "--autoplay      play the scene by itself"},
        {"version", noDisplay, "--version", 0, "sortplay " SORTPLAY_VERSION "\n"},
        {"no rounds", noDisplay, "--tour 3 --rounds 0", 2,
         "--rounds: '0' is not a whole number from 1 to 100"},
        {"no such scene", offscreen, "--scene 999 --frames 1", 1, "999"},
        {"a short run offscreen", offscreen, "--frames 30 --seed 7", 0, nullptr},
        {"missing atlas", offscreen + "/nowhere", "--frames 1", 1, "/nowhere/atlas.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = RunShell(c.env, c.args);
        EXPECT_EQ(o.exitCode, c.exitCode) << o.output;
        if (c.said) {
            EXPECT_NE(o.output.find(c.said), std::string::npos) << o.output;
        }
    }
    // Without a display there is one line and nothing else; without a sound
    // card (the usual case here) at most one line says so.
    const Outcome quiet = RunShell(noDisplay, "");
    EXPECT_EQ(std::count(quiet.output.begin(), quiet.output.end(), '\n'), 1) << quiet.output;
    const Outcome silent = RunShell(
        "-u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen SORTPLAY_ATLAS_DIR=" + TestAtlasDir(), "--frames 5");
    EXPECT_EQ(silent.exitCode, 0) << silent.output;
    EXPECT_EQ(silent.output.find("ALSA lib"), std::string::npos) << silent.output;
    int soundLines = 0;
    for (size_t at = 0; (at = silent.output.find("sound device", at)) != std::string::npos; ++at)
        ++soundLines;
    EXPECT_LE(soundLines, 1) << silent.output;
}

TEST(NativeShellTest, DrawsStraightIntoTheBackBufferWhereTheWindowSystemKeepsIt) {
    // Mesa's software GL: SDL's offscreen pbuffer guarantees nothing after a
    // swap; GLX on an X server shows rectangles of a back buffer it never
    // swaps; EGL on X11 offers a preserved swap.
    const bool haveXvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    const std::string xvfb = "xvfb-run -a -s '-screen 0 1280x720x24' ";
    const std::string common = "SDL_AUDIODRIVER=dummy SORTPLAY_TIMING=1 SORTPLAY_ATLAS_DIR=" + TestAtlasDir();
    struct Case {
        const char* name;
        std::string prefix, env;
        const char* said;
    };
    const Case cases[] = {
        {"offscreen pbuffer", "", "SDL_VIDEODRIVER=offscreen " + common,
         "the back buffer is undefined after a swap: the frame is kept, redrawn and copied"},
        {"GLX under Xvfb", xvfb, "-u SDL_VIDEO_X11_FORCE_EGL SDL_VIDEODRIVER=x11 " + common,
         "the changed rectangles are drawn into the back buffer and copied to the window, no swap"},
        {"EGL under Xvfb", xvfb, "SDL_VIDEODRIVER=x11 SDL_VIDEO_X11_FORCE_EGL=1 " + common,
         "the window keeps its back buffer (preserved swap)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.prefix.empty() && !haveXvfb) continue;
        const Outcome o = RunShell(c.env, "--frames 20", c.prefix);
        EXPECT_EQ(o.exitCode, 0) << o.output;
        EXPECT_NE(o.output.find(c.said), std::string::npos) << o.output;
    }
}

} // namespace
} // namespace sp::test
