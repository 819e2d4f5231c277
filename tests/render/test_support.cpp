/*
 * Builds the pictures the render tests draw from and judges the frames they produce. The atlas is
 * painted into byte buffers in memory, written as two PNG pages plus a JSON index, and kept in a
 * per-process folder that both atlas and folder functions create on first use. Pixels are handled
 * as rows of four bytes, red first, both when painting and when comparing. A comparison decodes
 * the stored picture back into that layout and checks it against the frame byte by byte.
 */
#include "test_support.h"

#include "platform/render/gl/offscreen.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "stb_image.h"

namespace sp::test {

namespace {

// The process id keeps test processes running at the same time out of each other's folders. Ids
// get reused, so the constructor first clears whatever an earlier process left under the same
// name.
struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        dir = std::filesystem::temp_directory_path() / ("sortplay-render-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~Scratch() {
        // The overload taking an error code reports failure without throwing a filesystem error,
        // which would end the program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// Nothing is clipped: the rectangle must lie inside the page, and pageWidth must be the width the
// buffer was sized with.
void Fill(std::vector<uint8_t>& page, int pageWidth, int x0, int y0, int w, int h, Rgba c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            uint8_t* p = &page[(size_t(y) * size_t(pageWidth) + size_t(x)) * 4];
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
        }
}

} // namespace

std::string ScratchDir() {
    static Scratch scratch;
    return scratch.dir.string();
}

std::string TestAtlasDir() {
    // The static's initialiser runs on the first call only. If it throws, the static stays unset
    // and the next call tries again.
    static const std::string dir = [] {
        const std::string d = ScratchDir() + "/atlas";
        std::filesystem::create_directories(d);
        std::vector<uint8_t> page0(64 * 64 * 4, 0), page1(16 * 16 * 4, 0);
        Fill(page0, 64, 0, 0, 16, 16, {255, 0, 0, 255});
        Fill(page0, 64, 16, 0, 16, 16, {0, 255, 0, 255});
        Fill(page0, 64, 0, 16, 16, 16, {0, 0, 255, 255});
        Fill(page0, 64, 16, 16, 16, 16, {255, 255, 0, 255});
        Fill(page0, 64, 32, 0, 16, 16, {255, 255, 255, 255});
        Fill(page0, 64, 32, 16, 16, 16, {255, 255, 255, 128});
        Fill(page0, 64, 0, 32, 16, 16, {255, 0, 0, 255});
        Fill(page1, 16, 0, 0, 16, 16, {0, 0, 255, 255});
        // "ring": a 16 x 16 picture visible only in 5..10 (colours vary, one
        // texel half see-through), and at (48, 16) its part from (4, 4), 8 x 8,
        // stored as a trimmed picture would be.
        for (int y = 5; y <= 10; ++y)
            for (int x = 5; x <= 10; ++x)
                Fill(page0, 64, 48 + x, y, 1, 1,
                     {uint8_t(40 * x), uint8_t(25 * y), 200, uint8_t(x == 7 && y == 8 ? 128 : 255)});
        // Must follow the loop that paints the ring. The source starts at page column 52, the
        // ring's 48 plus 4, so the half see-through texel at page (55, 8) lands at (51, 20).
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                for (int k = 0; k < 4; ++k)
                    page0[((16 + y) * 64 + 48 + x) * 4 + k] = page0[((4 + y) * 64 + 52 + x) * 4 + k];
        std::string error;
        if (!gl::WritePng(d + "/page0.png", 64, 64, page0, &error) ||
            !gl::WritePng(d + "/page1.png", 16, 16, page1, &error))
            throw std::runtime_error(error);
        // The stream is a temporary, so the file is closed by the end of this statement, before
        // the folder is handed out.
        std::ofstream(d + "/atlas.json") << R"({"pages": ["page0.png", "page1.png"], "sprites": {
            "quadrants": {"page": 0, "x": 0, "y": 0, "w": 32, "h": 32},
            "white": {"page": 0, "x": 32, "y": 0, "w": 16, "h": 16},
            "halfwhite": {"page": 0, "x": 32, "y": 16, "w": 16, "h": 16},
            "edge": {"page": 0, "x": 0, "y": 32, "w": 32, "h": 16},
            "blue": {"page": 1, "x": 0, "y": 0, "w": 16, "h": 16},
            "ring": {"page": 0, "x": 48, "y": 0, "w": 16, "h": 16},
            "ring_trimmed": {"page": 0, "x": 48, "y": 16, "w": 8, "h": 8, "trim": [4, 4, 16, 16]}}})";
        return d;
    }();
    return dir;
}

// Asking for 4 channels makes the decoder expand any PNG to RGBA, which the size computed below
// relies on. On failure rgba keeps its old contents.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) return false;
    rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return true;
}

DrawQuad Quad(const SpriteInfo* sprite, float x0, float y0, float x1, float y1, Color color) {
    DrawQuad q;
    q.sprite = sprite;
    q.corner[0] = {x0, y1}; // bottom-left (y grows downwards)
    q.corner[1] = {x1, y1};
    q.corner[2] = {x1, y0};
    q.corner[3] = {x0, y0};
    q.color = color;
    return q;
}

std::string CompareWithGolden(const std::string& path, int width, int height,
                              const std::vector<uint8_t>& rgba, bool update) {
    std::string err;
    // After an update the picture is still read back and compared, so the written file itself is
    // checked.
    if (update && !gl::WritePng(path, width, height, rgba, &err)) return err;
    int w = 0, h = 0;
    std::vector<uint8_t> golden;
    if (!ReadPng(path, w, h, golden)) return "cannot read " + path;
    // The loop below indexes both buffers by the golden's size, so unequal sizes have to return
    // here.
    if (w != width || h != height || golden.size() != rgba.size())
        return path + ": " + std::to_string(w) + "x" + std::to_string(h) + ", the frame is " +
               std::to_string(width) + "x" + std::to_string(height);
    int worst = 0;
    size_t off = 0;
    for (size_t k = 0; k < golden.size(); ++k) {
        const int d = std::abs(int(golden[k]) - int(rgba[k]));
        // Counts channels, not pixels: 10 against 12 passes, 10 against 13 counts, and a pixel
        // wrong in red, green and blue adds three.
        if (d > 2) ++off;
        worst = std::max(worst, d);
    }
    if (off == 0) return "";
    return path + ": " + std::to_string(off) + " channels differ by more than 2 (worst " +
           std::to_string(worst) + "); write the new frame with SORTPLAY_UPDATE_GOLDEN=1 and look at it";
}

} // namespace sp::test
