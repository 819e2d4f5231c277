#include "platform/render/gl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <span>

// From OpenGL ES 3 (the ES 2 header lacks them).
#ifndef GL_READ_FRAMEBUFFER
#define GL_READ_FRAMEBUFFER 0x8CA8
#define GL_DRAW_FRAMEBUFFER 0x8CA9
#endif

namespace sp::gl {

namespace {

// 16-bit indices address 65536 vertices: 16384 quads per draw call.
constexpr int kMaxQuadsPerDraw = 16384;

// A page goes up this many rows at a time as it is decoded (2048 wide: 512 KB a run).
constexpr int kRowsPerRun = 64;

/// Which of a page's pictures are opaque to their last pixel (those draw
/// without blending), read a run of rows at a time.
class OpaquePictures {
  public:
    OpaquePictures(const Atlas& atlas, size_t page) {
        for (const auto& [name, region] : atlas.regions())
            if (region.page == int(page)) pictures_.push_back({&region, true});
    }
    /// Rows `first` .. `first + count` of the page, `width` pixels of RGBA each.
    void Rows(const uint8_t* rgba, int width, int first, int count) {
        for (auto& [region, opaque] : pictures_) {
            const int y0 = std::max(region->y, first), y1 = std::min(region->y + region->h, first + count);
            for (int y = y0; opaque && y < y1; ++y)
                for (int x = region->x; x < region->x + region->w; ++x)
                    if (rgba[(size_t(y - first) * size_t(width) + size_t(x)) * 4 + 3] != 255) {
                        opaque = false;
                        break;
                    }
        }
    }
    void Into(std::unordered_set<const AtlasRegion*>& opaque) const {
        for (const auto& [region, whole] : pictures_)
            if (whole) opaque.insert(region);
    }

  private:
    std::vector<std::pair<const AtlasRegion*, bool>> pictures_;
};

// Attribute locations, bound before linking.
enum : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2, kTextured = 3 };

// a_textured has the same value at all four corners of a quad, so interpolation leaves it at 0 or
// 1 and the fragment shader takes either plain white or the texel. That is what lets plain and
// textured quads share one draw call.
const char* const kVertexShader = R"(
uniform vec4 u_transform; // logical pixels -> clip space: xy scale, zw offset
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute float a_textured;
varying vec2 v_texCoord;
varying vec4 v_color;
varying float v_textured;
void main() {
    v_texCoord = a_texCoord;
    v_color = a_color;
    v_textured = a_textured;
    gl_Position = vec4(a_position * u_transform.xy + u_transform.zw, 0.0, 1.0);
}
)";

// Texture coordinates need high precision where there is one: mediump
// (16-bit) cannot address single texels on a large atlas page.
const char* const kFragmentShader = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
varying float v_textured;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    gl_FragColor = v_color * mix(vec4(1.0), texel, v_textured);
}
)";

// The kept frame onto the screen, texel for pixel: nothing but the fetch.
const char* const kCopyFragmentShader = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

uint8_t ToByte(float channel) {
    if (!(channel > 0)) return 0; // NaN too
    return uint8_t(std::lround(std::min(channel, 1.0f) * 255.0f));
}

/// `v` as a whole pixel from `lo` to `hi`, kept to them while still a float:
/// a quad far off screen (or at infinity, or NaN) never converts out of int's range.
int PixelWithin(float v, int lo, int hi) {
    if (!(v > float(lo))) return lo;
    if (!(v < float(hi))) return hi;
    return int(v);
}

