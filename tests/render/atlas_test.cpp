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
    ASSERT_NE(atlas.Find("blue"), nullptr);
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

} // namespace
} // namespace sp::test
