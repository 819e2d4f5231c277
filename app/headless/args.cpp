// The command line of `sortplay-headless`.
#include "app/headless/runner.h"

#include "platform/core/library.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace headless {

namespace {
/// The longest run, wait or time a command line may name: a day, as in input scripts.
constexpr double kLongestSeconds = 86400;

/// A whole number from 0 to `max`, digits only.
bool WholeNumber(const char* v, unsigned long long max, unsigned long long& out) {
    // An empty word must stop here, since the parse below needs at least one digit to work on.
    if (!v || !*v) return false;
    const char* end = v + std::strlen(v);
    auto [at, fault] = std::from_chars(v, end, out);
    // from_chars takes no sign or leading space for an unsigned type, so "-1" and "+5" fail; the
    // end test refuses "12x". A number too large for out sets fault, and one that fits but passes
    // max, like 4294967296 for a seed, fails the last test, so the callers' casts cannot wrap.
    return fault == std::errc() && at == end && out <= max;
}

/// Seconds from 0 to a day, as `--seconds`, `--dump-at` and `--screenshot` take them.
bool Seconds(const std::string& v, double& out) {
    // strtod would leave end at the start of an empty string, which the test below would take for
    // a fully read 0.
    if (v.empty()) return false;
    char* end = nullptr;
    out = std::strtod(v.c_str(), &end);
    // strtod also reads "inf" and "nan", which isfinite refuses; "1e5" is read as 100000 and fails
    // the upper bound.
    return end == v.c_str() + v.size() && std::isfinite(out) && out >= 0 && out <= kLongestSeconds;
}
} // namespace

// Arguments are taken left to right and the first bad one ends the parse, leaving o and extra with
// what came before it. A repeated option overwrites its earlier value, except --dump-at and
// --screenshot, which add to their lists.
bool ParseArgs(int argc, char** argv, RunOptions& o, std::vector<std::string>& extra, std::string* error) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A new option with a value must be named here as well as below, or it is refused as
        // unknown; one named only here lands in extra.
        const bool takesValue = a == "--scene" || a == "--seed" || a == "--seconds" || a == "--dump-at" ||
                                a == "--size" || a == "--input" || a == "--trace" || a == "--root" ||
                                a == "--screenshot" || a == "--settings";
        if (a == "--autoplay") {
            o.autoplay = true;
            // `--autoplay taps`: by taps alone; `--autoplay keys`: by the switch scanner's keys alone.
            if (i + 1 < argc && std::strcmp(argv[i + 1], "taps") == 0) {
                o.autoplayTaps = true;
                // The mode word is consumed here, or the next turn would refuse it as an unknown
                // argument. Any other word after --autoplay is left to be parsed by itself.
                ++i;
            } else if (i + 1 < argc && std::strcmp(argv[i + 1], "keys") == 0) {
                o.autoplayKeys = true;
                ++i;
            }
            continue;
        }
        if (a == "--from-tile") {
            o.fromTile = true;
            continue;
        }
        if (a == "--no-settings") {
            // This also drops a file named by an earlier --settings, while a later one sets it
            // again.
            o.settingsFile.clear();
            continue;
        }
        if (!takesValue) return fail("unknown argument '" + a + "'");
        if (i + 1 >= argc) return fail(a + " takes a value");
        const std::string v = argv[++i];
        unsigned long long whole = 0;
        double t = 0;
        if (a == "--scene") {
            if (!WholeNumber(v.c_str(), std::numeric_limits<int>::max(), whole))
                return fail("--scene takes a scene index, a whole number from 0 to " +
                            std::to_string(std::numeric_limits<int>::max()) + ", got '" + v + "'");
            o.scene = int(whole);
        } else if (a == "--seed") {
            if (!WholeNumber(v.c_str(), std::numeric_limits<uint32_t>::max(), whole))
                return fail("--seed takes a whole number from 0 to 4294967295, got '" + v + "'");
            o.seed = uint32_t(whole);
        } else if (a == "--seconds") {
            if (!Seconds(v, t) || t == 0)
                return fail("--seconds takes a positive number of seconds up to 86400, got '" + v + "'");
            o.seconds = t;
        } else if (a == "--dump-at") {
            if (!Seconds(v, t))
                return fail("--dump-at takes a time from 0 to 86400 seconds, got '" + v + "'");
            o.dumpAt.push_back(t);
        } else if (a == "--size") {
            int w = 0, h = 0;
            char tail = 0;
            // The %c catches leftovers: "844x390" fills two fields, "844x390p" three and "844"
            // one, so only exactly two will do.
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 8192 ||
                h > 8192)
                return fail("--size takes WxH in pixels, each from 1 to 8192 (like 844x390)");
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (a == "--settings") {
            if (v.empty()) return fail("--settings takes a file");
            o.settingsFile = v;
        } else if (a == "--screenshot") {
            // The first colon splits the value, so the file name may hold more: "2.5:a:b.png" is
            // time 2.5 and file "a:b.png".
            const size_t colon = v.find(':');
            if (colon == std::string::npos || colon + 1 >= v.size() || !Seconds(v.substr(0, colon), t))
                return fail("--screenshot takes T:FILE.png (T from 0 to 86400 seconds), got '" + v + "'");
            // The time becomes the nearest tick: at 60 ticks a second, 2.5 is tick 150.
            o.screenshots.push_back(
                {int64_t(std::llround(t * sp::Engine::kTicksPerSecond)), v.substr(colon + 1)});
        } else {
            // Name and value go in as neighbours, so extra has to be read in pairs.
            extra.push_back(a); // --input, --trace, --root: files the command opens
            extra.push_back(v);
        }
    }
    return true;
}

} // namespace headless