// A power of two has a single bit set, which n - 1 clears: 512 & 511 is 0, while 768 & 767 is 512.
// Zero would pass the bit test, hence the first condition.
bool IsPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// The source goes in as two strings because #version has to come before any other statement, and
// it differs by context while the body does not. Returns 0 on failure, with the log in `error` and
// the shader object already deleted.
GLuint CompileShader(const Gl& gl, GLenum type, const char* body, std::string* error) {
    // GLSL ES 1.00 on ES and WebGL; GLSL 1.20 on a desktop 2.1 context.
    const char* sources[2] = {gl.es ? "#version 100\n" : "#version 120\n", body};
    GLuint shader = gl.CreateShader(type);
    gl.ShaderSource(shader, 2, sources, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 on failure and leaves no shader or program object behind, so callers have nothing to
// clean up for the program that failed.
GLuint LinkProgram(const Gl& gl, const char* vertexBody, const char* fragmentBody, std::string* error) {
    GLuint vs = CompileShader(gl, GL_VERTEX_SHADER, vertexBody, error);
    if (!vs) return 0;
    GLuint fs = CompileShader(gl, GL_FRAGMENT_SHADER, fragmentBody, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return 0;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    // Locations take effect at the next link, so these calls cannot move below LinkProgram. Both
    // programs get the same numbers, which lets DrawRegion and CopyFrame set up their attributes
    // alike.
    gl.BindAttribLocation(program, kPosition, "a_position");
    gl.BindAttribLocation(program, kTexCoord, "a_texCoord");
    gl.BindAttribLocation(program, kColor, "a_color");
    gl.BindAttribLocation(program, kTextured, "a_textured");
    gl.LinkProgram(program);
    // An attached shader lives on until its program is deleted, so this only gives up our own hold
    // on it, whether or not the link worked.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
        if (error) *error = std::string("shader program: ") + log;
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace

Renderer::Renderer() : log_([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }) {}

// Makes no GL calls: the textures, buffers and programs are freed by Shutdown, which needs the
// context current.
Renderer::~Renderer() = default;

bool Renderer::Init(GlLoader loader, std::string* error) {
    if (!gl_.Load(loader, error)) return false;

    const GLuint program = LinkProgram(gl_, kVertexShader, kFragmentShader, error);
    if (!program) return false;
    copyProgram_ = LinkProgram(gl_, kVertexShader, kCopyFragmentShader, error);
    if (!copyProgram_) {
        gl_.DeleteProgram(program);
        return false;
    }
    copyTransformUniform_ = gl_.GetUniformLocation(copyProgram_, "u_transform");
    gl_.UseProgram(copyProgram_);
    gl_.Uniform1i(gl_.GetUniformLocation(copyProgram_, "u_texture"), 0);
    program_ = program;
    // Both programs are linked and no other is ever compiled: the shader
    // compiler's tables (Mesa's built-in functions, 8 MB) can go.
    if (gl_.ReleaseShaderCompiler) gl_.ReleaseShaderCompiler();
    transformUniform_ = gl_.GetUniformLocation(program_, "u_transform");
    gl_.UseProgram(program_);
    gl_.Uniform1i(gl_.GetUniformLocation(program_, "u_texture"), 0);

    // One index buffer serves every batch: quad k is vertices 4k .. 4k+3,
    // corners bottom-left, bottom-right, top-right, top-left.
    std::vector<uint16_t> indices(size_t(kMaxQuadsPerDraw) * 6);
    for (int q = 0; q < kMaxQuadsPerDraw; ++q) {
        const uint16_t v = uint16_t(q * 4);
        const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    gl_.GenBuffers(1, &indexBuffer_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                   GL_STATIC_DRAW);
    gl_.GenBuffers(1, &vertexBuffer_);
    vertexBufferBytes_ = 0;

    // Plain quads sample this, so a run of them needs no texture of its own.
    const uint8_t white[4] = {255, 255, 255, 255};
    gl_.GenTextures(1, &whiteTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, whiteTexture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    if (GLenum e = gl_.GetError(); e != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(e) + " while setting up the renderer";
        Shutdown();
        return false;
    }
    return true;
}

// Replaces the atlas with all pages of the one in `dir`, whatever their set, because Load is
// called without a scene. If reading fails, the old atlas is dropped too and the renderer is left
// without one.
bool Renderer::LoadAtlas(const std::string& dir, std::string* error) {
    Atlas atlas;
    if (!atlas.Load(dir, error)) {
        DeleteTextures();
        atlas_ = Atlas();
        return false;
    }
    return UseAtlas(std::move(atlas), error, false);
}

void Renderer::FinishMipmaps() {
    if (!mipmapsDeferred_) return;
    mipmapsDeferred_ = false;
    // A page that a picture already wanted mipmaps for gets them with the next frame, drawn whole.
    if (std::find(pageWantsMipmaps_.begin(), pageWantsMipmaps_.end(), true) != pageWantsMipmaps_.end())
        ForgetLastFrame();
}

bool Renderer::BuildWantedMipmaps() {
    bool built = false;
    for (size_t i = 0; i < pageWantsMipmaps_.size(); ++i) {
        if (!pageWantsMipmaps_[i] || !pageTextures_[i] || pageMipmapped_[i]) continue;
        gl_.BindTexture(GL_TEXTURE_2D, pageTextures_[i]);
        gl_.GenerateMipmap(GL_TEXTURE_2D);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        pageMipmapped_[i] = true;
        pageBytes_[i] += pageBytes_[i] / 3; // the chain: a third more
        built = true;
    }
    return built;
}

GLuint Renderer::MakePageTexture(size_t pageIndex, const uint8_t* pixels, std::string* error) {
    AtlasPage& page = atlas_.mutablePages()[pageIndex];
    GLint maxSize = 0;
    gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (page.width > maxSize || page.height > maxSize) {
        if (error)
            *error = page.file + ": " + std::to_string(page.width) + "x" + std::to_string(page.height) +
                     " is larger than this GPU's texture limit of " + std::to_string(maxSize);
        page.rgba.clear();
        return 0;
    }
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint texture = 0;
    gl_.GenTextures(1, &texture);
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    // One level, filtered bilinear: the mipmap chain is built only once a
    // picture on the page is drawn well below its size (BuildWantedMipmaps).
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, page.width, page.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

bool Renderer::AdoptPageTexture(size_t pageIndex, GLuint texture, std::string* error) {
    AtlasPage& page = atlas_.mutablePages()[pageIndex];
    if (GLenum e = gl_.GetError(); e != GL_NO_ERROR) {
        gl_.DeleteTextures(1, &texture);
        if (error) *error = page.file + ": GL error " + std::to_string(e) + " while uploading the page";
        page.rgba.clear();
        return false;
    }
    if (!pageScanned_[pageIndex] && !page.rgba.empty()) {
        OpaquePictures scan(atlas_, pageIndex);
        scan.Rows(page.rgba.data(), page.width, 0, page.height);
        scan.Into(opaqueRegions_);
        pageScanned_[pageIndex] = true;
    }
    // The GL has its own copy now: no CPU copy stays.
    page.rgba.clear();
    pageMipmapped_[pageIndex] = false;
    pageWantsMipmaps_[pageIndex] = false;
    pageTextures_[pageIndex] = texture;
    pageBytes_[pageIndex] = size_t(page.width) * size_t(page.height) * 4;
    return true;
}

bool Renderer::Upload(size_t pageIndex, std::string* error) {
    const GLuint texture = MakePageTexture(pageIndex, atlas_.pages()[pageIndex].rgba.data(), error);
    return texture && AdoptPageTexture(pageIndex, texture, error);
}

bool Renderer::DecodeAndUpload(size_t pageIndex, std::string* error) {
    AtlasPage& page = atlas_.mutablePages()[pageIndex];
    std::optional<OpaquePictures> scan; // made with the first run, for a page not read before
    GLuint texture = 0;
    const auto result = page.DecodeRows(
        kRowsPerRun,
        [&](const uint8_t* rgba, int first, int count) {
            if (!texture && !(texture = MakePageTexture(pageIndex, nullptr, error))) return false;
            if (first == 0 && !pageScanned_[pageIndex]) scan.emplace(atlas_, pageIndex);
            gl_.BindTexture(GL_TEXTURE_2D, texture);
            gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, page.width, count, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            if (scan) scan->Rows(rgba, page.width, first, count);
            return true;
        },
        error);
    if (result == AtlasPage::Rows::kWhole) return page.Decode(error) && Upload(pageIndex, error);
    if (result == AtlasPage::Rows::kFailed) {
        if (texture) gl_.DeleteTextures(1, &texture);
        return false;
    }
    if (scan) scan->Into(opaqueRegions_), pageScanned_[pageIndex] = true;
    return AdoptPageTexture(pageIndex, texture, error);
}

std::vector<size_t> Renderer::PagesToBring(int scene, bool awaited) const {
    std::vector<size_t> out;
    const auto& pages = atlas_.pages();
    for (size_t i = 0; i < pages.size() && i < pageTextures_.size(); ++i)
        if (PageNeeded(pages[i].scene, scene) && pages[i].awaited == awaited && !pageTextures_[i])
            out.push_back(i);
    return out;
}

void Renderer::Stage(size_t page, PagePixels rgba) {
    if (page >= pageTextures_.size() || pageTextures_[page] || Staged(page)) return;
    const AtlasPage& p = atlas_.pages()[page];
    if (rgba.size() != size_t(p.width) * size_t(p.height) * 4) return;
    staged_.push_back(StagedPage{page, std::move(rgba), 0, 0});
}

bool Renderer::Staged(size_t page) const {
    return std::any_of(staged_.begin(), staged_.end(), [&](const StagedPage& s) { return s.page == page; });
}

bool Renderer::UploadSlice(int rows) {
    while (!staged_.empty()) {
        StagedPage& s = staged_.front();
        AtlasPage& page = atlas_.mutablePages()[s.page];
        if (pageTextures_[s.page]) { // made resident meanwhile (on demand, say)
            if (s.texture) gl_.DeleteTextures(1, &s.texture);
            staged_.erase(staged_.begin());
            continue;
        }
        std::string error;
        if (s.texture && s.rowsUp == page.height) {
            // Its last rows went up a call (a frame) ago: the GL's error flag
            // is read now, when that no longer waits for them to be copied.
            page.rgba = std::move(s.rgba);
            const GLuint texture = s.texture;
            const size_t index = s.page;
            staged_.erase(staged_.begin());
            // Not resident after all (the GL failed): UseScene decodes it again and says so.
            if (!AdoptPageTexture(index, texture, &error)) log_("renderer: " + error);
            continue;
        }
        if (!s.texture && !(s.texture = MakePageTexture(s.page, nullptr, &error))) {
            log_("renderer: " + error);
            staged_.erase(staged_.begin());
            continue;
        }
        const int n = std::clamp(rows, 1, page.height - s.rowsUp);
        gl_.BindTexture(GL_TEXTURE_2D, s.texture);
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, s.rowsUp, page.width, n, GL_RGBA, GL_UNSIGNED_BYTE,
                          s.rgba.data() + size_t(s.rowsUp) * size_t(page.width) * 4);
        s.rowsUp += n;
        return false;
    }
    return true;
}

void Renderer::Release(size_t pageIndex) {
    GLuint& texture = pageTextures_[pageIndex];
    if (!texture) return;
    gl_.DeleteTextures(1, &texture);
    texture = 0;
    pageBytes_[pageIndex] = 0;
    pageMipmapped_[pageIndex] = false;
    pageWantsMipmaps_[pageIndex] = false;
}

void Renderer::LetGoOfDeletedPages() {
    if (!program_) return;
    // A driver may keep the textures the last draws sampled. Mesa's software
    // GL (in the process's own memory) keeps its finished command scenes in a
    // pool, each holding what it drew from and drew into until it is used
    // again, the first idle one first. One draw that fills no pixel, from the
    // white texture, takes that one and lets the deleted pages it held go
    // before the next scene's are decoded, so the two sets are never resident
    // at once. A 2 x 2 scratch texture's mipmap chain just before (a blit, a
    // scene of its own, often still busy when the draw comes) makes the two
    // take the first two scenes. Scenes deeper in the pool, made when several
    // were queued at once (a chain is built a scene a level), can keep a page
    // longer: bench/scene_memory.sh shows that held once, not gathered.
    gl_.ActiveTexture(GL_TEXTURE0);
    GLuint scratch = 0;
    const uint8_t clear[2 * 2 * 4] = {};
    gl_.GenTextures(1, &scratch);
    gl_.BindTexture(GL_TEXTURE_2D, scratch);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    gl_.GenerateMipmap(GL_TEXTURE_2D);
    gl_.DeleteTextures(1, &scratch);
    gl_.BindTexture(GL_TEXTURE_2D, whiteTexture_);
    gl_.UseProgram(program_);
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(0, 0, 0, 0);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl_.DrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
    gl_.Disable(GL_SCISSOR_TEST);
}

bool Renderer::UseAtlas(Atlas atlas, std::string* error, bool deferMipmaps) {
    DeleteTextures();
    spriteCache_.clear();
    reportedMissing_.clear();
    opaqueRegions_.clear();
    lastValid_ = false;
    mipmapsDeferred_ = deferMipmaps;
    atlas_ = std::move(atlas);
    pageTextures_.assign(atlas_.pages().size(), 0);
    pageBytes_.assign(atlas_.pages().size(), 0);
    pageMipmapped_.assign(atlas_.pages().size(), false);
    pageWantsMipmaps_.assign(atlas_.pages().size(), false);
    pageScanned_.assign(atlas_.pages().size(), false);
    // The pages read with the atlas go up now, each freed as it goes; the others when their scene loads.
    for (size_t i = 0; i < atlas_.pages().size(); ++i) {
        if (atlas_.pages()[i].rgba.empty()) continue;
        if (!Upload(i, error)) {
            DeleteTextures();
            atlas_ = Atlas();
            return false;
        }
    }
    atlas_.ReleasePixels();
    return true;
}

bool Renderer::UseScene(int scene, std::string* error) {
    lastValid_ = false;
    auto& pages = atlas_.mutablePages();
    const auto wanted = [&](const AtlasPage& page) { return PageNeeded(page.scene, scene) && !page.awaited; };
    // Every file the scene needs is read and checked whole before anything
    // changes: a missing or broken one leaves the running scene's pages as
    // they are. Only the small compressed bytes are held meanwhile.
    for (size_t i = 0; i < pages.size(); ++i)
        if (wanted(pages[i]) && !pageTextures_[i] && !pages[i].Check(error)) {
            atlas_.ReleasePixels();
            return false;
        }
    // The previous scene's pages go before the new ones go up, so the two
    // sets never hold memory at once; then each page is decoded, uploaded
    // and its pixels freed before the next, so at most one page is held
    // twice. (Should the GL fail an upload, or a checked page fail to decode,
    // a page still drawn comes back on demand, see MakeResident.)
    bool released = false;
    for (size_t i = 0; i < pages.size(); ++i)
        if (!wanted(pages[i]) && pageTextures_[i]) Release(i), released = true;
    if (released) LetGoOfDeletedPages();
    for (size_t i = 0; i < pages.size(); ++i)
        if (wanted(pages[i]) && !pageTextures_[i] && !DecodeAndUpload(i, error)) {
            atlas_.ReleasePixels();
            return false;
        }
    atlas_.ReleasePixels();
    return true;
}

Renderer::Residency Renderer::residency() const {
    Residency r;
    for (size_t i = 0; i < pageTextures_.size(); ++i)
        if (pageTextures_[i]) ++r.pages, r.bytes += pageBytes_[i];
    return r;
}

bool Renderer::MakeResident(int page) {
    if (pageTextures_[size_t(page)]) return true;
    // A sprite of another scene's set drawn here (a persistent object, say):
    // better late than never, and said once so the scene data can be fixed.
    std::string error;
    AtlasPage& p = atlas_.mutablePages()[size_t(page)];
    const bool ok = DecodeAndUpload(size_t(page), &error);
    atlas_.ReleasePixels();
    ++onDemandPages_;
    lastValid_ = false;
    log_(ok ? "renderer: " + p.file + " was not resident for this scene; loaded on demand"
            : "renderer: " + error);
    return ok;
}

// Finds a sprite's atlas region through a cache indexed by sprite id, falling back to the search
// by name. A sprite with a negative id has no slot and is looked up each time. Returns null when
// the atlas lacks the sprite.
const AtlasRegion* Renderer::Resolve(const SpriteInfo& sprite) {
    CachedSprite* cached = nullptr;
    if (sprite.id >= 0) {
        // Growing the vector can move its entries, so the pointer to the slot is taken after the
        // resize.
        if (size_t(sprite.id) >= spriteCache_.size()) spriteCache_.resize(size_t(sprite.id) + 1);
        cached = &spriteCache_[size_t(sprite.id)];
        // The name is compared as well as the id, so an id that returns with another name is
        // looked up afresh. A null region is a valid cached answer: a missing sprite is not
        // searched for again on every draw.
        if (cached->known && cached->name == sprite.name) return cached->region;
    }
    const AtlasRegion* region = atlas_.Find(sprite.name);
    // insert reports true only for a name not yet in the set, which limits the log to one line per
    // missing sprite.
    if (!region && reportedMissing_.insert(sprite.name).second) {
        const std::string where = atlas_.jsonPath().empty() ? "(no atlas loaded)" : atlas_.jsonPath();
        log_("renderer: sprite '" + sprite.name + "' is not in the atlas " + where + "; it is not drawn");
    }
    if (cached) *cached = CachedSprite{true, sprite.name, region};
    return region;
}

namespace {
/// An opaque quad at least this big (logical pixels squared) gets a run
/// without blending even if that costs a draw call; smaller ones join the run
/// before them (blending an opaque pixel gives that pixel).
constexpr float kUnblendedRunArea = 256 * 256;
/// Later opaque pictures looked at for what they hide (backdrops are few).
constexpr size_t kMaxOccluders = 32;
/// More damage than this share of the view is drawn in one full pass.
constexpr double kFullRedrawShare = 0.6;
/// Rectangles redrawn at most per frame; more are merged.
constexpr size_t kMaxDamageBoxes = 4;
/// More changed quads than this are redrawn in one box round them all.
constexpr size_t kMaxBoxesToMerge = 48;
/// A full redraw copies the body of the list from the underlay when at least
/// this many quads (up to the last that stood still) are in it (the game under confetti).
constexpr size_t kMinUnderlayQuads = 8;
/// A picture drawn at less than this share of its pixels (either way) has its
/// page mipmapped; above it bilinear filtering samples every texel and looks
/// as sharp (or sharper), and the page takes no third more memory.
constexpr float kMipmapBelowShare = 0.5f;
/// What is put back from the underlay round each quad of the last frame's
/// rest, in framebuffer pixels: rounding never leaves a touched pixel out.
constexpr float kRestoreMargin = 1;
/// A quad that would have to grow more than this (thin ones) is put back by
/// its bounding box instead.
constexpr float kMaxRestoreGrowth = 1.6f;
/// Framebuffer positions beyond this are never handed to the GL to draw a quad to put back.
constexpr float kFarPixels = 1e5f;
// Targets older than this many frames are redrawn in full (triple buffering is 3).
constexpr size_t kMaxTargetAge = 4;

// Compares exactly, with no tolerance: a corner that moves by the smallest step counts as a change
// and is redrawn, so small movements cannot add up unseen over many frames.
bool SameQuad(const DrawQuad& a, const DrawQuad& b) {
    if (a.sprite != b.sprite || a.fill != b.fill || a.color.r != b.color.r || a.color.g != b.color.g ||
        a.color.b != b.color.b || a.color.a != b.color.a)
        return false;
    for (int i = 0; i < 4; ++i)
        if (a.corner[i].x != b.corner[i].x || a.corner[i].y != b.corner[i].y) return false;
    return true;
}

bool Shows(const DrawQuad& q) {
    return q.color.a > 0.0f && q.fill > 0.0f;
}

// Goes over all four corners, so rotated and mirrored quads come out right: corners (0,0),
// (10,10), (0,20), (-10,10) give x -10..10 and y 0..20. `fill` is ignored, so for a partly filled
// quad the bounds are larger than what is drawn.
void Bounds(const DrawQuad& q, float& x0, float& y0, float& x1, float& y1) {
    x0 = x1 = q.corner[0].x;
    y0 = y1 = q.corner[0].y;
    for (const Vec2& c : q.corner) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
}

/// Whether the quad lies wholly beyond one edge of the view.
bool OutsideView(const DrawQuad& q, const LogicalRect& v) {
    float x0, y0, x1, y1;
    Bounds(q, x0, y0, x1, y1);
    // The comparisons are strict, so a quad that only touches an edge is kept.
    return x1 < v.x0 || x0 > v.x1 || y1 < v.y0 || y0 > v.y1;
}

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

/// The framebuffer pixels a quad's bounds cover at `scale` (framebuffer pixels
/// per logical pixel), at most `most`: a quad far off, at infinity or not a
/// number counts as `most`.
double BoundsPixels(const DrawQuad& q, float scale, double most) {
    if (!Shows(q)) return 0;
    float x0, y0, x1, y1;
    Bounds(q, x0, y0, x1, y1);
    const double pixels = double(x1 - x0) * double(y1 - y0) * double(scale) * double(scale);
    return pixels < most ? pixels : most;
}

/// The framebuffer pixels `quads` cover, each by its bounds, at most `most` in all.
long long BoundsPixels(std::span<const DrawQuad> quads, float scale, double most, double weight = 1) {
    double pixels = 0;
    for (const DrawQuad& q : quads)
        pixels += weight * BoundsPixels(q, scale, most);
    return (long long)std::min(pixels, most);
}

/// The pixels a list of boxes covers, counting overlaps as often as they overlap.
long long TotalArea(const std::vector<Renderer::PixelBox>& boxes) {
    long long area = 0;
    for (const Renderer::PixelBox& b : boxes)
        area += b.area();
    return area;
}

/// The area a convex quad covers.
float QuadArea(const Vec2 (&p)[4]) {
    float twice = 0;
    for (int i = 0; i < 4; ++i)
        twice += p[i].x * p[(i + 1) % 4].y - p[(i + 1) % 4].x * p[i].y;
    return std::abs(twice) / 2;
}

/// Where two quads alike but for their fill (a bar filling or draining) draw
/// differently: the strip between the two fill edges, in logical pixels;
/// false when they differ otherwise.
bool FillStrip(const DrawQuad& a, const DrawQuad& b, float& x0, float& y0, float& x1, float& y1) {
    DrawQuad same = b;
    same.fill = a.fill;
    if (!SameQuad(a, same) || !Shows(a) || !Shows(b)) return false;
    const float lo = std::clamp(std::min(a.fill, b.fill), 0.0f, 1.0f);
    const float hi = std::clamp(std::max(a.fill, b.fill), 0.0f, 1.0f);
    // The edge where a fill cuts the quad, as Prepare puts it: along the top
    // and bottom edges, or (a trimmed picture) across the parallelogram of
    // the top-left corner; the strip takes both.
    const Vec2 bl = a.corner[0], br = a.corner[1], tr = a.corner[2], tl = a.corner[3];
    const Vec2 across = tr - tl, down = bl - tl;
    x0 = y0 = std::numeric_limits<float>::infinity();
    x1 = y1 = -std::numeric_limits<float>::infinity();
    for (float f : {lo, hi})
        for (Vec2 p : {tl + (tr - tl) * f, bl + (br - bl) * f, tl + across * f, tl + across * f + down}) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    return true;
}
} // namespace

bool Renderer::Awaits(const DrawList& list, const ScreenFit& fit) {
    const auto& pages = atlas_.pages();
    if (std::none_of(pages.begin(), pages.end(), [](const AtlasPage& p) { return p.awaited; })) return false;
    for (const DrawQuad& q : list.quads) {
        if (!q.sprite || !Shows(q) || OutsideView(q, fit.view)) continue;
        const AtlasRegion* region = Resolve(*q.sprite);
        if (region && region->page < int(pages.size()) && pages[size_t(region->page)].awaited) return true;
    }
    return false;
}

std::vector<size_t> Renderer::PagesMissing(const DrawList& list, const ScreenFit& fit) {
    std::vector<size_t> out;
    const auto& pages = atlas_.pages();
    for (const DrawQuad& q : list.quads) {
        if (!q.sprite || !Shows(q) || OutsideView(q, fit.view)) continue;
        const AtlasRegion* region = Resolve(*q.sprite);
        if (!region || region->page >= int(pages.size())) continue;
        const size_t page = size_t(region->page);
        if (!pages[page].awaited && !pageTextures_[page] &&
            std::find(out.begin(), out.end(), page) == out.end())
            out.push_back(page);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool Renderer::LaterPagesArrived(int scene, std::string* error) {
    bool ok = true;
    auto& pages = atlas_.mutablePages();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i].awaited) continue;
        pages[i].awaited = false;
        if (!PageNeeded(pages[i].scene, scene) || pageTextures_[i]) continue;
        std::string why;
        if (!DecodeAndUpload(i, &why)) {
            if (ok && error) *error = why;
            ok = false;
        }
    }
    atlas_.ReleasePixels();
    lastValid_ = false;
    return ok;
}

// A null region means a plain coloured quad, which has no texels to be transparent; its colour
// alone decides.
bool Renderer::RegionOpaque(const AtlasRegion* region) const {
    return !region || opaqueRegions_.count(region) != 0;
}

void Renderer::Prepare(const DrawList& list, const LogicalRect* view, float pixelsPerLogical) {
    vertices_.clear();
    batches_.clear();
    info_.resize(list.quads.size());
    // First what each quad is: drawn at all, opaque, drawn smaller than its pixels.
    for (size_t i = 0; i < list.quads.size(); ++i) {
        const DrawQuad& q = list.quads[i];
        QuadInfo& in = info_[i];
        in = {};
        // Off-screen pictures (persistent objects parked far away) cost nothing
        // and need no page of their own resident.
        if (!Shows(q) || (view && OutsideView(q, *view))) continue;
        if (q.sprite) {
            in.region = Resolve(*q.sprite);
            if (!in.region || in.region->page >= int(pageTextures_.size())) continue;
            if (atlas_.pages()[size_t(in.region->page)].awaited) continue;
            if (!pageTextures_[size_t(in.region->page)] && !MakeResident(in.region->page)) continue;
            in.page = in.region->page;
        } else {
            in.page = -1;
        }
        in.drawn = true;
        if (in.region) {
            const float wide = Length(q.corner[1] - q.corner[0]) * pixelsPerLogical;
            const float tall = Length(q.corner[3] - q.corner[0]) * pixelsPerLogical;
            // Against the whole picture's pixels: a trimmed one keeps their scale.
            const float pixelsWide = float(in.region->fullW), pixelsTall = float(in.region->fullH);
            in.minified = wide < pixelsWide || tall < pixelsTall;
            // Well below its size, bilinear filtering would skip texels (shimmer,
            // broken thin lines): such a picture wants its page mipmapped.
            const size_t page = size_t(in.page);
            if (!pageMipmapped_[page] && !pageWantsMipmaps_[page] &&
                (wide < kMipmapBelowShare * pixelsWide || tall < kMipmapBelowShare * pixelsTall) &&
                IsPowerOfTwo(atlas_.pages()[page].width) && IsPowerOfTwo(atlas_.pages()[page].height)) {
                pageWantsMipmaps_[page] = true;
                mipmapsWanted_ = true;
            }
        }
        // Minified from mipmaps, an opaque picture's edge samples its neighbours on the page.
        const bool sampledAlone = !in.minified || !pageMipmapped_[size_t(in.page)];
        in.opaque = ToByte(q.color.a) == 255 && RegionOpaque(in.region) && (!in.region || sampledAlone);
        Bounds(q, in.x0, in.y0, in.x1, in.y1);
        const float fill = std::min(q.fill, 1.0f);
        const bool axisAligned = (q.corner[0].y == q.corner[1].y && q.corner[1].x == q.corner[2].x &&
                                  q.corner[2].y == q.corner[3].y && q.corner[3].x == q.corner[0].x);
        // A trimmed picture covers less than its quad: never counted on to hide what is behind.
        in.occluder = in.opaque && axisAligned && fill >= 1.0f && !(in.region && in.region->trimmed());
    }
    // Then, from the top down, what a later opaque picture hides wholly.
    static thread_local std::vector<const QuadInfo*> occluders;
    occluders.clear();
    for (size_t i = list.quads.size(); i-- > 0;) {
        QuadInfo& in = info_[i];
        if (!in.drawn) continue;
        for (const QuadInfo* o : occluders)
            if (in.x0 >= o->x0 && in.x1 <= o->x1 && in.y0 >= o->y0 && in.y1 <= o->y1) {
                in.drawn = false;
                ++stats_.hiddenQuads;
                break;
            }
        if (in.drawn && in.occluder && occluders.size() < kMaxOccluders) occluders.push_back(&in);
    }

    for (size_t i = 0; i < list.quads.size(); ++i) {
        const QuadInfo& in = info_[i];
        if (!in.drawn) continue;
        const DrawQuad& q = list.quads[i];
        const AtlasRegion* region = in.region;
        const int page = in.page;
        const bool wantsNoBlend = in.opaque && (in.x1 - in.x0) * (in.y1 - in.y0) >= kUnblendedRunArea;

        const int quadIndex = int(vertices_.size() / 4);
        Batch* batch = batches_.empty() ? nullptr : &batches_.back();
        const bool pageConflict = batch && page >= 0 && batch->page >= 0 && batch->page != page;
        const bool blendConflict = batch && ((batch->blend && wantsNoBlend) || (!batch->blend && !in.opaque));
        if (!batch || pageConflict || blendConflict || batch->quadCount == kMaxQuadsPerDraw) {
            // A run that a plain opaque quad starts (confetti) stays unblended until a quad needs blending.
            batches_.push_back({page, quadIndex, 0, !(wantsNoBlend || (in.opaque && !region)), false});
            batch = &batches_.back();
        } else if (batch->page < 0) {
            batch->page = page;
        }
        ++batch->quadCount;
        batch->minified = batch->minified || in.minified;
        if (batch->blend) ++stats_.blendedQuads;

        // Fill clips from the sprite's left edge: the right corners move in
        // and the texture is cut, not squeezed.
        const float fill = std::min(q.fill, 1.0f);
        Vec2 bl = q.corner[0], tl = q.corner[3], br = q.corner[1], tr = q.corner[2];
        float u0 = 0, u1 = 0, vTop = 0, vBottom = 0;
        if (region) u0 = region->u0, vTop = region->v0, vBottom = region->v1;
        if (region && region->trimmed()) {
            // Only the stored part of the quad is drawn (the rest is clear),
            // with the same texel under each pixel as the whole would put there.
            const Vec2 across = q.corner[2] - q.corner[3], down = q.corner[0] - q.corner[3];
            const auto at = [&](float s, float t) { return q.corner[3] + across * s + down * t; };
            const float s0 = region->left, s1 = std::max(s0, std::min(region->right, fill));
            const float shown = region->right > region->left ? (s1 - s0) / (region->right - region->left) : 1;
            tl = at(s0, region->top), tr = at(s1, region->top);
            bl = at(s0, region->bottom), br = at(s1, region->bottom);
            u1 = region->u0 + (region->u1 - region->u0) * shown;
        } else {
            if (fill < 1) br = bl + (q.corner[1] - bl) * fill, tr = tl + (q.corner[2] - tl) * fill;
            if (region) u1 = region->u0 + (region->u1 - region->u0) * fill;
        }
        const uint8_t r = ToByte(q.color.r), g = ToByte(q.color.g), b = ToByte(q.color.b),
                      a = ToByte(q.color.a);
        const uint8_t textured = region ? 255 : 0;
        vertices_.push_back({bl.x, bl.y, u0, vBottom, r, g, b, a, textured, {}});
        vertices_.push_back({br.x, br.y, u1, vBottom, r, g, b, a, textured, {}});
        vertices_.push_back({tr.x, tr.y, u1, vTop, r, g, b, a, textured, {}});
        vertices_.push_back({tl.x, tl.y, u0, vTop, r, g, b, a, textured, {}});
    }
}

void Renderer::Draw(const DrawList& list, int framebufferWidth, int framebufferHeight) {
    DrawFit(list, FitScreen(framebufferWidth, framebufferHeight));
}

void Renderer::DrawFit(const DrawList& list, const ScreenFit& fit) {
    stats_ = {};
    if (!program_) return;
    // Drawn over a target that DrawChanged keeps its frame in: that frame is gone.
    if (targetAge_ >= 0) ForgetLastFrame();
    DrawRegion(list, fit, nullptr);
}

void Renderer::DrawRegion(const DrawList& list, const ScreenFit& fit, const PixelBox* box, bool clear) {
    // The whole framebuffer takes the clear colour, so any bars beyond the
    // view do too; drawing is then confined to the view (and to the box).
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Viewport(0, 0, fit.framebufferWidth, fit.framebufferHeight);
    if (box) {
        gl_.Enable(GL_SCISSOR_TEST);
        gl_.Scissor(box->x0, fit.framebufferHeight - box->y1, box->x1 - box->x0, box->y1 - box->y0);
    } else {
        gl_.Disable(GL_SCISSOR_TEST);
    }
    if (clear) {
        gl_.ClearColor(list.clear.r, list.clear.g, list.clear.b, list.clear.a);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
    }

    LogicalRect cull = fit.view;
    if (box) {
        const Vec2 a = fit.ToLogical({float(box->x0), float(box->y0)});
        const Vec2 b = fit.ToLogical({float(box->x1), float(box->y1)});
        cull = {a.x, a.y, b.x, b.y};
    }
    const int quadsBefore = stats_.quads;
    Prepare(list, &cull, fit.scale);
    if (mipmapsWanted_ && !mipmapsDeferred_) {
        mipmapsWanted_ = false;
        // Rare (once in a page's life): the batches are made again with the chain in place.
        if (BuildWantedMipmaps()) {
            mipmapsBuilt_ = stats_.mipmapsBuilt = true;
            Prepare(list, &cull, fit.scale);
        }
    }
    stats_.quads = quadsBefore + int(vertices_.size() / 4);
    if (vertices_.empty()) {
        gl_.Disable(GL_SCISSOR_TEST);
        return;
    }

    gl_.Enable(GL_SCISSOR_TEST);
    if (!box) gl_.Scissor(fit.x, fit.bottom, fit.width, fit.height);
    gl_.Viewport(fit.x, fit.bottom, fit.width, fit.height);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.UseProgram(program_);
    // The view rectangle onto clip space: x0 -> -1, x1 -> 1, y0 -> 1, y1 -> -1.
    const LogicalRect& v = fit.view;
    gl_.Uniform4f(transformUniform_, 2.0f / v.width(), -2.0f / v.height(), -1.0f - 2.0f * v.x0 / v.width(),
                  1.0f + 2.0f * v.y0 / v.height());
    gl_.ActiveTexture(GL_TEXTURE0);

    UploadVertices();

    int blending = -1; // unknown
    for (const Batch& batch : batches_) {
        if (int(batch.blend) != blending) {
            if (batch.blend)
                gl_.Enable(GL_BLEND);
            else
                gl_.Disable(GL_BLEND);
            blending = int(batch.blend);
        }
        gl_.BindTexture(GL_TEXTURE_2D, batch.page >= 0 ? pageTextures_[size_t(batch.page)] : whiteTexture_);
        // Trilinear filtering only where a picture is drawn smaller than its pixels.
        if (batch.page >= 0 && pageMipmapped_[size_t(batch.page)])
            gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                              batch.minified ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        PointAttributesAt(batch.firstQuad);
        gl_.DrawElements(GL_TRIANGLES, batch.quadCount * 6, GL_UNSIGNED_SHORT, nullptr);
        ++stats_.drawCalls;
    }

    for (GLuint attribute : {kPosition, kTexCoord, kColor, kTextured})
        gl_.DisableVertexAttribArray(attribute);
    gl_.Disable(GL_BLEND);
    gl_.Disable(GL_SCISSOR_TEST);
}

void Renderer::UploadVertices() {
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    if (bytes > vertexBufferBytes_) {
        vertexBufferBytes_ = std::max(bytes, vertexBufferBytes_ * 2);
        gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBufferBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    for (GLuint attribute : {kPosition, kTexCoord, kColor, kTextured})
        gl_.EnableVertexAttribArray(attribute);
}

void Renderer::PointAttributesAt(int firstQuad) {
    // ES 2 has no base vertex: each draw call points the attributes at its first quad.
    const size_t base = size_t(firstQuad) * 4 * sizeof(Vertex);
    const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    gl_.VertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
    gl_.VertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
    gl_.VertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, r)));
    gl_.VertexAttribPointer(kTextured, 1, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                            at(offsetof(Vertex, textured)));
}

bool Renderer::Damage(const DrawList& before, const DrawList& now, const ScreenFit& fit,
                      std::vector<PixelBox>& boxes) const {
    boxes.clear();
    const PixelBox viewBox{fit.x, fit.top, fit.x + fit.width, fit.top + fit.height};
    const auto addBounds = [&](float x0, float y0, float x1, float y1) {
        const Vec2 a = fit.ToFramebuffer({x0, y0}), b = fit.ToFramebuffer({x1, y1});
        // A pixel beyond the edges: rounding never leaves a touched pixel out.
        const PixelBox box{PixelWithin(std::floor(a.x) - 1, viewBox.x0, viewBox.x1),
                           PixelWithin(std::floor(a.y) - 1, viewBox.y0, viewBox.y1),
                           PixelWithin(std::ceil(b.x) + 1, viewBox.x0, viewBox.x1),
                           PixelWithin(std::ceil(b.y) + 1, viewBox.y0, viewBox.y1)};
        if (box.x0 < box.x1 && box.y0 < box.y1) boxes.push_back(box);
    };
    const auto add = [&](const DrawQuad& q) {
        if (!Shows(q)) return;
        float x0, y0, x1, y1;
        Bounds(q, x0, y0, x1, y1);
        addBounds(x0, y0, x1, y1);
    };
    const auto addChange = [&](const DrawQuad& a, const DrawQuad& b) {
        float x0, y0, x1, y1;
        if (FillStrip(a, b, x0, y0, x1, y1))
            addBounds(x0, y0, x1, y1);
        else
            add(a), add(b);
    };
    // Quad by quad over the quads both lists have, and those only one has: a
    // pixel no changed quad touches is drawn by the same quads in the same order.
    const auto byIndex = [&] {
        const size_t common = std::min(before.quads.size(), now.quads.size());
        for (size_t i = 0; i < common; ++i)
            if (!SameQuad(before.quads[i], now.quads[i])) addChange(before.quads[i], now.quads[i]);
        for (size_t i = common; i < before.quads.size(); ++i)
            add(before.quads[i]);
        for (size_t i = common; i < now.quads.size(); ++i)
            add(now.quads[i]);
    };
    const size_t n = before.quads.size(), m = now.quads.size();
    byIndex();
    if (n != m) {
        // Pictures came or went: all between the common start and the common
        // end changed, unless that is more than going quad by quad (pictures
        // added or taken away at the end while others changed).
        static thread_local std::vector<PixelBox> byIndexBoxes;
        byIndexBoxes.swap(boxes);
        boxes.clear();
        size_t head = 0;
        while (head < n && head < m && SameQuad(before.quads[head], now.quads[head]))
            ++head;
        size_t tail = 0;
        while (tail < n - head && tail < m - head &&
               SameQuad(before.quads[n - 1 - tail], now.quads[m - 1 - tail]))
            ++tail;
        for (size_t i = head; i < n - tail; ++i)
            add(before.quads[i]);
        for (size_t i = head; i < m - tail; ++i)
            add(now.quads[i]);
        if (TotalArea(byIndexBoxes) < TotalArea(boxes)) boxes.swap(byIndexBoxes);
    }
    return MergeBoxes(boxes, viewBox);
}

bool Renderer::MergeBoxes(std::vector<PixelBox>& boxes, const PixelBox& viewBox) {
    // Overlapping boxes become one; then the pairs whose union grows least,
    // until few are left. Many small changes (confetti) make one box.
    const auto unite = [](const PixelBox& a, const PixelBox& b) {
        return PixelBox{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                        std::max(a.y1, b.y1)};
    };
    if (boxes.size() > kMaxBoxesToMerge) {
        for (size_t i = 1; i < boxes.size(); ++i)
            boxes[0] = unite(boxes[0], boxes[i]);
        boxes.erase(boxes.begin() + 1, boxes.end());
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const PixelBox& a = boxes[i];
            const PixelBox& b = boxes[j];
            if (a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) {
                boxes[i] = unite(a, b);
                boxes.erase(boxes.begin() + long(j));
                j = i; // the grown box may overlap ones already passed
            }
        }
    while (boxes.size() > kMaxDamageBoxes) {
        long long best = -1;
        size_t bi = 0, bj = 1;
        for (size_t p = 0; p < boxes.size(); ++p)
            for (size_t q = p + 1; q < boxes.size(); ++q) {
                const long long growth = unite(boxes[p], boxes[q]).area() - boxes[p].area() - boxes[q].area();
                if (best < 0 || growth < best) best = growth, bi = p, bj = q;
            }
        boxes[bi] = unite(boxes[bi], boxes[bj]);
        boxes.erase(boxes.begin() + long(bj));
    }
    return double(TotalArea(boxes)) <= kFullRedrawShare * double(viewBox.area());
}

bool Renderer::MakeFrameTarget(FrameTarget& t, int width, int height) {
    if (t.buffer && t.width == width && t.height == height) return true;
    DeleteFrameTarget(t);
    gl_.GenTextures(1, &t.texture);
    gl_.BindTexture(GL_TEXTURE_2D, t.texture);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLint bound = 0;
    gl_.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    gl_.GenFramebuffers(1, &t.buffer);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, t.buffer);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    if (!complete) {
        DeleteFrameTarget(t);
        return false;
    }
    t.width = width;
    t.height = height;
    return true;
}

void Renderer::DeleteFrameTarget(FrameTarget& t) {
    if (t.buffer) gl_.DeleteFramebuffers(1, &t.buffer);
    if (t.texture) gl_.DeleteTextures(1, &t.texture);
    t = {};
    if (&t == &frame_) lastValid_ = false;
    if (&t == &underlayTarget_) underlay_.quads.clear();
}

void Renderer::CopyFrame(const FrameTarget& from, int width, int height) {
    if (gl_.BlitFramebuffer) {
        // A copy of the same size and format: a plain memory copy on a software renderer.
        GLint target = 0;
        gl_.GetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, from.buffer);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
        gl_.Disable(GL_SCISSOR_TEST);
        gl_.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        ++stats_.drawCalls;
        return;
    }
    // One unblended quad over the whole framebuffer, texel for pixel.
    vertices_.assign({{-1, -1, 0, 0, 255, 255, 255, 255, 255, {}},
                      {1, -1, 1, 0, 255, 255, 255, 255, 255, {}},
                      {1, 1, 1, 1, 255, 255, 255, 255, 255, {}},
                      {-1, 1, 0, 1, 255, 255, 255, 255, 255, {}}});
    CopyShapes(from, width, height, /*pixelPositions=*/false);
}

void Renderer::CopyShapes(const FrameTarget& from, int width, int height, bool pixelPositions) {
    // Unblended, texel for pixel, in draw calls of at most kMaxQuadsPerDraw.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Disable(GL_BLEND);
    gl_.Viewport(0, 0, width, height);
    gl_.UseProgram(copyProgram_);
    if (pixelPositions) // framebuffer pixels, origin top-left -> clip space
        gl_.Uniform4f(copyTransformUniform_, 2.0f / float(width), -2.0f / float(height), -1, 1);
    else
        gl_.Uniform4f(copyTransformUniform_, 1, 1, 0, 0); // positions are clip space
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, from.texture);
    UploadVertices();
    const int quads = int(vertices_.size() / 4);
    for (int first = 0; first < quads; first += kMaxQuadsPerDraw) {
        PointAttributesAt(first);
        gl_.DrawElements(GL_TRIANGLES, std::min(kMaxQuadsPerDraw, quads - first) * 6, GL_UNSIGNED_SHORT,
                         nullptr);
        ++stats_.drawCalls;
    }
    for (GLuint attribute : {kPosition, kTexCoord, kColor, kTextured})
        gl_.DisableVertexAttribArray(attribute);
}

