// atlas_pack: turns the sprite catalog (assets/sprites.json) into texture
// atlas pages and the rectangle table the renderer reads.
//
//   atlas_pack pack   --catalog sprites.json --out DIR [--scenes DIR] [--rsvg PATH]
//                     [--jobs N] [--page-max 2048] [--padding 4] [--jpeg-quality 90]
//   atlas_pack verify --catalog sprites.json --atlas DIR
//
// Page sets: with `--scenes` (the scenes/ folder) every scene listed in its
// index.json is read with the templates and animation controllers it names,
// and each sprite goes where it is used: a sprite that only one scene names
// joins that scene's page set, loaded with the scene and released after it;
// one that two game scenes or more name (or one marked "shared": true in the
// catalog) joins the game scenes' set, resident in every game scene; one the
// start scene (scene 0) names with others, or that no scene names, joins the
// shared set, resident all the time.
// A scene names a sprite by any string in its data equal to the sprite's name.
// `pack` rasterizes every sprite's SVG with rsvg-convert at size x
// pixelsPerUnit (a sprite may carry its own "pixelsPerUnit", which large soft
// backgrounds use to stay small), centres it in its cell when the SVG's
// aspect differs, bleeds colour into fully transparent pixels so linear
// filtering shows no dark fringes, keeps only the visible part with a clear
// margin (see Trim), extrudes the edge pixels into the padding,
// and packs each set's cells into power-of-two pages of at most page-max
// (2048, the limit of many phone GPUs) pixels. Output: DIR/atlas_shared_0.png,
// DIR/atlas_games_0.png, DIR/atlas_scene_N_0.png, DIR/atlas_scene_N_later_0.png,
// DIR/atlas_scene_N_SPRITE.jpg, ... and DIR/atlas.json: the
// pages with their set ("scene": -1 shared, -2 game scenes, else the scene
// index) and size, and pixel rectangles
// (origin top-left of the page; "trim": [x, y, width, height] when the
// rectangle is only part of the picture: where it lies in it, and its
// size). Same input, same bytes: sprites are handled in name order and every
// choice below is deterministic.
//
// Two catalog flags change how a sprite's page is stored, not its set:
// "later": true puts it on a page of its set's own that the browser fetches
// right after the first frame rather than before it (the start scene's tiles,
// which lie below its first view; "later": true in atlas.json); "jpeg": true
// gives an opaque picture (a backdrop) a page of its own, stored as JPEG, a
// ninth of the PNG's bytes for the soft start sky (a sprite that is not opaque to
// its last pixel fails the pack).
//
// `verify` re-reads what `pack` wrote and checks that every catalog sprite
// has a rectangle of the expected size inside its page, that no two cells
// overlap and that no sprite came out fully transparent.
//
// Any fault stops with one line naming the sprite and the file, exit code 1.
//
// Depends on: stb_image, stb_image_write (Debian libstb-dev),
// nlohmann/json, zlib, and rsvg-convert (Debian librsvg2-bin) at run time.

#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>
#include <zlib.h>

#include <cstdlib>

// stb_image_write's own deflate is quick but loose; zlib at level 9 makes the
// pages about 30% smaller, which the web build downloads.
static unsigned char* ZlibCompress(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}
#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& message) {
    throw Failure(message);
}

std::string SpriteWhere(const std::string& sprite, const fs::path& file) {
    return "sprite \"" + sprite + "\" (" + file.string() + ")";
}

constexpr int kSharedSet = -1, kGameScenesSet = -2;

struct CatalogSprite {
    std::string name;
    fs::path source; // absolute
    int width = 0;   // raster size in pixels
    int height = 0;
    int storedWidth = 0, storedHeight = 0; // of that, what the page keeps (see Trim)
    bool shared = false;                   // "shared": true: in the shared set whatever the scenes name
    bool later = false; // "later": true: on a page of its set fetched after the first frame
    bool jpeg = false;  // "jpeg": true: opaque, on a JPEG page of its own
    int set = kSharedSet;
};

struct Catalog {
    fs::path file;
    std::vector<CatalogSprite> sprites; // name order
};

json ReadJson(const fs::path& file, const char* what) {
    std::ifstream in(file);
    if (!in) Fail(std::string("cannot open ") + what + " " + file.string());
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        Fail(std::string("malformed ") + what + " " + file.string() + ": " + e.what());
    }
}

double PositiveNumber(const json& v, const std::string& where, const char* key) {
    if (!v.is_number() || !(v.get<double>() > 0)) Fail(where + ": \"" + key + "\" must be a positive number");
    return v.get<double>();
}

