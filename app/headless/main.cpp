// sortplay-headless: runs a scene without a window.
//   sortplay-headless [--scene N] [--seed S] [--seconds T] [--input FILE] [--autoplay]
//                     [--trace FILE|-] [--dump-at T] [--root DIR]
#include "app/headless/runner.h"

#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {
volatile bool g_stop = false;
void OnSignal(int) {
    g_stop = true;
}

const char* kUsage =
    "usage: sortplay-headless [--scene N] [--seed S] [--seconds T] [--input FILE] [--autoplay]\n"
    "                         [--trace FILE|-] [--dump-at T] [--root DIR]\n";
} // namespace

int main(int argc, char** argv) {
    headless::RunOptions o;
    o.root = SORTPLAY_SOURCE_ROOT;
    if (const char* r = std::getenv("SORTPLAY_ROOT")) o.root = r;
    std::vector<std::string> extra;
    std::string error;
    if (!headless::ParseArgs(argc, argv, o, extra, &error)) {
        std::cerr << "sortplay-headless: " << error << "\n" << kUsage;
        return 2;
    }
    std::ofstream traceFile;
    for (size_t i = 0; i + 1 < extra.size(); i += 2) {
        const std::string& k = extra[i];
        const std::string& v = extra[i + 1];
        if (k == "--root") {
            o.root = v;
        } else if (k == "--input") {
            std::ifstream in(v);
            if (!in) {
                std::cerr << "sortplay-headless: cannot read input script '" << v << "'\n";
                return 2;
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
                    return 2;
                }
                o.trace = &traceFile;
            }
        } else if (k == "--screenshot") {
            std::cerr
                << "sortplay-headless: --screenshot needs the renderer, which this build does not have\n";
            return 2;
        }
    }
    o.dump = &std::cout;
    o.stop = &g_stop;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::ios::sync_with_stdio(false);
    headless::RunResult r = headless::Run(o);
    if (r.exitCode != 0)
        std::cerr << "sortplay-headless: " << r.message << "\n";
    else if (o.autoplay)
        std::cerr << "sortplay-headless: autoplay completed the game in " << r.frames << " frames\n";
    return r.exitCode;
}