bool Renderer::DrawOverUnderlay(const DrawList& list, const ScreenFit& fit, bool targetHoldsLast) {
    // The body: the list up to its last quad drawn as in the last frame; all
    // after it moved (confetti falling over everything, the newest on top).
    size_t body = 0;
    if (lastValid_)
        for (size_t i = std::min(list.quads.size(), last_.quads.size()); i-- > 0;)
            if (SameQuad(list.quads[i], last_.quads[i])) {
                body = i + 1;
                break;
            }
    static thread_local DrawList start;
    static thread_local std::vector<PixelBox> boxes;
    start.clear = list.clear;
    // Or the underlay's own length, while the list is that long: a picture
    // at the end of the body that changes (a twinkle) or goes away for a
    // while then does not shrink the body, for the next frames to grow it
    // again, unless bringing the underlay up to date costs more than drawing
    // those quads over it (pieces that took their place).
    const size_t held = underlay_.quads.size();
    if (held > body && held <= list.quads.size() && underlay_.clear.r == list.clear.r &&
        underlay_.clear.g == list.clear.g && underlay_.clear.b == list.clear.b) {
        const auto cost = [&](size_t length) -> long long {
            start.quads.assign(list.quads.begin(), list.quads.begin() + long(length));
            if (length < kMinUnderlayQuads || !Damage(underlay_, start, fit, boxes))
                return (long long)fit.framebufferWidth * fit.framebufferHeight;
            return TotalArea(boxes);
        };
        // What the quads the underlay holds beyond the body cover, put back and drawn again.
        const double screen = double(fit.framebufferWidth) * fit.framebufferHeight;
        const long long between =
            BoundsPixels(std::span(list.quads).subspan(body, held - body), fit.scale, screen, 2);
        if (cost(held) <= cost(body) + between) body = held;
    }
    if (body < kMinUnderlayQuads || !gl_.hasFramebuffers()) return false;
    start.quads.assign(list.quads.begin(), list.quads.begin() + long(body));
    GLint target = 0;
    gl_.GetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    // The underlay shows the body as it was last drawn there: only what
    // changed since (the panda cheering under the confetti) is drawn anew.
    const bool kept = !underlay_.quads.empty() && underlay_.clear.r == start.clear.r &&
                      underlay_.clear.g == start.clear.g && underlay_.clear.b == start.clear.b &&
                      Damage(underlay_, start, fit, boxes);
    if (kept) {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, underlayTarget_.buffer);
        for (const PixelBox& box : boxes)
            DrawRegion(start, fit, &box);
    } else {
        underlay_.quads.clear();
        if (!MakeFrameTarget(underlayTarget_, fit.framebufferWidth, fit.framebufferHeight)) return false;
        gl_.BindFramebuffer(GL_FRAMEBUFFER, underlayTarget_.buffer);
        DrawRegion(start, fit, nullptr);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    if (mipmapsBuilt_) { // the rest would be drawn with other pages than the body
        underlay_.quads.clear();
        return false;
    }
    std::swap(underlay_, start);
    underlayFit_ = fit;
    // The body as it stands, then the rest over it: the same pixels in the
    // same order. A target that holds the last frame drawn so needs the
    // body again only where it changed and where the last rest lay.
    if (kept && targetHoldsLast && lastOverUnderlay_) {
        RestoreFromUnderlay(boxes, lastRest_, fit);
    } else {
        CopyFrame(underlayTarget_, fit.framebufferWidth, fit.framebufferHeight);
        stats_.underlayPixels = (long long)fit.framebufferWidth * fit.framebufferHeight;
    }
    lastRest_.clear = list.clear;
    lastRest_.quads.assign(list.quads.begin() + long(body), list.quads.end());
    lastRestPixels_ =
        BoundsPixels(lastRest_.quads, fit.scale, double(fit.framebufferWidth) * fit.framebufferHeight);
    DrawRegion(lastRest_, fit, nullptr, false);
    ++stats_.underlayFrames;
    stats_.overUnderlayQuads = int(lastRest_.quads.size());
    return true;
}