Catalog LoadCatalog(const fs::path& file) {
    Catalog cat;
    cat.file = fs::absolute(file);
    const json doc = ReadJson(cat.file, "sprite catalog");
    const std::string fileWhere = cat.file.string();
    if (!doc.is_object() || !doc.contains("pixelsPerUnit") || !doc.contains("sprites") ||
        !doc["sprites"].is_object())
        Fail(fileWhere + ": needs \"pixelsPerUnit\" and a \"sprites\" object");
    const double ppu = PositiveNumber(doc["pixelsPerUnit"], fileWhere, "pixelsPerUnit");
    const fs::path root = cat.file.parent_path(); // sources are relative to the catalog's folder

    // nlohmann's object is ordered by key, so this walks the sprites by name.
    for (const auto& [name, entry] : doc["sprites"].items()) {
        const std::string where = "sprite \"" + name + "\" in " + fileWhere;
        if (!entry.is_object() || !entry.contains("source") || !entry["source"].is_string())
            Fail(where + ": needs a \"source\" string");
        if (!entry.contains("size") || !entry["size"].is_array() || entry["size"].size() != 2)
            Fail(where + ": \"size\" must be [width, height] in world units");
        if (!entry.contains("pivot") || !entry["pivot"].is_array() || entry["pivot"].size() != 2 ||
            !entry["pivot"][0].is_number() || !entry["pivot"][1].is_number())
            Fail(where + ": \"pivot\" must be [x, y] as fractions of the size");
        const double w = PositiveNumber(entry["size"][0], where, "size");
        const double h = PositiveNumber(entry["size"][1], where, "size");
        const double density = entry.contains("pixelsPerUnit")
                                   ? PositiveNumber(entry["pixelsPerUnit"], where, "pixelsPerUnit")
                                   : ppu;

        CatalogSprite s;
        s.name = name;
        s.source = (root / entry["source"].get<std::string>()).lexically_normal();
        s.width = std::max(1, static_cast<int>(std::lround(w * density)));
        s.height = std::max(1, static_cast<int>(std::lround(h * density)));
        if (entry.contains("shared")) {
            if (!entry["shared"].is_boolean()) Fail(where + ": \"shared\" must be true or false");
            s.shared = entry["shared"].get<bool>();
        }
        for (auto [key, flag] : {std::pair{"later", &s.later}, std::pair{"jpeg", &s.jpeg}}) {
            if (!entry.contains(key)) continue;
            if (!entry[key].is_boolean()) Fail(where + ": \"" + key + "\" must be true or false");
            *flag = entry[key].get<bool>();
        }
        cat.sprites.push_back(std::move(s));
    }
    if (cat.sprites.empty()) Fail(fileWhere + ": the catalog names no sprite");
    return cat;
}

// Every string of a JSON document; strings naming another .json file under
// scenes/ (templates, animation controllers) bring that file's strings too.
void CollectStrings(const fs::path& scenes, const fs::path& file, std::set<std::string>& strings,
                    std::set<fs::path>& visited) {
    if (!visited.insert(file).second) return;
    const json doc = ReadJson(file, "scene file");
    std::vector<const json*> stack{&doc};
    while (!stack.empty()) {
        const json* v = stack.back();
        stack.pop_back();
        if (v->is_string()) {
            const std::string& text = v->get_ref<const std::string&>();
            strings.insert(text);
            if (text.size() > 5 && text.ends_with(".json")) {
                const fs::path named = (scenes / text).lexically_normal();
                if (fs::is_regular_file(named)) CollectStrings(scenes, named, strings, visited);
            }
        } else if (v->is_structured()) {
            for (const auto& child : *v)
                stack.push_back(&child);
        }
    }
}

