// The `sortplay` window on an X server with Mesa's software GL (Xvfb, no GPU
// driver, openbox as the window manager): grown, shrunk, made full screen
// with F11 and back again, twenty times over through GLX (changed rectangles
// copied out of a back buffer never swapped) and five through EGL (a
// preserved swap); and started with --fullscreen. After every change the game
// still runs and the window shows what the renderer draws at the new size: no
// black band where the window grew, no picture of the old size.
//
// The window is read back from the X server (XGetImage), the way a user sees
// it. The game runs on its own clock, so its picture is compared loosely with
// the start scene drawn offscreen at the same size: per row and per column of
// pixels, and in blocks, a few of which may differ (the panda and the clouds
// move). Every wait is on the window's own state (its size, its pixels), each
// with a deadline.
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/offscreen.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Last: Xlib defines words like None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace sp::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // top row first
};

/// A child process, killed (if still running) and reaped when it goes.
struct Child {
    pid_t pid = -1;
    int status = 0;
    bool exited = false;
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    /// Starts `args` with `env` added to this process's environment, its
    /// standard error to `errorFile`. It dies with this process.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& errorFile = "/dev/null", int keepOpen = -1) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid = fork();
        if (pid != 0) return pid > 0;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (error >= 0) dup2(error, 2);
        const int none = open("/dev/null", O_RDWR);
        dup2(none, 0);
        dup2(none, 1);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepOpen) close(fd);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    bool Running() {
        if (exited) return false;
        if (waitpid(pid, &status, WNOHANG) == pid) exited = true;
        return !exited;
    }
    /// Asks it to end (SIGTERM, which SDL turns into a quit) and waits up to `seconds`.
    bool Stop(double seconds) {
        if (!Running()) return true;
        kill(pid, SIGTERM);
        for (const auto end = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < end;) {
            if (!Running()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};

/// Xvfb on a display it picks itself (-displayfd), so parallel tests never collide.
bool StartXvfb(Child& xvfb, std::string* display) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const bool started = xvfb.Start(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
         std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24", "-nolisten", "tcp"},
        {}, "/dev/null", fds[1]);
    close(fds[1]);
    std::string number;
    for (pollfd p{fds[0], POLLIN, 0}; started && poll(&p, 1, 20000) > 0;) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    *display = ":" + number;
    return started && !number.empty();
}

/// X errors (a window read while part of it is off the screen, say) fail
/// that read, not the test.
bool g_xError = false;
int NoteXError(Display*, XErrorEvent*) {
    g_xError = true;
    return 0;
}

/// Whether a window manager has said so on the root window.
bool WindowManagerRunning(Display* x) {
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, AnyPropertyType, &type,
                                          &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data) XFree(data);
    return found;
}

/// The top-level window called `name`, or 0 (looked for below the window manager's frames too).
Window FindWindow(Display* x, Window parent, const char* name, int depth = 0) {
    Window root = 0, up = 0, *children = nullptr, found = 0;
    unsigned int count = 0;
    if (!XQueryTree(x, parent, &root, &up, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (XFetchName(x, children[i], &title) && title) {
            if (std::strcmp(title, name) == 0) found = children[i];
            XFree(title);
        }
        if (!found && depth < 2) found = FindWindow(x, children[i], name, depth + 1);
    }
    if (children) XFree(children);
    return found;
}

bool WindowSize(Display* x, Window w, int* width, int* height) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(x, w, &a) || a.map_state != IsViewable) return false;
    *width = a.width;
    *height = a.height;
    return true;
}

/// Whether the window's top-left corner is within a title bar of the screen's.
bool NearTopLeft(Display* x, Window w) {
    int rx = 0, ry = 0;
    Window child = 0;
    return XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &rx, &ry, &child) && rx >= 0 && rx <= 64 &&
           ry >= 0 && ry <= 64;
}

