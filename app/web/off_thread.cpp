#include "app/web/off_thread.h"

#include "platform/core/data_file.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <map>
#include <utility>

namespace sp::web {
namespace {

struct Asked {
    std::function<void(gl::PagePixels)> page;
    std::function<void(bool, PcmClip)> sound;
};
std::map<int, Asked> g_asked;
int g_nextToken = 1;

// A file's bytes, read by the caller, go to the worker as they are.
void Post(int token, const char* kind, const std::string& name, const std::string& bytes, int width,
          int height) {
    EM_ASM(
        {
            var name = UTF8ToString($2);
            var bytes = HEAPU8.slice($3, $3 + $4);
            Module.sortplayDecodeOffThread($0, UTF8ToString($1), name, bytes, $5, $6);
        },
        token, kind, name.c_str(), bytes.data(), bytes.size(), width, height);
}

} // namespace

void DecodePageOffThread(const std::string& path, int width, int height,
                         std::function<void(gl::PagePixels)> done) {
    // Read here, through the opener every file goes through (held to its
    // folder and to the most a page may hold); a refused file is given up at
    // once, and the load that decodes it on this thread says why.
    std::string bytes;
    if (ReadFileAt(path, FileKind::Page, bytes)) {
        done(gl::PagePixels());
        return;
    }
    const int token = g_nextToken++;
    g_asked[token].page = std::move(done);
    Post(token, "page", path, bytes, width, height);
}

void DecodeSoundOffThread(const std::string& name, const std::string& bytes,
                          std::function<void(bool ok, PcmClip clip)> done) {
    const int token = g_nextToken++;
    g_asked[token].sound = std::move(done);
    Post(token, "sound", name, bytes, 0, 0);
}

} // namespace sp::web

/// The worker's answer to `token`: `size` bytes at `data` (malloc'd here, taken
/// over), or null when it failed; a sound's rate and channels in width, height.
extern "C" EMSCRIPTEN_KEEPALIVE void sortplay_decoded(int token, uint8_t* data, double size, int width,
                                                      int height) {
    using namespace sp::web;
    auto it = g_asked.find(token);
    if (it == g_asked.end()) {
        std::free(data);
        return;
    }
    Asked asked = std::move(it->second);
    g_asked.erase(it);
    if (asked.page) {
        asked.page(data ? sp::gl::PagePixels(data, size_t(size)) : sp::gl::PagePixels());
        return;
    }
    sp::PcmClip clip;
    if (data) {
        clip.sampleRate = width;
        clip.channels = height;
        const auto* samples = reinterpret_cast<const float*>(data);
        clip.samples.assign(samples, samples + size_t(size) / sizeof(float));
        std::free(data);
    }
    if (asked.sound) asked.sound(data != nullptr, std::move(clip));
}
