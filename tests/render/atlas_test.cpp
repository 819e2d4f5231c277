// Reading the atlas the asset build writes: every fault is one line naming the file.
#include "platform/render/gl/atlas.h"
#include "platform/render/gl/offscreen.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

namespace sp::test {
namespace {

TEST(AtlasTest, FaultsNameTheFileAndWhatIsWrong) {
    struct Case {
        const char* name;
        const char* json;        // null: no atlas.json at all
        bool writePage;          // write a valid 8 x 8 page.png
        const char* garbagePage; // write this text as page.png instead
        const char* fileInError; // relative to the case's folder
        const char* wordInError;
    };
    const Case cases[] = {
        {"no atlas file", nullptr, true, nullptr, "atlas.json", "cannot open"},
        {"not JSON", "{\"pages\": [", true, nullptr, "atlas.json", "JSON"},
        {"no pages", R"({"sprites": {}})", true, nullptr, "atlas.json", "/pages"},
        {"a number past a double", R"({"pages": ["page.png"], "sprites": {"a": {"page": 0, "x": 1e400}}})",
         true, nullptr, "atlas.json", "a number out of range"},
        {"a page outside the folder", R"({"pages": ["../page.png"], "sprites": {}})", true, nullptr,
         "atlas.json: /pages/0: path '../page.png' may not leave", "leave"},
        {"no sprites", R"({"pages": ["page.png"]})", true, nullptr, "atlas.json", "/sprites"},
        {"page file missing", R"({"pages": ["gone.png"], "sprites": {}})", true, nullptr, "gone.png",
         "cannot open"},
        {"page not a PNG", R"({"pages": ["page.png"], "sprites": {}})", false, "not a png", "page.png",
         "PNG"},
        {"sprite on no page",
         R"({"pages": ["page.png"], "sprites": {"a": {"page": 1, "x": 0, "y": 0, "w": 8, "h": 8}}})", true,
         nullptr, "atlas.json", "/sprites/a/page"},
        {"sprite outside its page",
         R"({"pages": ["page.png"], "sprites": {"a": {"page": 0, "x": 4, "y": 0, "w": 8, "h": 8}}})", true,
         nullptr, "atlas.json", "outside"},
        {"sprite field missing",
         R"({"pages": ["page.png"], "sprites": {"a": {"page": 0, "x": 0, "y": 0, "w": 8}}})", true, nullptr,
         "atlas.json", "/sprites/a"},
        {"trimmed part outside its picture",
         R"({"pages": ["page.png"], "sprites": {"a": {"page": 0, "x": 0, "y": 0, "w": 8, "h": 8,)"
         R"( "trim": [10, 0, 16, 16]}}})",
         true, nullptr, "atlas.json", "/sprites/a/trim"},
        {"trim not four numbers",
         R"({"pages": ["page.png"], "sprites": {"a": {"page": 0, "x": 0, "y": 0, "w": 8, "h": 8, "trim": [1]}}})",
         true, nullptr, "atlas.json", "/sprites/a/trim"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = ScratchDir() + "/bad-atlas-" + std::to_string(n++);
        std::filesystem::create_directories(dir);
        if (c.json) std::ofstream(dir + "/atlas.json") << c.json;
        if (c.writePage) {
            ASSERT_TRUE(gl::WritePng(dir + "/page.png", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)));
        }
        if (c.garbagePage) std::ofstream(dir + "/page.png") << c.garbagePage;

        gl::Atlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.Load(dir, &error));
        EXPECT_NE(error.find(dir + "/" + c.fileInError), std::string::npos) << error;
        EXPECT_NE(error.find(c.wordInError), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(atlas.regions().empty());
        EXPECT_TRUE(atlas.pages().empty());
    }
}

// A page is read only when it is a regular file of at most 32 MB inside the
// atlas's folder (a FIFO blocked the game for ever, /dev/zero read without end).
TEST(AtlasTest, APageNotARegularFileTooLargeOrOutsideTheFolderIsOneError) {
    namespace fs = std::filesystem;
    const struct Case {
        const char* name;
        std::function<void(const std::string& page)> make;
        const char* expect;
    } cases[] = {
        {"a FIFO", [](const std::string& page) { mkfifo(page.c_str(), 0600); }, "not a regular file"},
        {"/dev/zero", [](const std::string& page) { fs::create_symlink("/dev/zero", page); }, "lies outside"},
        {"33 MB", [](const std::string& page) { std::ofstream(page) << std::string(33u << 20, 'x'); },
         "larger than 32 MB"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = ScratchDir() + "/page-atlas-" + std::to_string(n++);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir + "/atlas.json") << R"({"pages": ["page.png"], "sprites": {}})";
        c.make(dir + "/page.png");
        gl::Atlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.Load(dir, &error));
        EXPECT_EQ(error.rfind(dir + "/page.png: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        fs::remove_all(dir);
    }
}

TEST(AtlasTest, TheTestAtlasLoads) {
    gl::Atlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Load(TestAtlasDir(), &error)) << error;
    EXPECT_EQ(atlas.pages().size(), 2u);
    // An assert, because the next line dereferences the result.
    ASSERT_NE(atlas.Find("blue"), nullptr);
    // Page is an index from 0, so 1 is the second of the two pages.
    EXPECT_EQ(atlas.Find("blue")->page, 1);
    EXPECT_EQ(atlas.Find("apple"), nullptr);
}

// The start sky is a JPEG page: it decodes opaque at the size the table
// gives; a copy whose Huffman table claims more than 256 codes (which would
// write past stb_image's table) is one line naming the file, never decoded.
TEST(AtlasTest, AJpegPageDecodesAndOneWithAnOversizedHuffmanTableIsRefused) {
    gl::Atlas table;
    std::string error;
    ASSERT_TRUE(table.Load(SORTPLAY_ATLAS_DIR, &error, -1)) << error;
    const gl::AtlasPage* jpeg = nullptr;
    for (const auto& page : table.pages())
        if (page.file.ends_with(".jpg")) jpeg = &page;
    ASSERT_NE(jpeg, nullptr) << "the start sky should be a JPEG page";

    gl::AtlasPage page = *jpeg;
    ASSERT_TRUE(page.Decode(&error)) << error;
    ASSERT_EQ(page.rgba.size(), size_t(page.width) * size_t(page.height) * 4);
    bool opaque = true;
    for (size_t i = 3; i < page.rgba.size(); i += 4)
        opaque = opaque && page.rgba[i] == 255;
    EXPECT_TRUE(opaque);

    std::ifstream in(jpeg->file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t dht = bytes.find("\xFF\xC4");
    ASSERT_NE(dht, std::string::npos);
    for (size_t k = 0; k < 16; ++k)
        bytes[dht + 5 + k] = char(0x20); // 16 x 32 = 512 codes
    gl::AtlasPage spoilt;
    spoilt.file = ScratchDir() + "/huffman.jpg";
    std::ofstream(spoilt.file, std::ios::binary) << bytes;
    EXPECT_FALSE(spoilt.Decode(&error));
    EXPECT_NE(error.find(spoilt.file), std::string::npos) << error;
    EXPECT_NE(error.find("Huffman"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(spoilt.rgba.empty());
}

/// A page file's bytes, and the same with the picture size its header gives changed (nothing else).
std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void Put16(std::string& b, size_t at, int v) {
    b[at] = char(v >> 8 & 0xFF), b[at + 1] = char(v & 0xFF);
}
void Put32(std::string& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b[at + size_t(k)] = char(v >> (24 - 8 * k) & 0xFF);
}
std::string JpegClaiming(std::string b, int w, int h) {
    const size_t sof = b.find("\xFF\xC0"); // baseline frame header: length, precision, height, width
    EXPECT_NE(sof, std::string::npos);
    Put16(b, sof + 5, h);
    Put16(b, sof + 7, w);
    return b;
}
std::string PngClaiming(std::string b, int w, int h) {
    Put32(b, 16, uint32_t(w)); // IHDR: length, type, width, height ...
    Put32(b, 20, uint32_t(h));
    uint32_t c = 0xFFFFFFFFu; // the chunk's checksum again, so that it stays whole
    for (size_t i = 12; i < 29; ++i) {
        c ^= uint8_t(b[i]);
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    Put32(b, 29, c ^ 0xFFFFFFFFu);
    return b;
}

// A small file may claim a huge picture (the sky's 9.5 KB claiming 20000 x
// 20000 decoded to 1.6 GB): the header's size is held against the atlas, or
// against the largest page where the atlas gives none, before any decoding.
TEST(AtlasTest, APageWhoseHeaderClaimsAnotherSizeIsRefusedBeforeItIsDecoded) {
    const std::string dir = ScratchDir() + "/claims";
    std::filesystem::create_directories(dir);
    const std::string sky = ReadBytes(std::string(SORTPLAY_ATLAS_DIR) + "/atlas_scene_0_sky.jpg");
    ASSERT_FALSE(sky.empty());
    ASSERT_TRUE(gl::WritePng(dir + "/small.png", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)));
    const std::string png = ReadBytes(dir + "/small.png");
    struct Case {
        const char* name;
        std::string bytes;
        int width, height; // what the atlas says (0: nothing, a bare file name)
        const char* said;
    };
    const Case cases[] = {
        {"a JPEG claiming 20000 x 20000", JpegClaiming(sky, 20000, 20000), 596, 344,
         ": the page is 20000x20000, the atlas says 596x344"},
        {"a JPEG claiming one row more", JpegClaiming(sky, 596, 345), 596, 344,
         ": the page is 596x345, the atlas says 596x344"},
        {"a PNG claiming 16000 x 16000", PngClaiming(png, 16000, 16000), 8, 8,
         ": the page is 16000x16000, the atlas says 8x8"},
        {"a bare PNG page claiming 5000 x 8", PngClaiming(png, 5000, 8), 0, 0,
         ": the page is 5000x8, more than the 4096 pixels a side a page may be"},
        {"a bare JPEG page claiming 20000 x 20000", JpegClaiming(sky, 20000, 20000), 0, 0,
         ": the page is 20000x20000, more than the 4096 pixels a side a page may be"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gl::AtlasPage page;
        page.file = dir + "/page" + std::to_string(n++) + (c.bytes[0] == char(0xFF) ? ".jpg" : ".png");
        std::ofstream(page.file, std::ios::binary) << c.bytes;
        page.width = c.width, page.height = c.height;
        std::string error;
        EXPECT_FALSE(page.Decode(&error));
        EXPECT_EQ(error, page.file + c.said);
        EXPECT_TRUE(page.rgba.empty());
        if (c.width) {
            EXPECT_FALSE(page.Check(&error));
            EXPECT_EQ(error, page.file + c.said);
        }
    }
    // The atlas, too, names no page larger than that.
    std::ofstream(dir + "/atlas.json")
        << R"({"pages": [{"file": "small.png", "scene": -1, "width": 20000, "height": 20000}], "sprites": {}})";
    gl::Atlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.Load(dir, &error));
    EXPECT_EQ(error,
              dir + "/atlas.json: /pages/0: expected a file name, or file, scene, width and height (each "
                    "from 1 to 4096)");
}

} // namespace
} // namespace sp::test
