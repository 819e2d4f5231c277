/*
 * Turns the command line into options, works out which folders hold the game's data, and writes
 * log lines to stderr. ReadArgs fills in the default settings path, lets ParseArgs overwrite the
 * options from left to right, and then decides whether the program goes on or ends with a status.
 * FindData doesn't depend on the options: it combines build-time macros, an installed folder and
 * environment variables, with the environment winning.
 */
#include "app/native/native_setup.h"

#include "app/headless/install_root.h"
#include "platform/core/settings.h"

#include <cstdio>
#include <cstdlib>

namespace native {

namespace {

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

// Later arguments overwrite earlier ones, so of --settings and --no-settings the last one given
// counts. On false, `error` is set and `o` keeps whatever was parsed before the bad argument.
bool ParseArgs(int argc, char** argv, Options& o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Shared by the numeric options: it takes the next argument as the value and moves `i`
        // past it, so the loop doesn't read the value as an option.
        auto number = [&](long long low, long long high, long long& out) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            const char* text = argv[++i];
            char* end = nullptr;
            out = std::strtoll(text, &end, 10);
            // An empty value fails on *text, and trailing characters fail on *end: "12x" stops at
            // the x. A number too big for long long comes back from strtoll as its limit, which
            // lies outside every range used here, so errno needs no check.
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
            // The upper bound is the largest uint32_t, so the cast below loses nothing.
            if (!number(0, 4294967295LL, value)) return false;
            o.seed = uint32_t(value);
        } else if (arg == "--frames") {
            // Starting at 1 keeps the default -1 as the only way to say no limit.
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
            // An empty name is refused because an empty settingsFile means that no settings are
            // kept.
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

// A variable set to an empty string counts as unset.
std::string FromEnv(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

} // namespace

int ReadArgs(int argc, char** argv, Options& options) {
    // Set before parsing, so that --settings can replace it and --no-settings can clear it.
    options.settingsFile = sp::DefaultSettingsPath();
    if (std::string error; !ParseArgs(argc, argv, options, &error)) {
        std::fprintf(stderr, "sortplay: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    // Reached only once the whole line has parsed, so --help followed by an unknown argument still
    // ends with 2. With both --help and --version, the help wins.
    if (options.help) {
        std::printf("%s\n%s", kUsage, kHelp);
        return 0;
    }
    if (options.version) {
        std::printf("sortplay %s\n", SORTPLAY_VERSION);
        return 0;
    }
    return -1;
}

DataPaths FindData() {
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
    DataPaths paths;
    // Must come before builtAtlas, which may be built from it: with no installed folder and no
    // atlas macro, SORTPLAY_ROOT=/x gives the atlas folder /x/assets.
    paths.root = FromEnv("SORTPLAY_ROOT", installed.empty() ? builtRoot : installed);
#ifdef SORTPLAY_ATLAS_DIR
    const std::string builtAtlas = SORTPLAY_ATLAS_DIR;
#else
    const std::string builtAtlas = paths.root + "/assets";
#endif
    // With an installed folder the atlas comes from there even when SORTPLAY_ROOT moves the root;
    // only the SORTPLAY_ATLAS_DIR variable moves it.
    paths.atlasDir = FromEnv("SORTPLAY_ATLAS_DIR", installed.empty() ? builtAtlas : installed + "/assets");
    return paths;
}

void Log(const std::string& line) {
    // The line is passed as an argument, not as the format, so a percent sign in it prints as it
    // is.
    std::fprintf(stderr, "sortplay: %s\n", line.c_str());
}

} // namespace native