// Puts each sprite into its page set from what the scenes of scenes/index.json name.
void AssignSets(Catalog& cat, const fs::path& scenes) {
    const fs::path indexFile = scenes / "index.json";
    const json index = ReadJson(indexFile, "scene index");
    if (!index.contains("scenes") || !index["scenes"].is_array())
        Fail(indexFile.string() + ": needs a \"scenes\" array");
    std::map<std::string, std::set<int>> users; // sprite -> scenes naming it
    for (const auto& entry : index["scenes"]) {
        if (!entry.is_object() || !entry.contains("index") || !entry["index"].is_number_integer() ||
            !entry.contains("file") || !entry["file"].is_string())
            Fail(indexFile.string() + ": each scene needs an integer \"index\" and a \"file\"");
        std::set<std::string> strings;
        std::set<fs::path> visited;
        CollectStrings(scenes, (scenes / entry["file"].get<std::string>()).lexically_normal(), strings,
                       visited);
        for (const auto& s : cat.sprites)
            if (strings.count(s.name)) users[s.name].insert(entry["index"].get<int>());
    }
    for (auto& s : cat.sprites) {
        const auto it = users.find(s.name);
        if (it != users.end() && it->second.size() == 1 && !s.shared)
            s.set = *it->second.begin();
        else if (it == users.end() || it->second.count(0))
            s.set = kSharedSet; // the start scene's with others', or only code names it: always at hand
        else
            s.set = kGameScenesSet; // two game scenes or more, or marked shared: every game scene's
    }
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

Image LoadPicture(const fs::path& file) {
    int w = 0, h = 0, n = 0;
    uint8_t* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) return {};
    Image img{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(data);
    return img;
}

// Runs rsvg-convert for every sprite, a few at a time. rsvg-convert's own
// complaint (on its stderr) comes first; the line that names the sprite last.
void Rasterize(const std::vector<CatalogSprite>& sprites, const fs::path& rsvg, const fs::path& workDir,
               unsigned jobs) {
    for (const auto& s : sprites)
        if (!fs::is_regular_file(s.source)) Fail(SpriteWhere(s.name, s.source) + ": source file not found");

    struct Running {
        pid_t pid;
        size_t index;
    };
    std::vector<Running> running;
    std::vector<int> exitCode(sprites.size(), -1);
    auto reapOne = [&] {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) Fail("waitpid failed while rasterizing");
        for (size_t i = 0; i < running.size(); ++i) {
            if (running[i].pid != pid) continue;
            exitCode[running[i].index] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            running.erase(running.begin() + static_cast<long>(i));
            return;
        }
    };
    for (size_t i = 0; i < sprites.size(); ++i) {
        const auto& s = sprites[i];
        const std::string w = std::to_string(s.width), h = std::to_string(s.height);
        const std::string out = (workDir / (s.name + ".png")).string();
        const std::string rsvgPath = rsvg.string(), source = s.source.string();
        std::vector<char*> argv = {const_cast<char*>(rsvgPath.c_str()),
                                   const_cast<char*>("-w"),
                                   const_cast<char*>(w.c_str()),
                                   const_cast<char*>("-h"),
                                   const_cast<char*>(h.c_str()),
                                   const_cast<char*>("-a"),
                                   const_cast<char*>("-o"),
                                   const_cast<char*>(out.c_str()),
                                   const_cast<char*>(source.c_str()),
                                   nullptr};
        while (running.size() >= jobs)
            reapOne();
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            Fail(SpriteWhere(s.name, s.source) + ": cannot start " + rsvgPath);
        running.push_back({pid, i});
    }
    while (!running.empty())
        reapOne();
    for (size_t i = 0; i < sprites.size(); ++i)
        if (exitCode[i] != 0)
            Fail(SpriteWhere(sprites[i].name, sprites[i].source) +
                 ": rsvg-convert failed to rasterize it (exit code " + std::to_string(exitCode[i]) + ")");
}

// rsvg-convert -a fits the picture inside w x h; a source whose aspect is not
// the catalog's comes out a pixel or more short on one side. Centre it.
Image FitToCell(const Image& raster, int w, int h) {
    if (raster.width == w && raster.height == h) return raster;
    Image cell{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    const int ox = (w - raster.width) / 2, oy = (h - raster.height) / 2;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            const int tx = x + ox, ty = y + oy;
            if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
            std::copy_n(raster.at(x, y), 4, cell.at(tx, ty));
        }
    return cell;
}

// Gives fully transparent pixels the colour of their visible neighbours
// (alpha stays 0), so bilinear filtering and mipmaps at a shape's edge blend
// towards the shape's own colour instead of black. Neighbours count by their
// alpha: the faint edge pixels' colours are the least exact ones.
void BleedColour(Image& img, int passes) {
    // weight 0: nothing known yet; visible pixels weigh their alpha, pixels
    // filled in an earlier pass weigh 1.
    std::vector<int> weight(static_cast<size_t>(img.width) * img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            weight[static_cast<size_t>(y) * img.width + x] = img.at(x, y)[3];
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<std::pair<int, int>> filled;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                if (weight[static_cast<size_t>(y) * img.width + x]) continue;
                long r = 0, g = 0, b = 0, total = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= img.width || ny >= img.height) continue;
                        const int w = weight[static_cast<size_t>(ny) * img.width + nx];
                        if (!w) continue;
                        const uint8_t* p = img.at(nx, ny);
                        r += p[0] * w, g += p[1] * w, b += p[2] * w, total += w;
                    }
                if (!total) continue;
                uint8_t* p = img.at(x, y);
                p[0] = static_cast<uint8_t>(r / total), p[1] = static_cast<uint8_t>(g / total),
                p[2] = static_cast<uint8_t>(b / total);
                filled.emplace_back(x, y);
            }
        if (filled.empty()) break;
        for (auto [x, y] : filled)
            weight[static_cast<size_t>(y) * img.width + x] = 1;
    }
}

struct Placement {
    int page = 0;
    int x = 0, y = 0; // top-left of the sprite's pixels (inside the padding)
};

// A cell to place: its size in, its place (and whether it found one) out.
struct PackRect {
    int id = 0, w = 0, h = 0;
    int x = 0, y = 0;
    bool was_packed = false;
};

