// libFuzzer targets for everything the game reads from a file: a scene, a
// template, an animation clip file, the scene index, an input script, a PNG
// atlas page, an OGG or WAV sound. Built once per target (FUZZ_TARGET names
// it) by the fuzz preset with clang's -fsanitize=fuzzer,address,undefined.
//
// The rule each target checks: any bytes at all give either a result or one
// clear error naming the file, never a crash, a sanitizer report or an
// exception other than the loader's own LoadError escaping.
#include "app/headless/runner.h"
#include "platform/anim/clip.h"
#include "platform/audio/decode.h"
#include "platform/core/library.h"
#include "platform/render/gl/atlas.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

/// A scratch project root: a copy of the real assets and scenes (the game reads no file whose real path
/// leaves its folder), with the fuzzed file written where the target reads it.
const std::string& ScratchRoot() {
    static const std::string root = [] {
        const fs::path source = SORTPLAY_SOURCE_ROOT;
        char pattern[] = "/tmp/sortplay-fuzz-XXXXXX";
        const fs::path dir = mkdtemp(pattern);
        fs::copy(source / "assets", dir / "assets", fs::copy_options::recursive);
        fs::copy(source / "scenes", dir / "scenes", fs::copy_options::recursive);
        return dir.string();
    }();
    return root;
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

/// A fresh library on the scratch root with its index read (nothing cached between inputs).
sp::SceneLibrary Library() {
    sp::SceneLibrary library(ScratchRoot());
    library.LoadIndex();
    return library;
}

/// The error a loader gives must name the file it was reading.
void ExpectNamed(const std::string& error, const std::string& file) {
    if (error.empty() || error.find(file) == std::string::npos) {
        std::fprintf(stderr, "error does not name %s: '%s'\n", file.c_str(), error.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string root = ScratchRoot();
#if FUZZ_TARGET_scene
    Write(root + "/scenes/fuzz.json", data, size);
    sp::SceneLibrary library = Library();
    try {
        library.SceneFile("scenes/fuzz.json");
    } catch (const sp::LoadError& e) {
        ExpectNamed(e.what(), "fuzz.json");
    }
#elif FUZZ_TARGET_template
    Write(root + "/scenes/templates/fuzz.json", data, size);
    sp::SceneLibrary library = Library();
    try {
        library.LoadTemplate("templates/fuzz.json");
    } catch (const sp::LoadError& e) {
        ExpectNamed(e.what(), "fuzz.json");
    }
#elif FUZZ_TARGET_clip
    Write(root + "/scenes/animations/fuzz.json", data, size);
    sp::SceneLibrary library = Library();
    try {
        sp::LoadClipFile("animations/fuzz.json", library);
    } catch (const sp::LoadError& e) {
        ExpectNamed(e.what(), "fuzz.json");
    }
#elif FUZZ_TARGET_index
    Write(root + "/scenes/index.json", data, size);
    sp::SceneLibrary library(root);
    try {
        library.LoadIndex();
    } catch (const sp::LoadError& e) {
        ExpectNamed(e.what(), "index.json");
    }
#elif FUZZ_TARGET_input_script
    headless::InputScript script;
    std::string error;
    if (!script.Parse(std::string(reinterpret_cast<const char*>(data), size), &error) && error.empty())
        std::abort();
    for (int64_t f = 0; f < 4; ++f)
        script.Frame(f);
#elif FUZZ_TARGET_png
    sp::gl::AtlasPage page;
    page.file = root + "/fuzz.png";
    Write(page.file, data, size);
    std::string error;
    if (!page.Decode(&error)) ExpectNamed(error, "fuzz.png");
#elif FUZZ_TARGET_sound
    sp::PcmClip clip;
    std::string error;
    if (!sp::DecodeSound(data, size, "fuzz.ogg", &clip, &error)) ExpectNamed(error, "fuzz.ogg");
#else
#error "FUZZ_TARGET_<name> names the target"
#endif
    return 0;
}
