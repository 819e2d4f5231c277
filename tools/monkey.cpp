// sortplay-monkey: the monkey and the soak, long runs outside ./test.
//   sortplay-monkey [--events N] [--seed S] [--per-scene N] [--sound 0|1]
//                                                             monkey over every scene until N events
//                                                             (with a mixer counting voices unless --sound 0)
//   sortplay-monkey --soak SECONDS [--seed S]                 cycles of every scene, monkey then
//                                                             autoplay, with memory after each cycle
// Prints one line of figures per round; exits 1 on the first fault.
#include "app/headless/monkey.h"
#include "platform/core/library.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Reads the process's resident set size in kB from Linux's /proc/self/status, word by word: a line
// "VmRSS: 5120 kB" gives 5120. Returns -1 when the file can't be opened or has no such field.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        // Drops the rest of a line that isn't wanted, so the next word read is again a field name
        // and not a value.
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    int64_t events = 100000, perScene = 5000;
    double soakSeconds = 0;
    uint32_t seed = 1;
    bool sound = true;
    // Arguments go in pairs of option and value, so i steps by 2. Every value passes through a
    // double, which keeps whole numbers exact up to 2^53.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const double v = std::strtod(argv[i + 1], nullptr);
        if (a == "--events")
            events = int64_t(v);
        else if (a == "--per-scene")
            perScene = int64_t(v);
        else if (a == "--seed")
            seed = uint32_t(v);
        else if (a == "--soak")
            soakSeconds = v;
        else if (a == "--sound")
            sound = v != 0;
        else {
            std::cerr << "sortplay-monkey: unknown argument '" << a << "'\n";
            // Status 2 marks a bad command line; 1 is kept for a fault or an index that won't
            // load.
            return 2;
        }
    }
    headless::MonkeyOptions o;
    o.root = SORTPLAY_SOURCE_ROOT;
    // The environment variable wins over the built-in root, and has to be read before the library
    // below is made from o.root.
    if (const char* r = std::getenv("SORTPLAY_ROOT")) o.root = r;
    sp::SceneLibrary index(o.root);
    try {
        index.LoadIndex();
    } catch (const sp::LoadError& e) {
        std::cerr << "sortplay-monkey: " << e.what() << "\n";
        return 1;
    }
    // Scene numbers are probed from 0 to 999 in rising order; a scene numbered 1000 or more would
    // not be played.
    for (int s = 0; s < 1000; ++s)
        if (index.HasScene(s)) o.scenes.push_back(s);
    o.eventsPerScene = perScene;
    o.sound = sound;
    const auto start = std::chrono::steady_clock::now();
    // Wall-clock time since the start, for the printed figures only; the soak's length is measured
    // on the engine's clock instead.
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    if (soakSeconds > 0) {
        // One simulated hour on one engine: each cycle is every scene, monkey then
        // autoplay; the resident size and the engine's counts after each cycle.
        long firstCycleKb = -1, highestKb = 0;
        size_t firstObjects = 0, mostObjects = 0;
        o.seed = seed;
        // A ceiling too high to matter: the callback's return value is meant to end the soak.
        o.rounds = 1 << 30;
        o.afterRound = [&](sp::Engine& e, int round, int64_t events) {
            const long kb = ResidentKilobytes();
            const headless::EngineCounts counts = headless::CountEngine(e);
            // The first cycle is the baseline and stays out of the maxima, so what is loaded once
            // and kept doesn't count as growth.
            if (round == 0) {
                firstCycleKb = kb;
                firstObjects = counts.objects;
            } else {
                highestKb = std::max(highestKb, kb);
                mostObjects = std::max(mostObjects, counts.objects);
            }
            std::printf(
                "soak: cycle %d, %.1f simulated minutes, %lld events, RSS %ld kB (%+ld kB since cycle 1), "
                "%zu objects, %zu gestures, %.0f s\n",
                round + 1, e.time() / 60, (long long)events, kb, kb - firstCycleKb, counts.objects,
                counts.gestures, seconds());
            std::fflush(stdout);
            // Compares simulated seconds, and only after a whole cycle, so a soak can run past the
            // time asked for.
            return e.time() < soakSeconds;
        };
        headless::MonkeyResult r = headless::RunMonkey(o);
        if (!r.ok) {
            std::cout << "soak: fault: " << r.fault << "\n";
            return 1;
        }
        const long growth = highestKb - firstCycleKb;
        std::printf(
            "soak: %lld events, RSS after cycle 1 %ld kB, highest after it %ld kB (%+ld kB); objects after "
            "cycle 1 %zu, most after it %zu\n",
            (long long)r.events, firstCycleKb, highestKb, growth, firstObjects, mostObjects);
        // Growth of exactly 1024 kB passes and 1025 fails, while a single object above the first
        // cycle's count fails. After only one cycle both maxima are still 0, so the result is 0.
        return growth > 1024 || mostObjects > firstObjects ? 1 : 0;
    }
    int64_t done = 0, frames = 0, worldCarries = 0, canvasCarries = 0;
    // The total is checked between rounds, so the last round may carry it past the number asked
    // for.
    for (int round = 1; done < events; ++round) {
        // Rounds count from 1, so the default seed 1 plays its first round with seed 2. To replay
        // a fault printed with seed 7, pass --seed 6.
        o.seed = seed + uint32_t(round);
        headless::MonkeyResult r = headless::RunMonkey(o);
        // Totals are added before the fault check, so the fault line's count includes the failing
        // round's events.
        done += r.events;
        frames += r.frames;
        worldCarries += r.worldCarries;
        canvasCarries += r.canvasCarries;
        if (!r.ok) {
            std::cout << "monkey: seed " << o.seed << " fault after " << done << " events: " << r.fault
                      << "\n";
            return 1;
        }
        std::printf(
            "monkey: round %d (seed %u): %lld events, %lld frames, %d scenes finished after it, %.0f s\n",
            round, o.seed, (long long)done, (long long)frames, r.finished, seconds());
        std::fflush(stdout);
    }
    std::printf("monkey: %lld events over %zu scenes in %.0f s, no fault; a carried picture under its finger "
                "in %lld frames (world) and %lld (canvas)\n",
                (long long)done, o.scenes.size(), seconds(), (long long)worldCarries,
                (long long)canvasCarries);
    return 0;
}
