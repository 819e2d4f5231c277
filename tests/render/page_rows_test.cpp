// A page decoded a run of rows at a time (AtlasPage::DecodeRows, what a
// scene load uploads natively) gives the pixels the whole-page decoder gives,
// row for row, and a broken file is one line naming it.
#include "platform/render/gl/atlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace sp::test {
namespace {

struct Decoded {
    gl::AtlasPage::Rows result = gl::AtlasPage::Rows::kFailed;
    std::vector<uint8_t> rgba;
    int runs = 0;
    bool inOrder = true;
    std::string error;
};

/// Decodes `page` a run of `runRows` rows at a time, gathering the rows.
Decoded ByRows(gl::AtlasPage page, int runRows) {
    Decoded d;
    int next = 0;
    d.result = page.DecodeRows(
        runRows,
        [&](const uint8_t* rgba, int first, int count) {
            d.inOrder = d.inOrder && first == next && count >= 1 && count <= runRows;
            next = first + count;
            d.rgba.insert(d.rgba.end(), rgba, rgba + size_t(count) * size_t(page.width) * 4);
            ++d.runs;
            return true;
        },
        &d.error);
    d.inOrder = d.inOrder && (d.result != gl::AtlasPage::Rows::kDone || next == page.height);
    return d;
}

gl::AtlasPage PageOf(const std::string& bytes, int width, int height) {
    gl::AtlasPage page;
    page.file = "/pages/page.png";
    page.width = width, page.height = height;
    std::string error;
    EXPECT_TRUE(page.CheckBytes(bytes, &error)) << error;
    return page;
}

std::vector<uint8_t> WholeDecode(gl::AtlasPage page) {
    std::string error;
    EXPECT_TRUE(page.Decode(&error)) << error;
    return {page.rgba.data(), page.rgba.data() + page.rgba.size()};
}

std::string WritePng(const std::vector<uint8_t>& pixels, int w, int h, int channels, int filter) {
    stbi_write_force_png_filter = filter;
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(pixels.data(), w * channels, w, h, channels, &size);
    stbi_write_force_png_filter = -1;
    std::string bytes(reinterpret_cast<char*>(png), size_t(size));
    STBIW_FREE(png);
    return bytes;
}

// Every page of the game's atlas, in runs of 64 rows and of 7 (a last run short).
TEST(PageRows, EveryAtlasPageDecodesByRowsToTheWholeDecodersPixels) {
    gl::Atlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Load(SORTPLAY_ATLAS_DIR, &error, -100, true)) << error;
    int pngs = 0;
    for (gl::AtlasPage page : atlas.pages()) {
        SCOPED_TRACE(page.file);
        page.awaited = false;
        ASSERT_TRUE(page.Check(&error)) << error;
        const std::vector<uint8_t> whole = WholeDecode(page);
        for (int run : {64, 7}) {
            const Decoded d = ByRows(page, run);
            if (page.file.size() > 4 && page.file.compare(page.file.size() - 4, 4, ".jpg") == 0) {
                EXPECT_EQ(d.result, gl::AtlasPage::Rows::kWhole); // JPEG: the whole decoder's
                EXPECT_EQ(d.runs, 0);
                continue;
            }
            ASSERT_EQ(d.result, gl::AtlasPage::Rows::kDone) << d.error;
            EXPECT_TRUE(d.inOrder);
            EXPECT_EQ(d.runs, (page.height + run - 1) / run);
            EXPECT_TRUE(d.rgba == whole);
        }
        ++pngs;
    }
    EXPECT_GT(pngs, 10);
}

// Each of PNG's five row filters (and the encoder's own choice), on RGBA and on
// RGB (which comes out opaque), on noise and on smooth gradients.
TEST(PageRows, EveryRowFilterOnRgbaAndRgbGivesTheWholeDecodersPixels) {
    const int w = 37, h = 29;
    for (int channels : {4, 3})
        for (bool noise : {true, false})
            for (int filter : {0, 1, 2, 3, 4, -1}) {
                SCOPED_TRACE(std::to_string(channels) + " channels, filter " + std::to_string(filter) +
                             (noise ? ", noise" : ", gradient"));
                std::vector<uint8_t> pixels(size_t(w) * h * size_t(channels));
                uint32_t seed = 12345;
                for (size_t i = 0; i < pixels.size(); ++i) {
                    seed = seed * 1664525u + 1013904223u;
                    const size_t x = (i / size_t(channels)) % size_t(w), y = i / size_t(channels * w);
                    pixels[i] = uint8_t(noise ? seed >> 24 : x * 7 + y * 3 + i % size_t(channels) * 40);
                }
                const gl::AtlasPage page = PageOf(WritePng(pixels, w, h, channels, filter), w, h);
                const Decoded d = ByRows(page, 5);
                ASSERT_EQ(d.result, gl::AtlasPage::Rows::kDone) << d.error;
                EXPECT_TRUE(d.inOrder);
                EXPECT_TRUE(d.rgba == WholeDecode(page));
            }
}