void Renderer::RestoreFromUnderlay(const std::vector<PixelBox>& boxes, const DrawList& rest,
                                   const ScreenFit& fit) {
    const int width = fit.framebufferWidth, height = fit.framebufferHeight;
    vertices_.clear();
    long long pixels = 0;
    // A shape in framebuffer pixels (origin top-left), fetching the underlay texel under each pixel.
    const auto shape = [&](const Vec2(&p)[4]) {
        for (const Vec2& c : p)
            vertices_.push_back(
                {c.x, c.y, c.x / float(width), 1.0f - c.y / float(height), 255, 255, 255, 255, 255, {}});
    };
    const auto box = [&](const PixelBox& b) {
        const Vec2 p[4] = {{float(b.x0), float(b.y1)},
                           {float(b.x1), float(b.y1)},
                           {float(b.x1), float(b.y0)},
                           {float(b.x0), float(b.y0)}};
        shape(p);
        pixels += b.area();
    };
    for (const PixelBox& b : boxes)
        box(b);
    const PixelBox viewBox{fit.x, fit.top, fit.x + fit.width, fit.top + fit.height};
    for (const DrawQuad& q : rest.quads) {
        if (!Shows(q)) continue; // drawn nowhere
        Vec2 p[4];
        for (int i = 0; i < 4; ++i)
            p[i] = fit.ToFramebuffer(q.corner[i]);
        // Every pixel the quad touched lies inside it, and inside it grown
        // by kRestoreMargin all round: the quad scaled about its centre so
        // that its nearest edge moves out that far (a convex quad: any edge
        // moves at least as far). A quad not convex, so thin that it would
        // grow long, or far off the screen takes its bounding box (within
        // the view) instead.
        const Vec2 c = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
        float nearest = std::numeric_limits<float>::infinity();
        int turns = 0;
        for (int i = 0; i < 4; ++i) {
            const Vec2 a = p[i], b = p[(i + 1) % 4];
            const float length = Length(b - a);
            const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            const Vec2 next = p[(i + 2) % 4];
            const float turn = (b.x - a.x) * (next.y - b.y) - (b.y - a.y) * (next.x - b.x);
            turns += turn > 0 ? 1 : turn < 0 ? -1 : 0;
            nearest = std::min(nearest, length > 0 ? std::abs(cross) / length : 0.0f);
            if ((cross > 0) != (turn > 0)) nearest = 0; // the centre beyond an edge
        }
        const float grow = nearest > 0 ? 1 + kRestoreMargin / nearest : 0;
        const bool near = std::all_of(std::begin(p), std::end(p), [&](Vec2 v) {
            return std::abs(v.x) < kFarPixels && std::abs(v.y) < kFarPixels;
        });
        if (near && std::abs(turns) == 4 && grow > 0 && grow <= kMaxRestoreGrowth) {
            Vec2 grown[4];
            for (int i = 0; i < 4; ++i)
                grown[i] = c + (p[i] - c) * grow;
            shape(grown);
            pixels += (long long)std::lround(QuadArea(grown));
            continue;
        }
        float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
        for (const Vec2& v : p)
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        const PixelBox b{PixelWithin(std::floor(x0) - 1, viewBox.x0, viewBox.x1),
                         PixelWithin(std::floor(y0) - 1, viewBox.y0, viewBox.y1),
                         PixelWithin(std::ceil(x1) + 1, viewBox.x0, viewBox.x1),
                         PixelWithin(std::ceil(y1) + 1, viewBox.y0, viewBox.y1)};
        if (b.x0 < b.x1 && b.y0 < b.y1) box(b);
    }
    stats_.underlayPixels = pixels;
    if (vertices_.empty()) return;
    CopyShapes(underlayTarget_, width, height, /*pixelPositions=*/true);
}

