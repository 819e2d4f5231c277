// Files the fuzzers (tools/fuzz/) found faults with, kept under
// tests/fixtures/fuzz/<kind>/: each now gives one error naming the file, and
// nothing else (no crash, no sanitizer report, no other exception).
#include "platform/audio/decode.h"
#include "platform/core/library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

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

TEST(FuzzFindings, BrokenSceneFilesAreOneErrorNamingTheFile) {
    // A copy of the slot fixture with each finding as a scene file beside its own.
    const fs::path root = fs::temp_directory_path() / ("sortplay-findings-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::copy(fs::path(SORTPLAY_TEST_FIXTURES) / "slot", root, fs::copy_options::recursive);
    for (const fs::path& file : Findings("scene")) {
        fs::copy_file(file, root / "scenes" / file.filename());
        sp::SceneLibrary library(root.string());
        library.LoadIndex();
        const std::string rel = "scenes/" + file.filename().string();
        try {
            library.SceneFile(rel);
            ADD_FAILURE() << rel << " loaded";
        } catch (const sp::LoadError& e) {
            const std::string error = e.what();
            EXPECT_EQ(error.rfind(rel + ": ", 0), 0u) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
    fs::remove_all(root);
}
