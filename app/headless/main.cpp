// sortplay-headless: runs a scene without a window.
//   sortplay-headless [--scene N] [--seed S] [--seconds T] [--input FILE] [--autoplay [taps|keys]]
//                     [--trace FILE|-] [--dump-at T] [--root DIR] [--screenshot T:FILE.png]
//                     [--size WxH] [--from-tile] [--settings FILE | --no-settings]
//   With no --settings it reads and keeps no settings file: the defaults.
#include "app/headless/install_root.h"
#include "app/headless/runner.h"

#ifdef SORTPLAY_SCREENSHOTS
#include "platform/render/draw_list.h"
#include "platform/render/gl/offscreen.h"
#endif

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {
// Set by the signal handler and polled by Run before each tick through RunOptions::stop, so an
// interrupted run ends between ticks and still flushes its trace.
volatile bool g_stop = false;
void OnSignal(int) {
    g_stop = true;
}

const char* kUsage =
    "usage: sortplay-headless [--scene N] [--seed S] [--seconds T] [--input FILE] [--autoplay [taps|keys]]\n"
    "                         [--trace FILE|-] [--dump-at T] [--root DIR] [--screenshot T:FILE.png]\n"
    "                         [--size WxH] [--from-tile] [--settings FILE | --no-settings]\n";

/// The files the command line names (--root, --input, --trace); false when one cannot be opened.
bool OpenFiles(const std::vector<std::string>& extra, headless::RunOptions& o, std::ofstream& traceFile) {
    for (size_t i = 0; i + 1 < extra.size(); i += 2) {
        const std::string& k = extra[i];
        const std::string& v = extra[i + 1];
        if (k == "--root") {
            o.root = v;
        } else if (k == "--input") {
            std::ifstream in(v);
            if (!in) {
                std::cerr << "sortplay-headless: cannot read input script '" << v << "'\n";
                return false;
            }
            std::stringstream ss;
            ss << in.rdbuf();
            o.inputText = ss.str();
        } else if (k == "--trace") {
            if (v == "-") {
                o.trace = &std::cout;
            } else {
                traceFile.open(v);
                if (!traceFile) {
                    std::cerr << "sortplay-headless: cannot write trace file '" << v << "'\n";
                    return false;
                }
                o.trace = &traceFile;
            }
        }
    }
    return true;
}

#ifdef SORTPLAY_SCREENSHOTS
/// `--screenshot`: the frames drawn by the real renderer on an offscreen GL context.
struct Screenshots {
    sp::gl::OffscreenRenderer shooter;
    sp::DrawList list;
    bool failed = false;

    /// Hooks the run; false when the renderer or the atlas cannot be opened.
    bool SetUp(headless::RunOptions& o, const std::string& installed) {
        if (o.screenshots.empty()) return true;
        std::string error;
        std::string atlas = installed.empty() ? SORTPLAY_ATLAS_DIR : installed + "/assets";
        if (const char* a = std::getenv("SORTPLAY_ATLAS_DIR")) atlas = a;
        // The pages each scene needs, as in the game: resident with their scene.
        sp::gl::Atlas pages;
        if (!shooter.Open(o.screenWidth, o.screenHeight, "", &error) || !pages.Load(atlas, &error, o.scene) ||
            !shooter.renderer().UseAtlas(std::move(pages), &error)) {
            std::cerr << "sortplay-headless: screenshots: " << error << "\n";
            return false;
        }
        o.beforeFirstScene = [this](sp::Engine& e) {
            e.prepareScene = [this](int index, std::string* why) {
                return shooter.renderer().UseScene(index, why);
            };
        };
        o.afterTick = [this, shots = o.screenshots](sp::Engine& e, int64_t frame) {
            for (const headless::Screenshot& shot : shots) {
                if (shot.frame != frame) continue;
                sp::BuildDrawList(e, list);
                std::string err;
                if (!shooter.Screenshot(list, shot.file, &err)) {
                    std::cerr << "sortplay-headless: " << err << "\n";
                    failed = true;
                }
            }
        };
        return true;
    }
};
#endif
} // namespace

int main(int argc, char** argv) {
    headless::RunOptions o;
    o.root = SORTPLAY_SOURCE_ROOT;
#ifdef SORTPLAY_INSTALLED_DATA
    // Installed (libexec/sortplay/): the data beside the program, not the source tree.
    const std::string installed = headless::InstalledDataRoot(SORTPLAY_INSTALLED_DATA);
    if (!installed.empty()) o.root = installed;
#else
    const std::string installed;
#endif
    if (const char* r = std::getenv("SORTPLAY_ROOT")) o.root = r;
    std::vector<std::string> extra;
    std::string error;
    if (!headless::ParseArgs(argc, argv, o, extra, &error)) {
        std::cerr << "sortplay-headless: " << error << "\n" << kUsage;
        return headless::kExitBadArguments;
    }
    std::ofstream traceFile;
    if (!OpenFiles(extra, o, traceFile)) return headless::kExitBadArguments;
    o.dump = &std::cout;
#ifdef SORTPLAY_SCREENSHOTS
    Screenshots shots;
    if (!shots.SetUp(o, installed)) return headless::kExitBadArguments;
#else
    if (!o.screenshots.empty()) {
        std::cerr << "sortplay-headless: this build has no renderer for --screenshot\n";
        return headless::kExitBadArguments;
    }
#endif
    o.stop = &g_stop;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::ios::sync_with_stdio(false);
    headless::RunResult r = headless::Run(o);
    // With autoplay the message says what ended the run, also when it went well.
    if (!r.message.empty()) std::cerr << "sortplay-headless: " << r.message << "\n";
#ifdef SORTPLAY_SCREENSHOTS
    if (r.exitCode == 0 && shots.failed) return 1;
#endif
    return r.exitCode;
}