// Maximal free rectangles: the best cell of all those left is placed first,
// where it scores lowest by the rule (ties go to the higher, then the left
// place, then the first cell). It fills a page of mixed sizes a good deal
// better than a skyline: a large backdrop no longer leaves a strip beside it
// that nothing else fits. Returns true when every cell found a place.
enum class Fit { ShortSide, LongSide, Area, BottomLeft };
constexpr Fit kFits[] = {Fit::ShortSide, Fit::LongSide, Fit::Area, Fit::BottomLeft};
bool PackInto(int pageW, int pageH, Fit fit, std::vector<PackRect>& cells) {
    struct Free {
        int x, y, w, h;
    };
    std::vector<Free> free{{0, 0, pageW, pageH}};
    for (PackRect& c : cells)
        c.was_packed = false;
    for (size_t placedCount = 0; placedCount < cells.size(); ++placedCount) {
        std::array<long, 4> best{};
        PackRect* chosen = nullptr;
        for (PackRect& c : cells) {
            if (c.was_packed) continue;
            for (const Free& f : free) {
                if (c.w > f.w || c.h > f.h) continue;
                const int dw = f.w - c.w, dh = f.h - c.h;
                const long shortSide = std::min(dw, dh), longSide = std::max(dw, dh);
                const long area = static_cast<long>(f.w) * f.h - static_cast<long>(c.w) * c.h;
                std::array<long, 4> score{shortSide, longSide, f.y, f.x};
                if (fit == Fit::LongSide) score = {longSide, shortSide, f.y, f.x};
                if (fit == Fit::Area) score = {area, shortSide, f.y, f.x};
                if (fit == Fit::BottomLeft) score = {f.y + c.h, f.x, shortSide, 0};
                if (!chosen || score < best) best = score, chosen = &c, c.x = f.x, c.y = f.y;
            }
        }
        if (!chosen) return false;
        chosen->was_packed = true;
        const Free u{chosen->x, chosen->y, chosen->w, chosen->h};
        // Every free rectangle the cell overlaps gives way to the parts of it around the cell.
        std::vector<Free> next;
        for (const Free& f : free) {
            if (u.x >= f.x + f.w || u.x + u.w <= f.x || u.y >= f.y + f.h || u.y + u.h <= f.y) {
                next.push_back(f);
                continue;
            }
            if (u.x > f.x) next.push_back({f.x, f.y, u.x - f.x, f.h});
            if (u.x + u.w < f.x + f.w) next.push_back({u.x + u.w, f.y, f.x + f.w - u.x - u.w, f.h});
            if (u.y > f.y) next.push_back({f.x, f.y, f.w, u.y - f.y});
            if (u.y + u.h < f.y + f.h) next.push_back({f.x, u.y + u.h, f.w, f.y + f.h - u.y - u.h});
        }
        // A free rectangle inside another adds nothing (of two equal ones the first stays).
        free.clear();
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j) {
                if (i == j) continue;
                const Free &a = next[i], &b = next[j];
                const bool within =
                    a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
                const bool same = a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
                inside = within && (!same || j < i);
            }
            if (!inside) free.push_back(next[i]);
        }
    }
    return true;
}

// Cells are whole blocks of this many pixels, so a picture's edge (and its
// extruded padding, at least as wide) starts a block: the mipmap levels up to
// a quarter size, which a phone's screen samples (its pictures are drawn at
// about a third of their pixels), never average two pictures into one texel.
constexpr int kMipBlock = 4;
int WholeBlocks(int pixels) {
    return (pixels + kMipBlock - 1) / kMipBlock * kMipBlock;
}

// The part of a picture that is stored: its visible pixels and `margin`
// transparent ones round them (as far as the picture goes), which is all that
// bilinear filtering and the mipmap levels up to a quarter size ever blend in
// at its edge. A picture drawn from it covers only that part of its quad:
// the same pixels, fewer texels and less to fill.
struct Trim {
    int x = 0, y = 0, width = 0, height = 0;
};

Trim VisibleBox(const Image& img, int margin) {
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.at(x, y)[3] != 0)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return {0, 0, img.width, img.height}; // nothing visible: verify says so
    // The cut starts on a whole block of the picture, so the mipmap levels
    // average the same texels together as they would on the whole picture.
    x0 = std::max(0, (x0 - margin) / kMipBlock * kMipBlock),
    y0 = std::max(0, (y0 - margin) / kMipBlock * kMipBlock);
    x1 = std::min(img.width - 1, x1 + margin), y1 = std::min(img.height - 1, y1 + margin);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Image Crop(Image img, const Trim& t) {
    if (t.x == 0 && t.y == 0 && t.width == img.width && t.height == img.height) return img;
    Image out{t.width, t.height, std::vector<uint8_t>(static_cast<size_t>(t.width) * t.height * 4)};
    for (int y = 0; y < t.height; ++y)
        std::copy_n(img.at(t.x, t.y + y), static_cast<size_t>(t.width) * 4, out.at(0, y));
    return out;
}

