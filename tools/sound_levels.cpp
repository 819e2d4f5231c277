// Levels of the game's sounds: peak, RMS and integrated loudness per clip.
//
//   sound_levels FILE...              a table of the files
//   sound_levels --measure FILE       "LUFS PEAK_DB" of the file alone (for
//                                     tools/make_sounds.sh, which sets levels by it)
//   sound_levels --check SOUNDS_JSON  every clip of the catalog against the set's
//                                     targets by role; exits 1 where one is outside
//
// The set's targets: effects -18 LUFS, the panda's voice a little above them
// at -16, music well below at -26, each within 1.5 LU; no clip peaks above
// -0.9 dBFS; the whole set under 600 KB.
#include "platform/audio/audio.h"
#include "platform/audio/decode.h"
#include "platform/audio/loudness.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

struct Target {
    const char* role;
    double lufs;
};
constexpr Target kTargets[] = {{"effect", -18.0}, {"voice", -16.0}, {"music", -26.0}};
constexpr double kToleranceLu = 1.5;
constexpr double kPeakCeilingDb = -0.9;
constexpr double kSetBudgetBytes = 600 * 1024;

bool Measure(const std::string& path, sp::PcmClip& clip, sp::SoundLevels& levels) {
    std::string error;
    if (!sp::DecodeSoundFile(path, &clip, &error)) {
        std::fprintf(stderr, "sound_levels: %s\n", error.c_str());
        return false;
    }
    levels = sp::MeasureLevels(clip);
    return true;
}

int Check(const std::string& catalogPath) {
    sp::SoundCatalog catalog;
    catalog.Load(catalogPath);
    const std::filesystem::path dir = std::filesystem::path(catalogPath).parent_path();
    int faults = 0;
    double bytes = 0;
    std::printf("%-16s %-6s %7s %9s %8s %8s  %s\n", "clip", "role", "seconds", "peak dBFS", "RMS dBFS",
                "LUFS", "target");
    for (const auto& [name, info] : catalog.all()) {
        const std::string path = (dir / info.source).string();
        sp::PcmClip clip;
        sp::SoundLevels levels;
        if (!Measure(path, clip, levels)) {
            ++faults;
            continue;
        }
        bytes += double(std::filesystem::file_size(path));
        const Target* target = nullptr;
        for (const Target& t : kTargets)
            if (info.role == t.role) target = &t;
        std::string verdict;
        if (!target) {
            verdict = "unknown role '" + info.role + "'";
        } else if (std::abs(levels.loudness - target->lufs) > kToleranceLu) {
            char line[64];
            std::snprintf(line, sizeof line, "outside %.1f +- %.1f LUFS", target->lufs, kToleranceLu);
            verdict = line;
        } else if (levels.peakDb > kPeakCeilingDb) {
            verdict = "peak above -0.9 dBFS";
        }
        std::printf("%-16s %-6s %7.2f %9.1f %8.1f %8.1f  %s\n", name.c_str(), info.role.c_str(),
                    clip.seconds(), levels.peakDb, levels.rmsDb, levels.loudness,
                    verdict.empty() ? "ok" : verdict.c_str());
        if (!verdict.empty()) ++faults;
    }
    std::printf("set: %zu clips, %.1f KB\n", catalog.all().size(), bytes / 1024);
    if (bytes > kSetBudgetBytes) {
        std::printf("sound_levels: the set is larger than 600 KB\n");
        ++faults;
    }
    if (faults) std::printf("sound_levels: %d clip(s) outside the set's targets\n", faults);
    return faults ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string first = argc > 1 ? argv[1] : "";
        if (first == "--check" && argc == 3) return Check(argv[2]);
        if (first == "--measure" && argc == 3) {
            sp::PcmClip clip;
            sp::SoundLevels levels;
            if (!Measure(argv[2], clip, levels)) return 1;
            std::printf("%.3f %.3f\n", levels.loudness, levels.peakDb);
            return 0;
        }
        if (argc < 2 || first.starts_with("--")) {
            std::fprintf(stderr, "usage: sound_levels FILE... | --measure FILE | --check SOUNDS_JSON\n");
            return 2;
        }
        int faults = 0;
        for (int i = 1; i < argc; ++i) {
            sp::PcmClip clip;
            sp::SoundLevels levels;
            if (!Measure(argv[i], clip, levels)) {
                ++faults;
                continue;
            }
            std::printf("%-40s %7.2f s  peak %6.1f dBFS  RMS %6.1f dBFS  %6.1f LUFS\n", argv[i],
                        clip.seconds(), levels.peakDb, levels.rmsDb, levels.loudness);
        }
        return faults ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sound_levels: %s\n", e.what());
        return 1;
    }
}
