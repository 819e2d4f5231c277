// The native program's command line, where it finds its data, and its log.
#pragma once

#include <cstdint>
#include <string>

namespace native {

struct Options {
    int scene = 0;
    uint32_t seed = 1;
    bool fullscreen = false;
    long long frames = -1;     ///< quit after this many ticks (smoke tests); -1: run until closed
    long long tourSeconds = 0; ///< > 0: visit every scene in turn, this long each
    int tourRounds = 2;        ///< how many times round all the scenes
    std::string script;        ///< input script file, or empty
    bool autoplay = false;
    std::string settingsFile; ///< empty: no settings kept
    bool help = false, version = false;
};

/// Reads the command line into `options`; -1 to go on, or the exit status
/// (the help, the version, or a bad argument, with the usage printed).
int ReadArgs(int argc, char** argv, Options& options);

/// The project root (scenes/, assets/) and the folder of the built atlas.
struct DataPaths {
    std::string root, atlasDir;
};
/// SORTPLAY_ROOT and SORTPLAY_ATLAS_DIR from the environment; installed, the
/// data folder beside the program; otherwise the tree it was built from.
DataPaths FindData();

/// "sortplay: LINE" on stderr.
void Log(const std::string& line);

} // namespace native