bool Renderer::DrawChanged(const DrawList& list, int framebufferWidth, int framebufferHeight) {
    return DrawChangedFit(list, FitScreen(framebufferWidth, framebufferHeight));
}

bool Renderer::DrawChangedFit(const DrawList& list, const ScreenFit& fit) {
    stats_ = {};
    mipmapsBuilt_ = false;
    if (!program_) return false;
    const int width = fit.framebufferWidth, height = fit.framebufferHeight;
    const bool direct = targetAge_ >= 0;
    const bool sameScreen = lastValid_ && lastDirect_ == direct && lastFit_.framebufferWidth == width &&
                            lastFit_.framebufferHeight == height && lastFit_.view.x0 == fit.view.x0 &&
                            lastFit_.view.y0 == fit.view.y0 && lastFit_.view.x1 == fit.view.x1 &&
                            lastFit_.view.y1 == fit.view.y1 && last_.clear.r == list.clear.r &&
                            last_.clear.g == list.clear.g && last_.clear.b == list.clear.b;
    static thread_local std::vector<PixelBox> boxes, redraw;
    bool partial = sameScreen && Damage(last_, list, fit, boxes);
    if (partial && boxes.empty()) {
        stats_.changed = false;
        return false; // the last frame stands: no GL work
    }
    // The boxes given, or with none the whole framebuffer.
    changedBoxes_.clear();
    const bool underlayKept = lastValid_ && underlayTarget_.buffer &&
                              underlayFit_.framebufferWidth == width &&
                              underlayFit_.framebufferHeight == height &&
                              underlayFit_.view.x0 == fit.view.x0 && underlayFit_.view.y0 == fit.view.y0 &&
                              underlayFit_.view.x1 == fit.view.x1 && underlayFit_.view.y1 == fit.view.y1;
    if (!underlayKept) underlay_.quads.clear();
    // Whether what is drawn into holds the last frame, for the underlay to be
    // copied back only in part: a target said to hold what it drew one
    // present ago, or the renderer's own kept frame where there is no blit
    // (a blit of the whole underlay into that texture of the same format is
    // a plain memory copy, cheaper than drawing the parts).
    bool holdsLast = sameScreen && (direct ? targetAge_ == 1 : !gl_.BlitFramebuffer);
    // Drawn over the underlay, a frame costs about what its rest covers, put
    // back and drawn again; redrawn by rectangles, what they cover with every
    // layer of the game in them. So while the last frame lay over the
    // underlay it stays there unless the rectangles are the smaller (the
    // confetti's first second falls as one box growing down the screen).
    if (partial && holdsLast && underlayKept && lastOverUnderlay_) {
        if (TotalArea(boxes) >= lastRestPixels_) partial = false;
    }
    const auto draw = [&](const std::vector<PixelBox>* only) {
        if (!only) {
            if (!DrawOverUnderlay(list, fit, holdsLast)) DrawRegion(list, fit, nullptr);
            stats_.redrawnPixels = (long long)width * height;
            changedBoxes_.push_back(PixelBox{0, 0, width, height});
            return;
        }
        changedBoxes_.assign(only->begin(), only->end());
        for (const PixelBox& box : *only) {
            DrawRegion(list, fit, &box);
            stats_.redrawnPixels += box.area();
        }
    };
    if (direct) {
        // The target still shows the frame of `targetAge_` presents ago: what
        // changed since then is this frame's damage and that of the frames
        // presented in between.
        redraw.assign(boxes.begin(), boxes.end());
        if (targetAge_ == 0 || size_t(targetAge_ - 1) > damageHistory_.size()) partial = false;
        for (int age = 1; partial && age < targetAge_; ++age)
            redraw.insert(redraw.end(), damageHistory_[size_t(age - 1)].begin(),
                          damageHistory_[size_t(age - 1)].end());
        const PixelBox viewBox{fit.x, fit.top, fit.x + fit.width, fit.top + fit.height};
        if (partial && targetAge_ > 1) partial = MergeBoxes(redraw, viewBox);
        // No frame of its own to keep: its memory goes back.
        if (frame_.buffer) DeleteFrameTarget(frame_);
        draw(partial ? &redraw : nullptr);
        if (!partial) {
            boxes.clear();
            boxes.push_back(PixelBox{0, 0, width, height});
        }
        // This frame's own damage, newest first, for targets older than one present.
        damageHistory_.insert(damageHistory_.begin(), boxes);
        if (damageHistory_.size() > kMaxTargetAge) damageHistory_.pop_back();
    } else {
        damageHistory_.clear();
        if (!gl_.hasFramebuffers() || !MakeFrameTarget(frame_, width, height)) {
            // Nowhere to keep a frame: draw it all, every time.
            lastValid_ = false;
            holdsLast = false;
            draw(nullptr);
            lastOverUnderlay_ = false;
            return true;
        }
        GLint target = 0;
        gl_.GetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, frame_.buffer);
        draw(partial ? &boxes : nullptr);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        CopyFrame(frame_, width, height);
        changedBoxes_.assign(1, PixelBox{0, 0, width, height});
    }
    // Changes small enough for rectangles again: the underlay's memory goes back.
    if (partial && underlayTarget_.buffer) DeleteFrameTarget(underlayTarget_);
    if (mipmapsBuilt_) underlay_.quads.clear(); // its pages look different now
    last_.clear = list.clear;
    last_.quads.assign(list.quads.begin(), list.quads.end());
    lastFit_ = fit;
    // Pages that got their mipmaps during a partial redraw look different where it did not reach.
    lastValid_ = !(mipmapsBuilt_ && partial);
    mipmapsBuilt_ = false;
    lastDirect_ = direct;
    lastOverUnderlay_ = stats_.underlayFrames > 0;
    return true;
}

