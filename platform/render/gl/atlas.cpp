/*
 * Loads a sprite atlas: page images from PNG or JPEG files, and the rectangle of each sprite on
 * them. Atlas::Load reads atlas.json, decodes the pages the scene needs and works out texture
 * coordinates from the page sizes. A page can also be handled in steps: Check or CheckBytes
 * validates the file and keeps its bytes in encoded, and then Decode makes the whole picture or
 * DecodeRows hands it over in runs of rows. Both of these use up the kept bytes, and read the file
 * themselves when there are none.
 */
#include "platform/render/gl/atlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <sstream>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include "stb_image.h"

#include "platform/core/json_file.h"

#if defined(SORTPLAY_ZLIB)
#include <zlib.h>
#endif

namespace sp::gl {

namespace {

// Returns false so that callers can report and leave in one statement; a null error just drops the
// text.
bool Fail(std::string* error, const std::string& text) {
    if (error) *error = Printable(text);
    return false;
}

/// The page's file, held to its folder and to the most a page may hold.
bool ReadPage(const AtlasPage& page, std::string& bytes, std::string* error) {
    // The file's name starts with its folder, so the prefix and slash are cut off again: folder
    // "art" and file "art/p0.png" give "p0.png". A page without a folder is read by its name as it
    // stands.
    const FileFault f =
        page.folder.empty() || page.file.size() <= page.folder.size()
            ? ReadFileAt(page.file, FileKind::Page, bytes)
            : ReadFileIn(page.folder, page.file.substr(page.folder.size() + 1), FileKind::Page, bytes);
    return f ? Fail(error, page.file + ": " + f.what) : true;
}

// Leaves out as it was when the field is missing or not an integer, so the caller has to check the
// result.
bool IntField(const nlohmann::json& sprite, const char* key, int& out) {
    auto it = sprite.find(key);
    if (it == sprite.end() || !sp::IsInt(*it)) return false;
    out = it->get<int>();
    return true;
}

/// Debian's stb_image (2022-09) builds a JPEG Huffman table without checking
/// that its 16 code counts add up to at most 256, and writes past the table
/// when they do (found by fuzzing). Every table stb could read starts at a
/// DHT marker, the bytes FF C4, wherever they stand: each is read here the way
/// stb reads it, and a file with a table too big is refused before stb sees it.
bool JpegHuffmanTablesFit(const std::string& bytes) {
    // Bytes past the end read as 0, so a table cut off by the end of the file can be counted
    // without a bounds check at each step.
    const auto at = [&](size_t i) { return i < bytes.size() ? uint8_t(bytes[i]) : uint8_t(0); };
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (at(i) != 0xFF || at(i + 1) != 0xC4) continue;
        // The segment's length is big-endian and counts its own two bytes. A length of 31 leaves
        // 29, which one table of 12 codes fills exactly: 1 byte of class and id, 16 counts and 12
        // symbols.
        long left = long(at(i + 2)) << 8 | at(i + 3);
        left -= 2;
        size_t pos = i + 4;
        while (left > 0 && pos < bytes.size()) {
            int codes = 0;
            for (size_t k = 1; k <= 16; ++k)
                codes += at(pos + k);
            if (codes > 256) return false;
            pos += 17 + size_t(codes);
            left -= 17 + codes;
        }
    }
    return true;
}

} // namespace

namespace {

// Only chooses the wording of a message; which format a file is read as depends on its first
// bytes.
bool IsJpegName(const std::string& file) {
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".jpg") == 0;
}

std::string Unreadable(const std::string& file, const std::string& why) {
    return file + (IsJpegName(file) ? ": not a readable JPEG (" : ": not a readable PNG (") + why + ")";
}

// Each byte is widened before the shift, since a high first byte shifted by 24 would not fit a
// signed int.
uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The CRC-32 that PNG chunks carry, taken a byte at a time through a table that is built on the
// first call.
uint32_t Crc32(const uint8_t* data, size_t size) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