// Fills full-size pages while the rest does not fit, then gives the last page
// the smallest power-of-two size that holds what is left.
std::vector<std::pair<int, int>> Pack(const std::vector<CatalogSprite>& sprites, int pad, int pageMax,
                                      std::vector<Placement>& placed) {
    std::vector<std::pair<int, int>> candidates; // ascending area, wide before tall
    for (int h = 64; h <= pageMax; h *= 2)
        for (int w = h; w <= std::min(pageMax, h * 2); w *= 2)
            candidates.emplace_back(w, h);
    std::stable_sort(candidates.begin(), candidates.end(), [](auto a, auto b) {
        return static_cast<long>(a.first) * a.second < static_cast<long>(b.first) * b.second;
    });

    std::vector<size_t> remaining(sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i) {
        remaining[i] = i;
        const auto& s = sprites[i];
        if (WholeBlocks(s.storedWidth + 2 * pad) > pageMax || WholeBlocks(s.storedHeight + 2 * pad) > pageMax)
            Fail(SpriteWhere(s.name, s.source) + ": " + std::to_string(s.width) + "x" +
                 std::to_string(s.height) + " px does not fit a " + std::to_string(pageMax) +
                 " px atlas page" +
                 (s.storedWidth != s.width || s.storedHeight != s.height
                      ? " (its visible part is " + std::to_string(s.storedWidth) + "x" +
                            std::to_string(s.storedHeight) + ")"
                      : ""));
    }
    placed.assign(sprites.size(), {});
    std::vector<std::pair<int, int>> pages;
    while (!remaining.empty()) {
        auto makeRects = [&] {
            std::vector<PackRect> rects(remaining.size());
            for (size_t k = 0; k < remaining.size(); ++k) {
                rects[k].id = static_cast<int>(k);
                rects[k].w = WholeBlocks(sprites[remaining[k]].storedWidth + 2 * pad);
                rects[k].h = WholeBlocks(sprites[remaining[k]].storedHeight + 2 * pad);
            }
            return rects;
        };
        std::vector<PackRect> rects;
        std::pair<int, int> size{pageMax, pageMax};
        bool all = false;
        for (auto c : candidates) {
            for (Fit fit : kFits) {
                rects = makeRects();
                if (PackInto(c.first, c.second, fit, rects)) {
                    size = c, all = true;
                    break;
                }
            }
            if (all) break;
        }
        if (!all) {
            // A full page: the rule that places the most pixels on it.
            long most = -1;
            for (Fit fit : kFits) {
                std::vector<PackRect> tried = makeRects();
                PackInto(pageMax, pageMax, fit, tried);
                long area = 0;
                for (const PackRect& c : tried)
                    if (c.was_packed) area += static_cast<long>(c.w) * c.h;
                if (area > most) most = area, rects = std::move(tried);
            }
        }
        const int page = static_cast<int>(pages.size());
        pages.push_back(size);
        std::vector<size_t> left;
        for (const auto& r : rects) {
            const size_t idx = remaining[static_cast<size_t>(r.id)];
            if (r.was_packed)
                placed[idx] = {page, r.x + pad, r.y + pad};
            else
                left.push_back(idx);
        }
        if (left.size() == remaining.size())
            Fail("the atlas packer placed nothing on page " + std::to_string(page));
        remaining = std::move(left);
    }
    return pages;
}

void Blit(Image& page, const Image& sprite, int x0, int y0, int pad) {
    for (int y = -pad; y < sprite.height + pad; ++y)
        for (int x = -pad; x < sprite.width + pad; ++x) {
            const int sx = std::clamp(x, 0, sprite.width - 1), sy = std::clamp(y, 0, sprite.height - 1);
            std::copy_n(sprite.at(sx, sy), 4, page.at(x0 + x, y0 + y));
        }
}

std::string SetPrefix(int set) {
    return set == kSharedSet       ? std::string("atlas_shared_")
           : set == kGameScenesSet ? std::string("atlas_games_")
                                   : "atlas_scene_" + std::to_string(set) + "_";
}

std::string PageName(int set, bool later, int page) {
    return SetPrefix(set) + (later ? "later_" : "") + std::to_string(page) + ".png";
}

bool Opaque(const Image& img) {
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        if (img.rgba[i] != 255) return false;
    return true;
}

void WriteFileAtomically(const fs::path& file, const std::string& bytes) {
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) Fail("cannot write " + tmp.string());
    }
    fs::rename(tmp, file);
}

struct Options {
    std::string command;
    fs::path catalog, out, atlas, scenes;
    fs::path rsvg = "rsvg-convert";
    int pageMax = 2048;
    int padding = kMipBlock; // extruded edge pixels around each picture
    int jpegQuality = 90;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
};

