// The page's decoder, in a worker of its own (decoder.js + decoder.wasm): the
// atlas pages and the music are decoded here by the same code the game uses
// everywhere else (AtlasPage::Decode, DecodeSound), so the pixels and the
// samples are the very same, while the page's main thread goes on drawing
// frames. decode_worker.js carries the messages; off_thread.h is the other side.
#include "platform/audio/decode.h"
#include "platform/render/gl/atlas.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
struct Result {
    int width = 0, height = 0; // a page; a sound: its rate and channels
    size_t size = 0;           // bytes at the returned pointer
    std::string error;
};
Result g_result;
} // namespace

/// Checks the `size` bytes at `bytes` of page file `name` whole (`width` x
/// `height` as the atlas says, see AtlasPage::Check) and decodes them into
/// straight RGBA; the pixels (free them) or null, with the reason in decoder_error().
extern "C" EMSCRIPTEN_KEEPALIVE uint8_t* decoder_page(const char* name, const uint8_t* bytes, int size,
                                                      int width, int height) {
    g_result = {};
    sp::gl::AtlasPage page;
    page.file = name;
    page.width = width;
    page.height = height;
    if (!page.CheckBytes(std::string(reinterpret_cast<const char*>(bytes), size_t(size)), &g_result.error) ||
        !page.Decode(&g_result.error))
        return nullptr;
    g_result.width = page.width;
    g_result.height = page.height;
    g_result.size = page.rgba.size();
    auto* out = static_cast<uint8_t*>(std::malloc(page.rgba.size()));
    if (out) std::memcpy(out, page.rgba.data(), page.rgba.size());
    return out;
}

/// Decodes a sound file's bytes into interleaved float samples (free them), or null.
extern "C" EMSCRIPTEN_KEEPALIVE float* decoder_sound(const char* name, const uint8_t* bytes, int size) {
    g_result = {};
    sp::PcmClip clip;
    if (!sp::DecodeSound(bytes, size_t(size), name, &clip, &g_result.error)) return nullptr;
    g_result.width = clip.sampleRate;
    g_result.height = clip.channels;
    g_result.size = clip.samples.size() * sizeof(float);
    auto* out = static_cast<float*>(std::malloc(g_result.size ? g_result.size : 1));
    if (out) std::memcpy(out, clip.samples.data(), g_result.size);
    return out;
}

extern "C" EMSCRIPTEN_KEEPALIVE int decoder_width() {
    return g_result.width;
}
extern "C" EMSCRIPTEN_KEEPALIVE int decoder_height() {
    return g_result.height;
}
extern "C" EMSCRIPTEN_KEEPALIVE double decoder_size() {
    return double(g_result.size);
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* decoder_error() {
    return g_result.error.c_str();
}