/// Walks a PNG's chunks: each within the file and with its checksum, IHDR
/// first, IEND last. Empty when whole, else what is wrong.
std::string PngFault(const uint8_t* p, size_t size, int* width, int* height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(p, kSignature, 8) != 0) return "not a PNG file";
    size_t at = 8;
    bool first = true;
    // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each. This condition
    // also keeps the subtraction below from wrapping, and comparing the length with what is left
    // avoids a sum that could overflow.
    while (at + 12 <= size) {
        const uint32_t length = BigEndian32(p + at);
        if (length > size - at - 12) return "cut short";
        const uint8_t* type = p + at + 4;
        // The checksum covers the type and the data but not the length, hence length + 4 bytes
        // from the type on.
        if (Crc32(type, length + 4) != BigEndian32(type + 4 + length)) return "a chunk is corrupt";
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length < 8) return "no header";
            *width = int(BigEndian32(type + 4)), *height = int(BigEndian32(type + 8));
            first = false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) return "";
        at += 12 + length;
    }
    return "cut short";
}

/// "...: the page is 20000x20000, the atlas says 596x344": the size in the
/// file's header against the one the atlas gives (or, for a page the atlas
/// gives no size, against the largest page there may be). Empty when it fits.
std::string SizeFault(const std::string& file, int w, int h, int width, int height) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (width || height) {
        if (w == width && h == height) return "";
        return file + ": the page is " + size + ", the atlas says " + std::to_string(width) + "x" +
               std::to_string(height);
    }
    if (w <= kMaxPageSide && h <= kMaxPageSide) return "";
    return file + ": the page is " + size + ", more than the " + std::to_string(kMaxPageSide) +
           " pixels a side a page may be";
}

} // namespace

// On success the checked bytes stay in encoded, so a later Decode or DecodeRows need not read the
// file again; on failure encoded is empty.
bool AtlasPage::Check(std::string* error) {
    encoded.clear();
    std::string bytes;
    if (!ReadPage(*this, bytes, error)) return false;
    return CheckBytes(std::move(bytes), error);
}

// Decides the format by the first three bytes: a JPEG start goes to stb's header reader, anything
// else has to pass as a PNG. No pixels are decoded. The bytes are taken by value so that they can
// be moved into encoded, which happens only once every check has passed.
bool AtlasPage::CheckBytes(std::string bytes, std::string* error) {
    encoded.clear();
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    int w = 0, h = 0;
    std::string fault;
    if (bytes.size() >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) {
        int channels = 0;
        // Has to come before any stb call on these bytes, as stb builds the tables without this
        // check.
        if (!JpegHuffmanTablesFit(bytes))
            fault = "a Huffman table with more than 256 codes";
        else if (!stbi_info_from_memory(p, int(bytes.size()), &w, &h, &channels))
            fault = stbi_failure_reason();
        else if (bytes.size() < 4 || p[bytes.size() - 2] != 0xFF || p[bytes.size() - 1] != 0xD9)
            fault = "cut short";
    } else {
        fault = PngFault(p, bytes.size(), &w, &h);
    }
    if (!fault.empty()) return Fail(error, Unreadable(file, fault));
    if (std::string wrong = SizeFault(file, w, h, width, height); !wrong.empty()) return Fail(error, wrong);
    encoded = std::move(bytes);
    return true;
}