int RunPack(const Options& opt) {
    Catalog cat = LoadCatalog(opt.catalog);
    if (!opt.scenes.empty()) AssignSets(cat, opt.scenes);
    fs::create_directories(opt.out);
    const fs::path work = opt.out / "atlas_raster";
    fs::remove_all(work);
    fs::create_directories(work);

    Rasterize(cat.sprites, opt.rsvg, work, opt.jobs);
    std::vector<Image> images;
    std::vector<Trim> trims; // where each stored picture lies in the full one
    for (auto& s : cat.sprites) {
        const fs::path file = work / (s.name + ".png");
        Image raster = LoadPicture(file);
        if (raster.rgba.empty())
            Fail(SpriteWhere(s.name, s.source) + ": rsvg-convert wrote no readable picture (" +
                 file.string() + ")");
        Image cell = FitToCell(raster, s.width, s.height);
        BleedColour(cell, opt.padding + 2);
        trims.push_back(s.jpeg ? Trim{0, 0, cell.width, cell.height} : VisibleBox(cell, opt.padding));
        images.push_back(Crop(std::move(cell), trims.back()));
        s.storedWidth = images.back().width, s.storedHeight = images.back().height;
    }

    // Each set on pages of its own: sets in order (shared first), sprites by
    // name within; in a set the pages of the first view, then the later ones,
    // then one JPEG page per opaque picture.
    std::map<int, std::vector<size_t>> sets;
    for (size_t i = 0; i < cat.sprites.size(); ++i)
        sets[cat.sprites[i].set].push_back(i);
    struct Page {
        std::string file;
        int set = kSharedSet;
        bool later = false;
        bool jpeg = false;
        Image image;
    };
    std::vector<Page> pages;
    std::vector<Placement> placed(cat.sprites.size());
    const auto packGroup = [&](int set, bool later, const std::vector<size_t>& members) {
        std::vector<CatalogSprite> subset;
        for (size_t i : members)
            subset.push_back(cat.sprites[i]);
        // Several smaller pages can hold a set in no more texels than one big one: take them
        // (a scene load then decodes and uploads a smaller page at a time).
        std::vector<Placement> local;
        auto sizes = Pack(subset, opt.padding, opt.pageMax, local);
        const bool halves = std::all_of(subset.begin(), subset.end(), [&](const CatalogSprite& c) {
            return WholeBlocks(std::max(c.storedWidth, c.storedHeight) + 2 * opt.padding) <= opt.pageMax / 2;
        });
        if (halves && opt.pageMax / 2 >= 64) {
            std::vector<Placement> smallLocal;
            auto smallSizes = Pack(subset, opt.padding, opt.pageMax / 2, smallLocal);
            const auto area = [](const std::vector<std::pair<int, int>>& list) {
                long total = 0;
                for (auto [w, h] : list)
                    total += static_cast<long>(w) * h;
                return total;
            };
            if (area(smallSizes) <= area(sizes)) sizes = std::move(smallSizes), local = std::move(smallLocal);
        }
        const int first = static_cast<int>(pages.size());
        for (size_t k = 0; k < sizes.size(); ++k) {
            const auto [w, h] = sizes[k];
            pages.push_back({PageName(set, later, static_cast<int>(k)),
                             set,
                             later,
                             false,
                             {w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)}});
        }
        for (size_t k = 0; k < members.size(); ++k) {
            placed[members[k]] = {first + local[k].page, local[k].x, local[k].y};
            Blit(pages[static_cast<size_t>(first + local[k].page)].image, images[members[k]], local[k].x,
                 local[k].y, opt.padding);
        }
    };
    for (const auto& [set, members] : sets) {
        std::vector<size_t> now, later, jpeg;
        for (size_t i : members)
            (cat.sprites[i].jpeg ? jpeg : cat.sprites[i].later ? later : now).push_back(i);
        if (!now.empty()) packGroup(set, false, now);
        if (!later.empty()) packGroup(set, true, later);
        for (size_t i : jpeg) {
            const CatalogSprite& s = cat.sprites[i];
            if (!Opaque(images[i]))
                Fail(SpriteWhere(s.name, s.source) + ": \"jpeg\": true, but the picture is not opaque");
            const int w = s.width + 2 * opt.padding, h = s.height + 2 * opt.padding;
            if (w > opt.pageMax || h > opt.pageMax)
                Fail(SpriteWhere(s.name, s.source) + ": " + std::to_string(s.width) + "x" +
                     std::to_string(s.height) + " px does not fit a " + std::to_string(opt.pageMax) +
                     " px atlas page");
            // Exactly its own size: no texels wasted on a power of two (it stays bilinear, no mipmaps).
            pages.push_back({SetPrefix(set) + s.name + ".jpg",
                             set,
                             s.later,
                             true,
                             {w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)}});
            placed[i] = {static_cast<int>(pages.size()) - 1, opt.padding, opt.padding};
            Blit(pages.back().image, images[i], opt.padding, opt.padding, opt.padding);
        }
    }

    std::set<std::string> written;
    for (const Page& page : pages) {
        const fs::path file = opt.out / page.file;
        const fs::path tmp = file.string() + (page.jpeg ? ".tmp.jpg" : ".tmp.png");
        const auto& img = page.image;
        bool ok = false;
        if (page.jpeg) {
            std::vector<uint8_t> rgb;
            rgb.reserve(img.rgba.size() / 4 * 3);
            for (size_t k = 0; k < img.rgba.size(); k += 4)
                rgb.insert(rgb.end(), img.rgba.begin() + static_cast<long>(k),
                           img.rgba.begin() + static_cast<long>(k) + 3);
            ok = stbi_write_jpg(tmp.c_str(), img.width, img.height, 3, rgb.data(), opt.jpegQuality) != 0;
        } else {
            // Flat-coloured art packs smaller unfiltered than with stb's row-by-row
            // filter choice (10 to 15 % on our pages); write both, keep the smaller.
            std::string best;
            for (int filter : {0, -1}) {
                stbi_write_force_png_filter = filter;
                int length = 0;
                unsigned char* png =
                    stbi_write_png_to_mem(img.rgba.data(), img.width * 4, img.width, img.height, 4, &length);
                if (png && (best.empty() || static_cast<size_t>(length) < best.size()))
                    best.assign(reinterpret_cast<const char*>(png), static_cast<size_t>(length));
                STBIW_FREE(png);
            }
            stbi_write_force_png_filter = -1;
            if (!best.empty()) {
                std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
                out << best;
                ok = static_cast<bool>(out);
            }
        }
        if (!ok) Fail("cannot write atlas page " + file.string());
        fs::rename(tmp, file);
        written.insert(page.file);
    }
    // Pages of an earlier layout or a larger catalog must not linger.
    for (const auto& f : fs::directory_iterator(opt.out)) {
        const std::string name = f.path().filename().string();
        if (name.starts_with("atlas_") && (name.ends_with(".png") || name.ends_with(".jpg")) &&
            !written.count(name))
            fs::remove(f.path());
    }

    // Written by hand to keep the key order and layout fixed.
    std::ostringstream js;
    js << "{\"pages\": [\n";
    for (size_t p = 0; p < pages.size(); ++p)
        js << "  {\"file\": " << json(pages[p].file).dump() << ", \"scene\": " << pages[p].set
           << ", \"width\": " << pages[p].image.width << ", \"height\": " << pages[p].image.height
           << (pages[p].later ? ", \"later\": true}" : "}") << (p + 1 < pages.size() ? ",\n" : "\n");
    js << " ],\n \"sprites\": {\n";
    for (size_t i = 0; i < cat.sprites.size(); ++i) {
        const auto& s = cat.sprites[i];
        const Trim& t = trims[i];
        js << "  " << json(s.name).dump() << ": {\"page\": " << placed[i].page << ", \"x\": " << placed[i].x
           << ", \"y\": " << placed[i].y << ", \"w\": " << images[i].width << ", \"h\": " << images[i].height;
        if (images[i].width != s.width || images[i].height != s.height)
            js << ", \"trim\": [" << t.x << ", " << t.y << ", " << s.width << ", " << s.height << "]";
        js << "}" << (i + 1 < cat.sprites.size() ? ",\n" : "\n");
    }
    js << " }}\n";
    WriteFileAtomically(opt.out / "atlas.json", js.str());

    fs::remove_all(work);

    for (const auto& [set, members] : sets) {
        long texels = 0;
        int count = 0;
        for (const Page& page : pages)
            if (page.set == set) texels += static_cast<long>(page.image.width) * page.image.height, ++count;
        std::printf("atlas_pack: %s: %zu sprites on %d page(s), %.1f MB as RGBA\n",
                    set == kSharedSet       ? "shared"
                    : set == kGameScenesSet ? "game scenes"
                                            : ("scene " + std::to_string(set)).c_str(),
                    members.size(), count, texels * 4 / 1048576.0);
    }
    return 0;
}