/// What the window shows on the screen now.
bool Capture(Display* x, Window w, int width, int height, Picture& out) {
    g_xError = false;
    XImage* image = XGetImage(x, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    XSync(x, False);
    if (!image || g_xError) {
        if (image) XDestroyImage(image);
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.resize(size_t(width) * size_t(height) * 4);
    const auto shift = [](unsigned long mask) {
        int s = 0;
        while (mask && !(mask & 1))
            mask >>= 1, ++s;
        return s;
    };
    const int rs = shift(image->red_mask), gs = shift(image->green_mask), bs = shift(image->blue_mask);
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(image->data + size_t(y) * size_t(image->bytes_per_line));
        uint8_t* o = &out.rgba[size_t(y) * size_t(width) * 4];
        for (int xx = 0; xx < width; ++xx, o += 4) {
            const unsigned long p = direct ? row[xx] : XGetPixel(image, xx, y);
            o[0] = uint8_t((p & image->red_mask) >> rs);
            o[1] = uint8_t((p & image->green_mask) >> gs);
            o[2] = uint8_t((p & image->blue_mask) >> bs);
            o[3] = 255;
        }
    }
    XDestroyImage(image);
    return true;
}

/// Where `got` departs from `want` (the same size) beyond what the scene's own
/// motion explains, or empty. A row or column of pixels whose mean brightness
/// is far from the reference's is a band (black where the window grew, the
/// old picture's edge); beyond that a few blocks may differ.
std::string Departure(const Picture& got, const Picture& want) {
    if (got.width != want.width || got.height != want.height) return "sizes differ";
    const int w = got.width, h = got.height;
    constexpr int kBlocks = 24; // a grid of 24 x 24 blocks
    // Sums of r + g + b per row, per column, and per block and channel, the window's less the drawing's.
    std::vector<long long> rows(size_t(h), 0), columns(size_t(w), 0), blocks(kBlocks * kBlocks * 3, 0);
    std::vector<int> blockOf(columns.size()), blockPixels(kBlocks * kBlocks, 0);
    for (int x = 0; x < w; ++x)
        blockOf[size_t(x)] = x * kBlocks / w;
    const uint8_t* g = got.rgba.data();
    const uint8_t* d = want.rgba.data();
    for (int y = 0; y < h; ++y) {
        const int blockRow = y * kBlocks / h * kBlocks;
        long long row = 0;
        for (int x = 0; x < w; ++x, g += 4, d += 4) {
            const int dr = g[0] - d[0], dg = g[1] - d[1], db = g[2] - d[2];
            row += dr + dg + db;
            columns[size_t(x)] += dr + dg + db;
            long long* block = &blocks[size_t(blockRow + blockOf[size_t(x)]) * 3];
            block[0] += dr;
            block[1] += dg;
            block[2] += db;
        }
        rows[size_t(y)] = row;
        for (int b = 0; b < kBlocks; ++b)
            blockPixels[size_t(blockRow + b)] += (b + 1) * w / kBlocks - b * w / kBlocks;
    }
    constexpr double kLineTolerance = 40; // mean brightness of a row or column, of 255
    for (int y = 0; y < h; ++y)
        if (std::abs(double(rows[size_t(y)]) / (3.0 * w)) > kLineTolerance)
            return "row " + std::to_string(y) + ": mean brightness off by " +
                   std::to_string(int(double(rows[size_t(y)]) / (3.0 * w)));
    for (int x = 0; x < w; ++x)
        if (std::abs(double(columns[size_t(x)]) / (3.0 * h)) > kLineTolerance)
            return "column " + std::to_string(x) + ": mean brightness off by " +
                   std::to_string(int(double(columns[size_t(x)]) / (3.0 * h)));
    int off = 0;
    for (int b = 0; b < kBlocks * kBlocks; ++b)
        for (int c = 0; c < 3; ++c)
            if (std::abs(double(blocks[size_t(b * 3 + c)])) > 24.0 * blockPixels[size_t(b)]) {
                ++off;
                break;
            }
    constexpr int kBlocksAllowed = kBlocks * kBlocks / 10;
    if (off > kBlocksAllowed)
        return std::to_string(off) + " of " + std::to_string(kBlocks * kBlocks) + " blocks differ (" +
               std::to_string(kBlocksAllowed) + " may)";
    return "";
}

/// The start scene as the renderer draws it, at any size: its draw list taken
/// once the scene has settled.
class Reference {
  public:
    bool Open(std::string* error) {
        if (!shot_.Open(640, 360, SORTPLAY_ATLAS_DIR, error)) return false;
        game::RegisterGame();
        engine_ = std::make_unique<sp::Engine>(sp::EngineConfig{SORTPLAY_SOURCE_ROOT, 1});
        engine_->prepareScene = [this](int index, std::string* why) {
            return shot_.renderer().UseScene(index, why);
        };
        if (!engine_->LoadSceneNow(0, error)) return false;
        for (int tick = 0; tick < 4 * sp::Engine::kTicksPerSecond; ++tick)
            engine_->Tick();
        sp::BuildDrawList(*engine_, list_);
        return true;
    }
    const Picture& At(int width, int height) {
        Picture& p = pictures_[{width, height}];
        if (p.rgba.empty() && shot_.Resize(width, height)) {
            p.width = width;
            p.height = height;
            shot_.Render(list_, p.rgba);
        }
        return p;
    }

  private:
    sp::gl::OffscreenRenderer shot_;
    std::unique_ptr<sp::Engine> engine_; // the draw list points into it
    sp::DrawList list_;
    std::map<std::pair<int, int>, Picture> pictures_;
};

bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

TEST(NativeWindowTest, GrowsShrinksAndGoesFullScreenWithThePictureRightEachTime) {
    if (!Shell("{ command -v Xvfb && command -v xdotool && command -v openbox; } >/dev/null 2>&1"))
        GTEST_SKIP() << "needs Xvfb, xdotool and openbox (tools/install_deps.sh)";
    Reference reference;
    std::string error;
    if (!reference.Open(&error)) GTEST_SKIP() << "no GL context: " << error;
    // Where the screenshots go: SORTPLAY_RESIZE_SHOTS=DIR keeps every one
    // there; else those that fail stay in the working folder (the build's).
    const char* keep = std::getenv("SORTPLAY_RESIZE_SHOTS");
    const std::string shots = keep && *keep ? keep : std::filesystem::current_path().string();

    struct Path {
        const char* name;
        std::string env;
        const char* said; // how the window presents, as the shell logs it
        int rounds;
        bool fullscreen = false; // started with --fullscreen
    } const paths[] = {
        {"glx", "SDL_VIDEO_X11_FORCE_EGL=0", "copied to the window, no swap", 20},
        {"egl", "SDL_VIDEO_X11_FORCE_EGL=1", "preserved swap", 5},
        {"glx-fullscreen", "SDL_VIDEO_X11_FORCE_EGL=0", "copied to the window, no swap", 0, true},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        Child xvfb;
        std::string display;
        ASSERT_TRUE(StartXvfb(xvfb, &display)) << "Xvfb did not start";
        Display* x = nullptr;
        for (const auto end = Clock::now() + std::chrono::seconds(10); !x && Clock::now() < end;)
            if (!(x = XOpenDisplay(display.c_str())))
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_NE(x, nullptr) << "cannot open " << display;
        struct CloseDisplay {
            Display* x;
            ~CloseDisplay() { XCloseDisplay(x); }
        } closeDisplay{x};
        XSetErrorHandler(&NoteXError);
        // A window manager, for full screen (without one SDL only believes it is).
        Child windowManager;
        ASSERT_TRUE(windowManager.Start(
            {"openbox", "--sm-disable"},
            {"DISPLAY=" + display, "XDG_CONFIG_HOME=" + ScratchDir(), "XDG_CACHE_HOME=" + ScratchDir()}));
        for (const auto end = Clock::now() + std::chrono::seconds(20);
             windowManager.Running() && !WindowManagerRunning(x) && Clock::now() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(WindowManagerRunning(x)) << "openbox did not start";

        const std::string log = ScratchDir() + "/resize-" + path.name + ".log";
        Child game;
        std::vector<std::string> args = {SORTPLAY_NATIVE_BIN, "--scene", "0", "--seed", "1", "--no-settings"};
        if (path.fullscreen) args.push_back("--fullscreen");
        ASSERT_TRUE(
            game.Start(args,
                       {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", path.env,
                        "SORTPLAY_TIMING=1", std::string("SORTPLAY_ATLAS_DIR=") + SORTPLAY_ATLAS_DIR},
                       log));
        const auto said = [&] {
            std::ifstream in(log);
            std::stringstream text;
            text << in.rdbuf();
            return "(the game said: " + text.str() + ")";
        };

        // The window appears; it goes to the top-left corner so every size asked for stays on the screen.
        Window w = 0;
        for (const auto end = Clock::now() + std::chrono::seconds(30);
             !w && game.Running() && Clock::now() < end;)
            if (!(w = FindWindow(x, DefaultRootWindow(x), "Sortplay")))
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_NE(w, 0u) << "no window " << said();
        const std::string xdo = "DISPLAY=" + display + " timeout 20 xdotool ";
        const std::string id = std::to_string(w);
        if (!path.fullscreen) {
            // Not `--sync`, and asked again each second: under load the window
            // manager can place a newly mapped window after our move, and
            // `--sync` then waits out its timeout for a move that was undone.
            for (const auto end = Clock::now() + std::chrono::seconds(20);
                 game.Running() && !NearTopLeft(x, w) && Clock::now() < end;) {
                ASSERT_TRUE(Shell(xdo + "windowmove " + id + " 0 0"));
                for (const auto again = Clock::now() + std::chrono::seconds(1);
                     !NearTopLeft(x, w) && Clock::now() < again;)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            ASSERT_TRUE(NearTopLeft(x, w)) << "the window did not go to the top-left corner " << said();
        }

        int step = 0;
        // Waits for the window to be `width` x `height` and to show the scene at that size.
        const auto expect = [&](const std::string& what, int width, int height) {
            ++step;
            int ww = 0, wh = 0;
            for (const auto end = Clock::now() + std::chrono::seconds(10);
                 game.Running() && Clock::now() < end &&
                 !(WindowSize(x, w, &ww, &wh) && ww == width && wh == height);)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!game.Running()) return "the game ended after " + what + " " + said();
            if (ww != width || wh != height)
                return what + ": the window is " + std::to_string(ww) + "x" + std::to_string(wh) + ", not " +
                       std::to_string(width) + "x" + std::to_string(height);
            const Picture& want = reference.At(width, height);
            Picture got;
            std::string why = "nothing captured";
            for (const auto end = Clock::now() + std::chrono::seconds(20);
                 game.Running() && Clock::now() < end;) {
                if (Capture(x, w, width, height, got) && (why = Departure(got, want)).empty()) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (!game.Running()) return "the game ended after " + what + " " + said();
            const std::string file = shots + "/" + path.name + "-" + std::to_string(step) + "-" +
                                     std::to_string(width) + "x" + std::to_string(height) + ".png";
            if (!why.empty() || keep) gl::WritePng(file, got.width, got.height, got.rgba);
            if (!why.empty()) gl::WritePng(file + ".drawn.png", want.width, want.height, want.rgba);
            if (!why.empty())
                return what + " to " + std::to_string(width) + "x" + std::to_string(height) + ": " + why +
                       " (the window: " + file + ", drawn: " + file + ".drawn.png)";
            return std::string();
        };
        if (path.fullscreen) {
            ASSERT_EQ(expect("the first frame", kScreenWidth, kScreenHeight), "");
            ASSERT_TRUE(Shell(xdo + "windowfocus --sync " + id + " key F11"));
            ASSERT_EQ(expect("F11 (windowed)", 1280, 720), "");
            ASSERT_TRUE(Shell(xdo + "windowfocus --sync " + id + " key F11"));
            ASSERT_EQ(expect("F11 again (full screen)", kScreenWidth, kScreenHeight), "");
        } else {
            ASSERT_EQ(expect("the first frame", 1280, 720), "");
        }
        ASSERT_TRUE(Shell("grep -q '" + std::string(path.said) + "' '" + log + "'")) << said();
        for (int round = 0; round < path.rounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round + 1));
            // Sizes that change from round to round: wider and narrower than
            // 16:9, a pixel larger than the first window, odd ones.
            const int grownW = 1281 + round * 31, grownH = 720 + round * 13;
            const int shrunkW = 960 - round * 29, shrunkH = 600 - round * 11;
            ASSERT_TRUE(Shell(xdo + "windowsize " + id + " " + std::to_string(grownW) + " " +
                              std::to_string(grownH)));
            ASSERT_EQ(expect("growing", grownW, grownH), "");
            ASSERT_TRUE(Shell(xdo + "windowsize " + id + " " + std::to_string(shrunkW) + " " +
                              std::to_string(shrunkH)));
            ASSERT_EQ(expect("shrinking", shrunkW, shrunkH), "");
            ASSERT_TRUE(Shell(xdo + "windowfocus --sync " + id + " key F11"));
            ASSERT_EQ(expect("F11 (full screen)", kScreenWidth, kScreenHeight), "");
            ASSERT_TRUE(Shell(xdo + "windowfocus --sync " + id + " key F11"));
            ASSERT_EQ(expect("F11 again (windowed)", shrunkW, shrunkH), "");
        }
        EXPECT_TRUE(game.Stop(10)) << "the game did not end when asked";
        EXPECT_TRUE(game.exited && WIFEXITED(game.status) && WEXITSTATUS(game.status) == 0) << said();
    }
}

} // namespace
} // namespace sp::test
