// Files the fuzzers (tools/fuzz/) found faults with, kept under
// tests/fixtures/fuzz/<kind>/: each now gives one error naming the file, and
// nothing else (no crash, no sanitizer report, no other exception).
#include "platform/audio/decode.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Findings(const std::string& kind) {
    std::vector<fs::path> out;
    const fs::path dir = fs::path(SORTPLAY_TEST_FIXTURES) / "fuzz" / kind;
    if (fs::is_directory(dir))
        for (const auto& f : fs::directory_iterator(dir))
            out.push_back(f.path());
    return out;
}

} // namespace

TEST(FuzzFindings, BrokenSoundFilesAreOneErrorNamingTheFile) {
    for (const fs::path& file : Findings("sound")) {
        sp::PcmClip clip;
        std::string error;
        EXPECT_FALSE(sp::DecodeSoundFile(file.string(), &clip, &error)) << file;
        EXPECT_NE(error.find(file.filename().string()), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}