int RunVerify(const Options& opt) {
    const Catalog cat = LoadCatalog(opt.catalog);
    const fs::path atlasFile = opt.atlas / "atlas.json";
    const json doc = ReadJson(atlasFile, "atlas table");
    if (!doc.contains("pages") || !doc["pages"].is_array() || !doc.contains("sprites") ||
        !doc["sprites"].is_object())
        Fail(atlasFile.string() + ": needs \"pages\" and \"sprites\"");

    std::vector<Image> pages;
    for (const auto& p : doc["pages"]) {
        if (!p.is_object() || !p.contains("file") || !p["file"].is_string())
            Fail(atlasFile.string() + ": each page needs a \"file\"");
        const fs::path file = opt.atlas / p["file"].get<std::string>();
        pages.push_back(LoadPicture(file));
        if (pages.back().rgba.empty()) Fail("atlas page missing or unreadable: " + file.string());
    }
    struct Cell {
        std::string name;
        int page, x0, y0, x1, y1;
    };
    std::vector<Cell> cells;
    for (const auto& s : cat.sprites) {
        if (!doc["sprites"].contains(s.name))
            Fail(SpriteWhere(s.name, s.source) + ": not in " + atlasFile.string());
        const json& r = doc["sprites"][s.name];
        const int page = r.at("page"), x = r.at("x"), y = r.at("y"), w = r.at("w"), h = r.at("h");
        const std::string where = SpriteWhere(s.name, s.source);
        // A trimmed picture: where its stored part lies in the whole, and the whole's size.
        int fullW = w, fullH = h;
        if (r.contains("trim")) {
            const json& t = r["trim"];
            if (!t.is_array() || t.size() != 4) Fail(where + ": \"trim\" must be [x, y, width, height]");
            const int tx = t[0], ty = t[1];
            fullW = t[2], fullH = t[3];
            if (tx < 0 || ty < 0 || tx + w > fullW || ty + h > fullH)
                Fail(where + ": the trimmed rectangle leaves the picture");
        }
        if (fullW != s.width || fullH != s.height)
            Fail(where + ": atlas picture is " + std::to_string(fullW) + "x" + std::to_string(fullH) +
                 ", the catalog asks for " + std::to_string(s.width) + "x" + std::to_string(s.height));
        if (page < 0 || page >= static_cast<int>(pages.size()))
            Fail(where + ": names atlas page " + std::to_string(page));
        const Image& img = pages[static_cast<size_t>(page)];
        if (x - opt.padding < 0 || y - opt.padding < 0 || x + w + opt.padding > img.width ||
            y + h + opt.padding > img.height)
            Fail(where + ": rectangle with its padding leaves atlas page " + std::to_string(page));
        bool visible = false;
        for (int yy = y; yy < y + h && !visible; ++yy)
            for (int xx = x; xx < x + w && !visible; ++xx)
                visible = img.at(xx, yy)[3] != 0;
        if (!visible) Fail(where + ": came out fully transparent in the atlas");
        cells.push_back(
            {s.name, page, x - opt.padding, y - opt.padding, x + w + opt.padding, y + h + opt.padding});
    }
    if (doc["sprites"].size() != cat.sprites.size())
        Fail(atlasFile.string() + " holds sprites the catalog " + cat.file.string() + " does not name");
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const Cell &a = cells[i], &b = cells[j];
            if (a.page == b.page && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
                Fail("atlas cells of sprites \"" + a.name + "\" and \"" + b.name + "\" overlap");
        }
    std::printf("atlas_pack verify: %zu sprites on %zu page(s) OK\n", cells.size(), pages.size());
    return 0;
}