// Reads the bound framebuffer as RGBA with the top row first. `rgba` is changed only once the read
// has succeeded.
bool Renderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (!program_ || width <= 0 || height <= 0) return false;
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> bottomUp(row * size_t(height));
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (gl_.GetError() != GL_NO_ERROR) return false;
    rgba.resize(bottomUp.size());
    // GL delivers the bottom row first, so the rows are turned over: with a height of 3, row 0
    // comes from row 2 and row 1 stays.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[size_t(y) * row], &bottomUp[size_t(height - 1 - y) * row], row);
    return true;
}

void Renderer::DeleteTextures() {
    for (StagedPage& staged : staged_)
        if (staged.texture) gl_.DeleteTextures(1, &staged.texture);
    staged_.clear();
    for (size_t i = 0; i < pageTextures_.size(); ++i)
        Release(i);
    pageTextures_.clear();
    pageBytes_.clear();
    pageMipmapped_.clear();
    pageScanned_.clear();
}

void Renderer::Shutdown() {
    if (!program_ && !vertexBuffer_ && !whiteTexture_) return;
    DeleteFrameTarget(frame_);
    DeleteFrameTarget(underlayTarget_);
    DeleteTextures();
    if (whiteTexture_) gl_.DeleteTextures(1, &whiteTexture_);
    if (vertexBuffer_) gl_.DeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) gl_.DeleteBuffers(1, &indexBuffer_);
    if (program_) gl_.DeleteProgram(program_);
    if (copyProgram_) gl_.DeleteProgram(copyProgram_);
    copyProgram_ = 0;
    whiteTexture_ = vertexBuffer_ = indexBuffer_ = program_ = 0;
    vertexBufferBytes_ = 0;
}

} // namespace sp::gl
