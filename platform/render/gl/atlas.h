// The sprite atlas the asset build writes: `atlas.json` beside its PNG pages.
//
//   {"pages": ["atlas_0.png"],
//    "sprites": {"apple": {"page": 0, "x": 0, "y": 0, "w": 256, "h": 256}}}
//
// Rectangles are in page pixels, origin top-left. Sprite names are the ones
// of the engine's sprite catalog. The asset build has already bled colour
// into transparent pixels and extruded sprite edges; the pages are used as
// they are. This part only reads files (no GL), so it runs and is tested anywhere.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sp::gl {

struct AtlasRegion {
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0; ///< page pixels, origin top-left
    /// Texture coordinates of the rectangle's left, top, right and bottom edges
    /// (at the centres of its outermost texels).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct AtlasPage {
    std::string file; ///< full path, for messages
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; ///< straight (not premultiplied) alpha, rows top-down
};

class Atlas {
  public:
    /// Reads `dir`/atlas.json and its pages. On a fault returns false, with one
    /// line in `error` naming the file and what is wrong; the atlas is then empty.
    bool Load(const std::string& dir, std::string* error);
    const AtlasRegion* Find(const std::string& name) const;
    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::map<std::string, AtlasRegion>& regions() const { return regions_; }
    const std::string& jsonPath() const { return jsonPath_; }
    /// Frees the page pixels once they live on the GPU.
    void ReleasePixels();

  private:
    std::string jsonPath_;
    std::vector<AtlasPage> pages_;
    std::map<std::string, AtlasRegion> regions_;
};

} // namespace sp::gl
