// The sprite atlas the asset build writes: `atlas.json` beside its PNG pages.
//
//   {"pages": [{"file": "atlas_shared_0.png", "scene": -1, "width": 1024, "height": 512},
//              {"file": "atlas_scene_1_0.png", "scene": 1, "width": 1024, "height": 1024}],
//    "sprites": {"apple": {"page": 1, "x": 0, "y": 0, "w": 144, "h": 144}}}
//
// Pages come in sets: the shared set ("scene": -1), always resident; the
// game scenes' set ("scene": -2), resident in every game scene but not in the
// start scene; and one set per scene, resident while that scene runs
// (tools/atlas_pack.cpp decides from what each scene names). A page marked
// "later": true belongs to its set like the others, but the browser fetches
// its file after the first frame (the start scene's tiles, below its first
// view); until it is there the page is "awaited" (see Renderer::Awaits).
// Pages are PNG, or JPEG for opaque pictures. A page may also be a bare file name, in the
// shared set; its size is then read from the file at once. Rectangles are in
// page pixels, origin top-left. Sprite names are the ones of the engine's
// sprite catalog. The asset build has already bled colour into transparent
// pixels and extruded sprite edges; the pages are used as they are. This part
// only reads files (no GL), so it runs and is tested anywhere.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sp::gl {

struct AtlasRegion {
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0; ///< page pixels, origin top-left
    /// Texture coordinates of the rectangle's left, top, right and bottom edges
    /// (at the centres of its outermost texels).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    /// The whole picture's size in pixels: bigger than w x h when the page
    /// holds only its visible part ("trim" in atlas.json).
    int fullW = 0, fullH = 0;
    /// Where the stored part lies in the picture's quad, as shares of its
    /// width from the left and of its height from the top (0 and 1: all of it).
    float left = 0, top = 0, right = 1, bottom = 1;
    bool trimmed() const { return w != fullW || h != fullH; }
};

/// Page sets: kSharedSet is resident all the time, kGameScenesSet in every
/// game scene (index 1 and up, not the start scene), any other set only in
/// the scene of that index.
constexpr int kSharedSet = -1, kGameScenesSet = -2;
/// Whether a page of `set` is resident while scene `scene` runs.
inline bool PageNeeded(int set, int scene) {
    return set == kSharedSet || set == scene || (set == kGameScenesSet && scene >= 1);
}

/// A page's decoded pixels, held in the decoder's own buffer: a page is
/// megabytes, and a copy of it would be a second one at every scene load.
class PagePixels {
  public:
    PagePixels() = default;
    /// Takes `data` (from malloc) of `size` bytes.
    PagePixels(uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
    PagePixels(PagePixels&&) = default;
    PagePixels& operator=(PagePixels&&) = default;
    /// A copy is a copy of the pixels (made only on purpose: tests, tools).
    PagePixels(const PagePixels& other) { *this = other; }
    PagePixels& operator=(const PagePixels& other) {
        if (this == &other) return *this;
        clear();
        if (other.empty()) return *this;
        auto* copy = static_cast<uint8_t*>(std::malloc(other.size_));
        if (!copy) return *this;
        std::memcpy(copy, other.data(), other.size_);
        data_.reset(copy);
        size_ = other.size_;
        return *this;
    }
    const uint8_t* data() const { return data_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t operator[](size_t i) const { return data_.get()[i]; }
    void clear() {
        data_.reset();
        size_ = 0;
    }

  private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> data_;
    size_t size_ = 0;
};

/// The largest page side in pixels (a page of 4096 x 4096 is 64 MB decoded;
/// the asset build makes none above 2048, the limit of many phone GPUs).
constexpr int kMaxPageSide = 4096;

struct AtlasPage {
    std::string file;   ///< full path, for messages
    std::string folder; ///< the folder the file must lie in (the atlas's; empty: the file's own)
    int scene = -1;     ///< the set: kSharedSet, kGameScenesSet, else the scene it belongs to
    int width = 0, height = 0;
    bool later = false;   ///< its file may come after the first frame ("later": true)
    bool awaited = false; ///< a later page whose file is not here yet: never read until it is
    PagePixels rgba;      ///< straight (not premultiplied) alpha, rows top-down; empty until decoded
    std::string encoded;  ///< the file's bytes between Check and Decode

    /// Reads the file and checks it whole without decoding it (PNG: every
    /// chunk's checksum, the size in its header, its end; JPEG: the size and
    /// the end marker), keeping the bytes for Decode; false with one line
    /// naming it. A page that passes decodes unless memory runs out.
    bool Check(std::string* error);
    /// The same on the file's `bytes`, read elsewhere (kept for Decode when they pass).
    bool CheckBytes(std::string bytes, std::string* error);
    /// Reads (unless Check kept the bytes) and decodes the file; false with one
    /// line naming it. The size must be the one atlas.json gives (at most
    /// kMaxPageSide a side where it gives none), as the file's header says
    /// before anything is decoded.
    bool Decode(std::string* error);

    /// What DecodeRows did: every row handed over; nothing (a file it does
    /// not take, left for Decode); or a fault, said in one line naming the file.
    enum class Rows { kDone, kWhole, kFailed };
    /// Gets a run of decoded rows (RGBA, straight alpha, top-down, `count` of
    /// them from row `first`); false stops the decoding.
    using RowsFn = std::function<bool(const uint8_t* rgba, int first, int count)>;
    /// Decodes the page a run of up to `runRows` rows at a time, so the whole
    /// page is never held decoded (a texture filled from the runs holds it
    /// once, not twice). Takes the PNGs the asset build writes, 8-bit RGBA or
    /// RGB without interlacing or a transparent colour; any other file (a
    /// JPEG), and every file where the build has no zlib (the browser), is
    /// kWhole, its bytes kept for Decode. The size is held against the atlas as
    /// Decode holds it. Rows handed over before a fault stand.
    Rows DecodeRows(int runRows, const RowsFn& rows, std::string* error);
};

class Atlas {
  public:
    /// Every page, whatever its set (Load's default).
    static constexpr int kAllPages = -100;
    /// No page: the table alone, the pages decoded elsewhere (the browser's
    /// decoder worker) and staged, or by UseScene (a bare file name's page
    /// is still read for its size).
    static constexpr int kNoPages = -101;
    /// Reads `dir`/atlas.json and decodes the pages of the shared set and of
    /// `scene` (kAllPages: all of them; kNoPages: none). With `laterPagesAwaited` the "later"
    /// pages are not read but marked awaited (the browser, before their files
    /// came). On a fault returns false, with one line in `error` naming the
    /// file and what is wrong; the atlas is then empty.
    bool Load(const std::string& dir, std::string* error, int scene = kAllPages,
              bool laterPagesAwaited = false);
    const AtlasRegion* Find(const std::string& name) const;
    const std::vector<AtlasPage>& pages() const { return pages_; }
    std::vector<AtlasPage>& mutablePages() { return pages_; }
    const std::map<std::string, AtlasRegion>& regions() const { return regions_; }
    const std::string& jsonPath() const { return jsonPath_; }
    /// Frees the page pixels (and any bytes Check kept) once they live on the GPU.
    void ReleasePixels();

  private:
    std::string jsonPath_;
    std::vector<AtlasPage> pages_;
    std::map<std::string, AtlasRegion> regions_;
};

} // namespace sp::gl