bool AtlasPage::Decode(std::string* error) {
    // Moved out so that the compressed bytes are freed on return, whether decoding succeeds or
    // not. If none were kept, the file is read here; the table and size checks below apply either
    // way.
    std::string bytes = std::move(encoded);
    encoded.clear();
    if (bytes.empty() && !ReadPage(*this, bytes, error)) return false;
    // stb takes anything that is not a PNG for a JPEG if it can.
    static constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.compare(0, 8, kPngSignature, 8) != 0 && !JpegHuffmanTablesFit(bytes))
        return Fail(error, Unreadable(file, "a Huffman table with more than 256 codes"));
    // The size the header gives is held against the atlas before anything is
    // decoded: a small file may claim a picture of gigabytes.
    int w = 0, h = 0, channels = 0;
    const auto* p = reinterpret_cast<const stbi_uc*>(bytes.data());
    if (!stbi_info_from_memory(p, int(bytes.size()), &w, &h, &channels))
        return Fail(error, Unreadable(file, stbi_failure_reason()));
    if (std::string wrong = SizeFault(file, w, h, width, height); !wrong.empty()) return Fail(error, wrong);
    // The 4 asks for RGBA whatever the file holds; channels only receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(p, int(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return Fail(error, Unreadable(file, stbi_failure_reason()));
    if (std::string wrong = SizeFault(file, w, h, width, height); !wrong.empty()) {
        stbi_image_free(pixels); // the decoder read another size than the header's
        return Fail(error, wrong);
    }
    // Gives a page listed without a size its real one, which Atlas::Load needs for the texture
    // coordinates.
    width = w, height = h;
    rgba = PagePixels(pixels, size_t(w) * size_t(h) * 4); // stb's buffer, taken as it is
    return true;
}