uint32_t Crc(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

std::string Be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
    return Be32(uint32_t(data.size())) + type + data + Be32(Crc(type + data));
}

/// A PNG written by hand: the header, then `idat` as it stands, then IEND.
std::string HandPng(int w, int h, int depth, int colour, int interlace, const std::string& idat,
                    const std::string& extra = "") {
    const std::string header =
        Be32(uint32_t(w)) + Be32(uint32_t(h)) + char(depth) + char(colour) + '\0' + '\0' + char(interlace);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + extra + Chunk("IDAT", idat) +
           Chunk("IEND", "");
}

/// A zlib stream holding `raw` in one stored (uncompressed) block.
std::string Stored(const std::string& raw) {
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw)
        a = (a + c) % 65521, b = (b + a) % 65521;
    const uint16_t n = uint16_t(raw.size());
    return std::string("\x78\x01\x01", 3) + char(n & 0xFF) + char(n >> 8) + char(~n & 0xFF) +
           char((~n >> 8) & 0xFF) + raw + Be32(b << 16 | a);
}

/// `rows` rows of 2 RGBA pixels, each row's filter byte `filter`.
std::string RawRows(int rows, char filter) {
    std::string raw;
    for (int y = 0; y < rows; ++y)
        raw += filter + std::string("\x10\x20\x30\xff\x40\x50\x60\xff", 8);
    return raw;
}

TEST(PageRows, ABrokenPageIsOneLineNamingItAndOtherKindsAreLeftToTheWholeDecoder) {
    using R = gl::AtlasPage::Rows;
    struct Case {
        const char* name;
        std::string png;
        R result;
        const char* words; // in the one line, after the file's name
    };
    const Case cases[] = {
        {"whole", HandPng(2, 3, 8, 6, 0, Stored(RawRows(3, 0))), R::kDone, ""},
        {"fewer rows than the header says", HandPng(2, 3, 8, 6, 0, Stored(RawRows(2, 0))), R::kFailed,
         "cut short"},
        {"a row filter PNG does not have", HandPng(2, 3, 8, 6, 0, Stored(RawRows(3, 5))), R::kFailed,
         "a row with an unknown filter"},
        {"not a zlib stream", HandPng(2, 3, 8, 6, 0, std::string("\x12\x34\x56\x78", 4)), R::kFailed,
         "corrupt data"},
        {"interlaced", HandPng(2, 3, 8, 6, 1, Stored(RawRows(3, 0))), R::kWhole, ""},
        {"16 bits a channel", HandPng(2, 3, 16, 6, 0, Stored(RawRows(3, 0))), R::kWhole, ""},
        {"a palette", HandPng(2, 3, 8, 3, 0, Stored(RawRows(3, 0))), R::kWhole, ""},
        {"RGB with a transparent colour",
         HandPng(2, 3, 8, 2, 0, Stored(RawRows(3, 0)), Chunk("tRNS", std::string("\0\1\0\1\0\1", 6))),
         R::kWhole, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = ByRows(PageOf(c.png, 2, 3), 2);
        EXPECT_EQ(d.result, c.result);
        if (c.result == R::kFailed) {
            EXPECT_EQ(d.error, std::string("/pages/page.png: not a readable PNG (") + c.words + ")");
        }
        if (c.result == R::kWhole) {
            EXPECT_EQ(d.runs, 0);
        }
    }
    // The size is held against the atlas before a row is decoded.
    gl::AtlasPage wrong = PageOf(HandPng(2, 3, 8, 6, 0, Stored(RawRows(3, 0))), 2, 3);
    wrong.height = 4;
    const Decoded d = ByRows(wrong, 2);
    EXPECT_EQ(d.result, R::kFailed);
    EXPECT_EQ(d.runs, 0);
    EXPECT_EQ(d.error, "/pages/page.png: the page is 2x3, the atlas says 2x4");
}

} // namespace
} // namespace sp::test