Options ParseArgs(int argc, char** argv) {
    Options opt;
    if (argc < 2) Fail("usage: atlas_pack pack|verify --catalog FILE (--out DIR | --atlas DIR) [options]");
    opt.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Fail("missing value after " + arg);
            return argv[++i];
        };
        if (arg == "--catalog")
            opt.catalog = value();
        else if (arg == "--out")
            opt.out = value();
        else if (arg == "--atlas")
            opt.atlas = value();
        else if (arg == "--scenes")
            opt.scenes = value();
        else if (arg == "--rsvg")
            opt.rsvg = value();
        else if (arg == "--page-max") {
            opt.pageMax = std::stoi(value());
            if (opt.pageMax < 64 || opt.pageMax > 2048)
                Fail("--page-max must be from 64 to 2048 (many phone GPUs take no larger texture)");
        } else if (arg == "--padding")
            opt.padding = std::stoi(value());
        else if (arg == "--jpeg-quality") {
            opt.jpegQuality = std::stoi(value());
            if (opt.jpegQuality < 1 || opt.jpegQuality > 100) Fail("--jpeg-quality must be from 1 to 100");
        } else if (arg == "--jobs")
            opt.jobs = static_cast<unsigned>(std::max(1, std::stoi(value())));
        else
            Fail("unknown option " + arg);
    }
    if (opt.catalog.empty()) Fail("--catalog is required");
    if (opt.command == "pack" && opt.out.empty()) Fail("pack needs --out DIR");
    if (opt.command == "verify" && opt.atlas.empty()) Fail("verify needs --atlas DIR");
    if (opt.command != "pack" && opt.command != "verify") Fail("unknown command " + opt.command);
    return opt;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Options opt = ParseArgs(argc, argv);
        return opt.command == "pack" ? RunPack(opt) : RunVerify(opt);
    } catch (const Failure& f) {
        std::fprintf(stderr, "atlas_pack: error: %s\n", f.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "atlas_pack: error: %s\n", e.what());
    }
    return 1;
}