#if defined(SORTPLAY_ZLIB)
namespace {

// Picks the neighbour (a left, b above, c above left) closest to a + b - c, with ties going to a,
// then b. For 10, 20 and 12 the estimate is 18, the distances are 8, 2 and 6, and the result is
// 20.
uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

/// Undoes a PNG row's filter in place against the row above (zeros for the
/// first); false for a filter type PNG does not have.
bool Unfilter(uint8_t type, uint8_t* x, const uint8_t* above, size_t size, size_t bpp) {
    switch (type) {
    case 0:
        return true;
    case 1:
        for (size_t i = bpp; i < size; ++i)
            x[i] = uint8_t(x[i] + x[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < size; ++i)
            x[i] = uint8_t(x[i] + above[i]);
        return true;
    case 3:
        // The sum is made as int, so it cannot wrap before it is halved: 5 and 8 give 6.
        for (size_t i = 0; i < size; ++i)
            x[i] = uint8_t(x[i] + (((i >= bpp ? x[i - bpp] : 0) + above[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < size; ++i)
            x[i] = uint8_t(x[i] + (i >= bpp ? Paeth(x[i - bpp], above[i], above[i - bpp]) : above[i]));
        return true;
    default:
        return false;
    }
}

} // namespace
#endif

// Inflates a PNG row by row and passes RGBA runs of up to runRows rows to the callback, without
// ever filling rgba. kWhole means the page cannot be read this way; nothing has been handed over
// and any kept bytes are still in encoded, so Decode can take them. kFailed may come after some
// runs were already delivered.
AtlasPage::Rows AtlasPage::DecodeRows(int runRows, const RowsFn& rows, std::string* error) {
#if !defined(SORTPLAY_ZLIB)
    (void)runRows, (void)rows, (void)error;
    return Rows::kWhole;
#else
    if (encoded.empty()) {
        std::string bytes;
        if (!ReadPage(*this, bytes, error) || !CheckBytes(std::move(bytes), error)) return Rows::kFailed;
    }
    // CheckBytes walked the chunks: each lies within the file, IHDR first, IEND last.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(encoded.data());
    const size_t size = encoded.size();
    static constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
    // 33 bytes are the signature (8) and a whole IHDR chunk (12 + 13), so the header fields up to
    // p[28] can be read.
    if (size < 33 || encoded.compare(0, 8, kPngSignature, 8) != 0) return Rows::kWhole;
    const int w = int(BigEndian32(p + 16)), h = int(BigEndian32(p + 20));
    const uint8_t depth = p[24], colour = p[25], compression = p[26], filter = p[27], interlace = p[28];
    // Only 8-bit RGBA (6) and RGB (2) without interlacing go row by row; the other kinds are left
    // to the whole decoder.
    if (w <= 0 || h <= 0 || depth != 8 || (colour != 6 && colour != 2) || compression || filter || interlace)
        return Rows::kWhole;
    // A tRNS chunk makes one colour of an RGB picture transparent, while the row path below gives
    // every RGB pixel an alpha of 255.
    for (size_t at = 8; at + 12 <= size; at += 12 + BigEndian32(p + at))
        if (std::memcmp(p + at + 4, "tRNS", 4) == 0) return Rows::kWhole;
    if (std::string wrong = SizeFault(file, w, h, width, height); !wrong.empty()) {
        encoded.clear();
        return Fail(error, wrong), Rows::kFailed;
    }
    width = w, height = h;
    const std::string bytes = std::move(encoded); // freed with the decoding
    encoded.clear();
    // The bytes now belong to another string, so the pointer is taken anew.
    p = reinterpret_cast<const uint8_t*>(bytes.data());

    // One row inflated at a time (its filter byte first), unfiltered against
    // the one above and gathered as RGBA into the run handed over.
    const size_t bpp = colour == 6 ? 4 : 3, stride = size_t(w) * bpp;
    // A line is the filter byte plus the row; the row above starts as zeros, as the filters expect
    // for the first row. A runRows below 1 counts as 1.
    std::vector<uint8_t> line(stride + 1), above(stride, 0),
        run(size_t(w) * 4 * size_t(std::max(runRows, 1)));
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return Fail(error, Unreadable(file, "out of memory")), Rows::kFailed;
    // Frees zlib's state on every way out from here; declared only after inflateInit has
    // succeeded.
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{z};
    size_t at = 8, filled = 0;
    int y = 0, inRun = 0;
    const auto fault = [&](const char* why) { return Fail(error, Unreadable(file, why)), Rows::kFailed; };
    // The IDAT chunks together hold one zlib stream, and their borders need not fall between rows.
    // So at (the next chunk), z and filled (bytes of the current row so far) carry over from one
    // turn to the next, and a row may be put together from several chunks.
    while (y < h) {
        if (z.avail_in == 0) { // the next IDAT chunk's data
            while (at + 12 <= size && std::memcmp(p + at + 4, "IDAT", 4) != 0)
                at += 12 + BigEndian32(p + at);
            if (at + 12 > size) return fault("cut short");
            z.next_in = const_cast<Bytef*>(p + at + 8);
            z.avail_in = uInt(BigEndian32(p + at));
            at += 12 + BigEndian32(p + at);
            // Goes back to the test above, so that an IDAT chunk without data is passed over too.
            continue;
        }
        z.next_out = line.data() + filled;
        // Output is limited to the rest of this row, so inflate stops at the row's end and keeps
        // its place for the next.
        z.avail_out = uInt(line.size() - filled);
        const int r = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR only says that no progress was possible with the buffers given; the loop
        // goes on and supplies more input.
        if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) return fault("corrupt data");
        filled = line.size() - z.avail_out;
        if (filled == line.size()) {
            if (!Unfilter(line[0], line.data() + 1, above.data(), stride, bpp))
                return fault("a row with an unknown filter");
            // Copied after unfiltering, since the next row's filter refers to the finished bytes
            // and not to the stored ones.
            std::memcpy(above.data(), line.data() + 1, stride);
            uint8_t* out = run.data() + size_t(inRun) * size_t(w) * 4;
            if (bpp == 4)
                std::memcpy(out, line.data() + 1, stride);
            else
                for (size_t x = 0; x < size_t(w); ++x)
                    out[x * 4] = line[1 + x * 3], out[x * 4 + 1] = line[2 + x * 3],
                            out[x * 4 + 2] = line[3 + x * 3], out[x * 4 + 3] = 255;
            filled = 0, ++y, ++inRun;
            // The last run may be shorter: 10 rows in runs of 4 are handed over as 0 to 3, 4 to 7,
            // and 8 and 9. y has already moved on, so y - inRun is the run's first row.
            if (inRun == std::max(runRows, 1) || y == h) {
                // The buffer is filled again by the next run, so the callback must be done with
                // the pixels when it returns. Returning false stops the decoding, and no error
                // text is set here.
                if (!rows(run.data(), y - inRun, inRun)) return Rows::kFailed;
                inRun = 0;
            }
        } else if (r == Z_STREAM_END) {
            // The compressed stream ended before the rows the header promises were complete.
            return fault("cut short");
        }
    }
    return Rows::kDone;
#endif
}

// Builds pages and regions in local variables and moves them in only at the end. The old contents
// are dropped first, so after a failure the atlas is empty, never half loaded. scene selects the
// pages to decode, with kAllPages and kNoPages as special values; laterPagesAwaited leaves pages
// marked "later" undecoded and flags them as awaited.
bool Atlas::Load(const std::string& dir, std::string* error, int scene, bool laterPagesAwaited) {
    pages_.clear();
    regions_.clear();
    jsonPath_ = dir + "/atlas.json";

    nlohmann::json doc;
    try {
        doc = ReadJsonFile(dir, "atlas.json", FileKind::Catalog, jsonPath_);
    } catch (const LoadError& e) {
        return Fail(error, e.what());
    }
    if (!doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array())
        return Fail(error, jsonPath_ + ": /pages: expected an array of PNG file names");
    if (!doc.contains("sprites") || !doc["sprites"].is_object())
        return Fail(error, jsonPath_ + ": /sprites: expected an object of sprite rectangles");

    std::vector<AtlasPage> pages;
    const auto& pageList = doc["pages"];
    for (size_t i = 0; i < pageList.size(); ++i) {
        const auto& entry = pageList[i];
        const std::string where = jsonPath_ + ": /pages/" + std::to_string(i);
        AtlasPage page;
        page.folder = dir;
        // An entry is either a bare file name or an object with "file"; both names go through
        // PathFault before a path is built from them.
        const nlohmann::json* name = entry.is_string()                             ? &entry
                                     : entry.is_object() && entry.contains("file") ? &entry["file"]
                                                                                   : nullptr;
        if (name && name->is_string())
            if (std::string fault = PathFault(name->get<std::string>(), dir); !fault.empty())
                return Fail(error, where + (entry.is_string() ? "" : "/file") + ": " + fault);
        if (entry.is_string()) {
            page.file = dir + "/" + entry.get<std::string>();
        } else if (entry.is_object() && entry.contains("file") && entry["file"].is_string() &&
                   IntField(entry, "scene", page.scene) && IntField(entry, "width", page.width) &&
                   IntField(entry, "height", page.height) && page.width > 0 && page.height > 0 &&
                   page.width <= kMaxPageSide && page.height <= kMaxPageSide) {
            page.file = dir + "/" + entry["file"].get<std::string>();
            if (auto later = entry.find("later"); later != entry.end()) {
                if (!later->is_boolean()) return Fail(error, where + "/later: expected true or false");
                page.later = later->get<bool>();
            }
        } else {
            return Fail(error,
                        where + ": expected a file name, or file, scene, width and height (each from 1 to " +
                            std::to_string(kMaxPageSide) + ")");
        }
        page.awaited = page.later && laterPagesAwaited;
        const bool wanted =
            scene != kNoPages && (scene == kAllPages || PageNeeded(page.scene, scene)) && !page.awaited;
        // A bare file name brings no size, so such a page is decoded even when it is not wanted,
        // just to learn its width and height; its pixels are then dropped.
        if ((wanted || page.width == 0) && !page.Decode(error)) return false;
        if (!wanted) page.rgba.clear();
        pages.push_back(std::move(page));
    }

    std::map<std::string, AtlasRegion> regions;
    for (const auto& [name, sprite] : doc["sprites"].items()) {
        const std::string where = jsonPath_ + ": /sprites/" + name;
        AtlasRegion r;
        if (!sprite.is_object() || !IntField(sprite, "page", r.page) || !IntField(sprite, "x", r.x) ||
            !IntField(sprite, "y", r.y) || !IntField(sprite, "w", r.w) || !IntField(sprite, "h", r.h))
            return Fail(error, where + ": expected integer page, x, y, w and h");
        // Regions are read after all pages, as their index and rectangle are checked against them.
        if (r.page < 0 || r.page >= int(pages.size()))
            return Fail(error, where + "/page: no page " + std::to_string(r.page) + " (the atlas has " +
                                   std::to_string(pages.size()) + ")");
        const AtlasPage& page = pages[size_t(r.page)];
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > page.width || r.y + r.h > page.height)
            return Fail(error, where + ": rectangle " + std::to_string(r.x) + "," + std::to_string(r.y) +
                                   " " + std::to_string(r.w) + "x" + std::to_string(r.h) + " lies outside " +
                                   page.file + " (" + std::to_string(page.width) + "x" +
                                   std::to_string(page.height) + ")");
        // Without a trim the stored rectangle is the whole picture.
        r.fullW = r.w, r.fullH = r.h;
        if (sprite.contains("trim")) {
            const nlohmann::json& t = sprite["trim"];
            int tx = 0, ty = 0;
            if (!t.is_array() || t.size() != 4 || !t[0].is_number_integer() || !t[1].is_number_integer() ||
                !t[2].is_number_integer() || !t[3].is_number_integer())
                return Fail(error, where + "/trim: expected [x, y, width, height] in pixels");
            tx = t[0], ty = t[1], r.fullW = t[2], r.fullH = t[3];
            // The stored part must lie within the untrimmed picture it was cut from.
            if (tx < 0 || ty < 0 || tx + r.w > r.fullW || ty + r.h > r.fullH)
                return Fail(error, where + "/trim: the stored " + std::to_string(r.w) + "x" +
                                       std::to_string(r.h) + " at " + std::to_string(tx) + "," +
                                       std::to_string(ty) + " leaves the " + std::to_string(r.fullW) + "x" +
                                       std::to_string(r.fullH) + " picture");
            // The whole quad runs from the centre of the picture's first texel
            // to that of its last; the stored part from its own first to last.
            if (r.fullW > 1)
                r.left = float(tx) / float(r.fullW - 1), r.right = float(tx + r.w - 1) / float(r.fullW - 1);
            if (r.fullH > 1)
                r.top = float(ty) / float(r.fullH - 1), r.bottom = float(ty + r.h - 1) / float(r.fullH - 1);
        }
        // Half a texel in from the rectangle's edges, so bilinear filtering
        // never reaches into the neighbouring sprite on the page.
        r.u0 = (float(r.x) + 0.5f) / float(page.width);
        r.u1 = (float(r.x + r.w) - 0.5f) / float(page.width);
        r.v0 = (float(r.y) + 0.5f) / float(page.height);
        r.v1 = (float(r.y + r.h) - 0.5f) / float(page.height);
        regions.emplace(name, r);
    }

    pages_ = std::move(pages);
    regions_ = std::move(regions);
    return true;
}

// Null for an unknown name. The pointer holds until the next Load, which replaces the regions;
// ReleasePixels leaves them alone.
const AtlasRegion* Atlas::Find(const std::string& name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : &it->second;
}

// Drops the pixels and kept file bytes but not the page sizes or regions, so Find goes on working.
// A later Decode of a page reads its file again.
void Atlas::ReleasePixels() {
    for (auto& page : pages_) {
        page.rgba.clear();
        page.encoded.clear();
        // Clearing a string normally keeps its capacity, so the memory has to be given back
        // separately.
        page.encoded.shrink_to_fit();
    }
}

} // namespace sp::gl
