// Decoding off the page's main thread: the atlas pages and the music go to
// the decoder worker (decode_worker.cpp, the game's own decoders), so a scene
// load never holds a frame for them. Each call answers once, on the main
// thread between frames; a failure (no worker, a file it cannot read) answers
// empty, and the caller then decodes on the main thread as before, which says
// what is wrong.
#pragma once

#include "platform/audio/decode.h"
#include "platform/render/gl/atlas.h"

#include <functional>
#include <string>

namespace sp::web {

/// The pixels of page file `path` (in the page's file system), checked whole
/// as AtlasPage::Check does and decoded; none when it fails either.
void DecodePageOffThread(const std::string& path, int width, int height,
                         std::function<void(gl::PagePixels)> done);
/// The samples of a sound file's `bytes`; false when it could not be decoded there.
void DecodeSoundOffThread(const std::string& name, const std::string& bytes,
                          std::function<void(bool ok, PcmClip clip)> done);

} // namespace sp::web
