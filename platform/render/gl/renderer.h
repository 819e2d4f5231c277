// The renderer: draws a DrawList with OpenGL ES 2.0 / WebGL 1 (or desktop GL
// 2.1), the same code in the SDL window, the browser and headless screenshots.
//
// - Quads come in logical pixels of the 1920 x 1080 safe area; the framebuffer
//   shows the view rectangle of its aspect (screen_fit.h), more of the world
//   around the safe area rather than bars; beyond 4:3 .. 21:9 the rest takes
//   the list's clear colour. Pass the drawable size in pixels (not window
//   points) to stay sharp on high-DPI displays.
// - Quads are drawn in list order, batched: one draw call per run of quads on
//   the same atlas page (plain coloured quads join any run).
// - Blending keeps framebuffer alpha opaque, so read-backs are opaque.
// - Less per frame, the same pixels: a picture whose pixels are all opaque,
//   drawn untinted and at least at its own size, draws without blending; a
//   quad that a later such picture covers wholly is not drawn at all; a page
//   samples its mipmaps only in runs where a picture is drawn smaller than
//   its pixels (drawn larger, the GPU would take the magnifying filter anyway).
// - Memory: a page goes up as one level, a run of rows at a time as it is
//   decoded (natively; in the browser whole, its CPU copy freed at once); its
//   mipmap chain (a third more) is built only when a picture on it is first
//   drawn at under half its pixels, as on a phone or a small window.
// - DrawChanged keeps the last frame in a texture of its own and redraws only
//   the rectangles where the list changed, then copies the frame to the bound
//   framebuffer; where the platform guarantees the framebuffer's pixels
//   (SetTargetAge) it redraws them straight there instead, with no copy. When
//   nothing changed it does no GL work at all (the shell then presents
//   nothing new). When so much changes that it redraws everything (confetti
//   all over the screen), the body of the list, up to its last quad that
//   stood still (the backdrop, the containers, the panda, the completion
//   card), is kept drawn in a texture of its own, the underlay, brought up to
//   date by rectangles where the body changed (the panda cheering) and copied
//   in first; only the rest (the pieces) is drawn over it. Into a target
//   that holds the last frame (the renderer's own, or one of age 1) the
//   underlay is copied only where the body changed and round each quad the
//   last frame drew over it, and while frames go on over the underlay they
//   stay there unless the changed rectangles cover less than those quads.
//   Anything that changes what a sprite looks like
//   (atlas, scene pages, mipmaps) makes the next frame a full one.
// - A sprite missing from the atlas is logged once by name and drawn as nothing.
// - Atlas pages come in sets (atlas.h): the shared set stays resident, a
//   scene's set is made resident by UseScene when the scene loads and released
//   when another scene loads. A page still awaited (its file comes after the
//   first frame, in the browser) is skipped until LaterPagesArrived.
//
// Usage, with a current context:
//   sp::gl::Renderer r;
//   if (!r.Init(loader, &err) || !r.LoadAtlas(dir, &err)) ...
//   r.Draw(list, drawableWidth, drawableHeight);
#pragma once

#include "platform/render/draw_list.h"
#include "platform/render/gl/atlas.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/screen_fit.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace sp::gl {

class Renderer {
  public:
    using LogFn = std::function<void(const std::string& line)>;
    struct FrameStats {
        int drawCalls = 0;
        int quads = 0; ///< quads that produced geometry
        int blendedQuads = 0;
        int hiddenQuads = 0; ///< left out: a later opaque picture covers them
        /// DrawChanged: framebuffer pixels drawn anew (0 when nothing changed).
        long long redrawnPixels = 0;
        bool changed = true; ///< DrawChanged: false when the frame was the last one again
        /// A page got its mipmap chain in this frame (a partial redraw: the next is drawn whole).
        bool mipmapsBuilt = false;
        /// DrawChanged: a full redraw that copied the body of the list from the underlay.
        int underlayFrames = 0;
        /// Of that frame, the quads drawn over the underlay.
        int overUnderlayQuads = 0;
        /// Of that frame, the framebuffer pixels copied from the underlay: all
        /// of them, or where the target holds the last frame only those where
        /// the underlay changed or the last frame's rest lay.
        long long underlayPixels = 0;
    };

    /// Framebuffer pixels, origin top-left, [x0, x1) x [y0, y1).
    struct PixelBox {
        int x0, y0, x1, y1;
        long long area() const { return (long long)(x1 - x0) * (y1 - y0); }
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Loads the GL functions and creates the shader and buffers; the context
    /// must be current. False with the reason in `error`.
    bool Init(GlLoader loader, std::string* error);
    /// Loads `dir`/atlas.json and uploads its pages; false with one line naming the file.
    bool LoadAtlas(const std::string& dir, std::string* error);
    /// Uploads an atlas already read (for example on another thread while the
    /// context was being made). With `deferMipmaps` no mipmaps are built until
    /// FinishMipmaps, so the first picture is not held up by them.
    bool UseAtlas(Atlas atlas, std::string* error, bool deferMipmaps = false);
    /// Lets the mipmaps UseAtlas deferred be built (with the next frame that wants them).
    void FinishMipmaps();
    /// Makes the pages `scene` needs resident (PageNeeded: the shared set, the
    /// game scenes' set in a game scene, the scene's own) and releases
    /// the others (call it before the scene's objects are made). A page file
    /// that is missing or broken: false with one line naming it, and the
    /// resident pages stay as they were.
    bool UseScene(int scene, std::string* error);
    /// The pages `scene` needs that are neither resident nor awaited (what
    /// UseScene would decode and upload), in page order; with `awaited`, its
    /// awaited pages instead (what LaterPagesArrived would decode and upload).
    std::vector<size_t> PagesToBring(int scene, bool awaited = false) const;
    /// Pixels of page `page` decoded elsewhere (another thread, the browser's
    /// worker), after its file passed AtlasPage::Check: they go up a slice at a
    /// time by UploadSlice, while the running scene goes on drawing; once up
    /// the page is resident and UseScene has nothing left to do for it.
    /// Ignored for a page already resident or of the wrong size.
    void Stage(size_t page, PagePixels rgba);
    /// Whether page `page` waits in Stage for its upload.
    bool Staged(size_t page) const;
    /// Uploads up to `rows` rows of the staged pages (at least one row), the
    /// first staged first; a page is resident from the call after its last
    /// rows went up. True when none is left.
    bool UploadSlice(int rows);
    struct Residency {
        int pages = 0;
        size_t bytes = 0; ///< texture memory: RGBA, plus a third for pages with their mipmaps built
    };
    /// The atlas pages on the GPU now.
    Residency residency() const;
    /// Whether a picture of `list` in the view lies on an awaited page (atlas.h:
    /// a later page whose file is not here yet). Such a picture is not drawn,
    /// so a shell that must never show it missing holds the frame back instead.
    bool Awaits(const DrawList& list, const ScreenFit& fit);
    /// The pages pictures of `list` in the view lie on that are neither
    /// resident nor awaited, in page order: what drawing it would decode on
    /// demand (a persistent object's page, of the scene before), so that a
    /// shell with a decoder elsewhere can bring them in first.
    std::vector<size_t> PagesMissing(const DrawList& list, const ScreenFit& fit);
    /// The files of the awaited pages are here now: those that `scene` needs
    /// go up at once, the others when their scene loads. False with one line
    /// naming a file that cannot be read (its pictures are then not drawn).
    bool LaterPagesArrived(int scene, std::string* error);
    /// Pages a sprite needed that its scene had not made resident (see Resolve).
    int onDemandPages() const { return onDemandPages_; }
    /// Draws the list into the bound framebuffer of `framebufferWidth` x `framebufferHeight` pixels.
    void Draw(const DrawList& list, int framebufferWidth, int framebufferHeight);
    /// Draws the list with an explicit fit (the turn-the-device picture has a view of its own).
    void DrawFit(const DrawList& list, const ScreenFit& fit);
    /// Redraws only what changed since the last DrawChanged (see above) and
    /// copies the frame to the bound framebuffer. False when nothing changed:
    /// no GL call was made and the bound framebuffer was not touched.
    bool DrawChanged(const DrawList& list, int framebufferWidth, int framebufferHeight);
    bool DrawChangedFit(const DrawList& list, const ScreenFit& fit);
    /// The next DrawChanged redraws everything (the window was exposed, say,
    /// or a canvas's size was set, which clears its drawing buffer).
    void ForgetLastFrame() {
        lastValid_ = false;
        damageHistory_.clear();
    }
    /// What the bound framebuffer holds when DrawChanged draws, said by the
    /// shell before each frame. kTargetUndefined (the default): nothing is
    /// guaranteed after a present, as with most window back buffers, so the
    /// frame is kept in a texture of its own, redrawn there and copied over
    /// whole. 0 or more: the platform guarantees what the target holds, and
    /// DrawChanged draws straight into it with no copy: N > 0, the pixels it
    /// drew N presents ago (a preserved swap or a canvas that keeps its
    /// drawing buffer: 1; EGL's buffer age: N); 0, nothing of use this time
    /// (a new buffer): all of it. Only say so where it is guaranteed.
    static constexpr int kTargetUndefined = -1;
    void SetTargetAge(int framesAgo) { targetAge_ = framesAgo < 0 ? kTargetUndefined : framesAgo; }
    int targetAge() const { return targetAge_; }
    /// Where the last DrawChanged that returned true changed the bound
    /// framebuffer (all of it after a full redraw or a copy): a shell that
    /// presents only part of a window presents these.
    const std::vector<PixelBox>& changedBoxes() const { return changedBoxes_; }
    /// The CPU half of Draw: turns the list into vertices and batches (no GL
    /// calls), leaving out quads wholly outside `view` when one is given.
    /// Draw runs it itself; benchmarks time it alone.
    void Prepare(const DrawList& list, const LogicalRect* view = nullptr, float pixelsPerLogical = 1);
    /// Reads the bound framebuffer as RGBA rows, top row first.
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba);
    /// Frees the GL objects; call with the context still current (the destructor cannot know).
    void Shutdown();

    /// Where warnings go (default: stderr).
    void SetLog(LogFn log) { log_ = std::move(log); }
    const FrameStats& lastFrame() const { return stats_; }
    const Gl& gl() const { return gl_; }
    const Atlas& atlas() const { return atlas_; }
    bool initialized() const { return program_ != 0; }

  private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
        uint8_t textured, pad[3];
    };
    struct Batch {
        int page; // -1: only plain quads so far
        int firstQuad, quadCount;
        bool blend = true;
        bool minified = false; // a picture in it is drawn smaller than its pixels
    };
    struct QuadInfo {
        const AtlasRegion* region;
        int page;
        bool drawn; // visible, in the cull rectangle and its page resident
        bool opaque, minified;
        float x0, y0, x1, y1; // bounds in logical pixels
        bool occluder;        // opaque and axis-aligned: hides what lies wholly under it
    };
    struct CachedSprite {
        bool known = false;
        std::string name; // guards against a different catalog reusing the id
        const AtlasRegion* region = nullptr;
    };

    const AtlasRegion* Resolve(const SpriteInfo& sprite);
    bool RegionOpaque(const AtlasRegion* region) const;
    void DrawRegion(const DrawList& list, const ScreenFit& fit, const PixelBox* box, bool clear = true);
    /// A full redraw as the underlay (the body of the list, kept) and the rest drawn over it; false
    /// when there is no underlay to use (too little of the list stood still). `targetHoldsLast`:
    /// the bound framebuffer holds the last frame DrawChanged drew there.
    bool DrawOverUnderlay(const DrawList& list, const ScreenFit& fit, bool targetHoldsLast);
    /// Copies the underlay into the bound framebuffer where `boxes` are and
    /// round every quad of `rest` (all the pixels each can have touched).
    void RestoreFromUnderlay(const std::vector<PixelBox>& boxes, const DrawList& rest, const ScreenFit& fit);
    bool Damage(const DrawList& before, const DrawList& now, const ScreenFit& fit,
                std::vector<PixelBox>& boxes) const;
    /// Unites overlapping boxes and then the nearest until a few are left;
    /// false when together they cover too much of `viewBox` to be worth it.
    static bool MergeBoxes(std::vector<PixelBox>& boxes, const PixelBox& viewBox);
    struct FrameTarget {
        GLuint texture = 0, buffer = 0;
        int width = 0, height = 0;
    };
    void CopyFrame(const FrameTarget& from, int width, int height);
    /// Puts vertices_ into the vertex buffer and turns the attributes on.
    void UploadVertices();
    /// Points the attributes at the quad `firstQuad` of the vertex buffer.
    void PointAttributesAt(int firstQuad);
    /// Draws the quads in vertices_ unblended, each pixel the texel of `from`
    /// under it; positions in framebuffer pixels (origin top-left) or clip space.
    void CopyShapes(const FrameTarget& from, int width, int height, bool pixelPositions);
    bool MakeFrameTarget(FrameTarget& target, int width, int height);
    void DeleteFrameTarget(FrameTarget& target);
    /// Uploads a decoded page (one level, no mipmaps) and frees its pixels.
    bool Upload(size_t pageIndex, std::string* error);
    /// Decodes a page and uploads it: a run of rows at a time as they are
    /// decoded where the file allows (AtlasPage::DecodeRows), so only the GL's
    /// copy of the page is ever whole; else decoded whole, then uploaded.
    bool DecodeAndUpload(size_t pageIndex, std::string* error);
    /// Makes the texture for a page, with `pixels` (null: undefined, filled
    /// later by TexSubImage2D); 0 when the page is larger than the GPU's limit.
    GLuint MakePageTexture(size_t pageIndex, const uint8_t* pixels, std::string* error);
    /// After its pixels went up: checks the GL, learns which of the page's
    /// pictures are opaque, frees the CPU copy and makes `texture` the page's.
    bool AdoptPageTexture(size_t pageIndex, GLuint texture, std::string* error);
    /// Builds the chains that pictures asked for (Prepare); true if any was built.
    bool BuildWantedMipmaps();
    void Release(size_t pageIndex);
    /// Has the driver drop the pages just deleted (see the definition).
    void LetGoOfDeletedPages();
    bool MakeResident(int page);
    void DeleteTextures();

    Gl gl_;
    struct StagedPage {
        size_t page = 0;
        PagePixels rgba;
        GLuint texture = 0; // made with the first slice
        int rowsUp = 0;
    };
    std::vector<StagedPage> staged_;
    LogFn log_;
    Atlas atlas_;
    std::vector<GLuint> pageTextures_; // 0: not resident
    std::vector<size_t> pageBytes_;
    int onDemandPages_ = 0;
    std::vector<bool> pageMipmapped_;
    std::vector<bool> pageWantsMipmaps_; // a picture on it was drawn well below its size
    bool mipmapsWanted_ = false;         // Prepare found a page in want of them
    bool mipmapsDeferred_ = false;       // UseAtlas's deferMipmaps, until FinishMipmaps
    bool mipmapsBuilt_ = false;          // during this frame
    // Regions whose pixels are all opaque, found when their page is first read.
    std::unordered_set<const AtlasRegion*> opaqueRegions_;
    std::vector<bool> pageScanned_;
    std::vector<QuadInfo> info_; // Prepare's scratch
    // DrawChanged's last frame.
    FrameTarget frame_;
    // The underlay: the body of the list (up to its last quad that stood
    // still) while all after it changed too much for rectangles (confetti
    // over a game), kept drawn and brought up to date by rectangles.
    FrameTarget underlayTarget_;
    DrawList underlay_; // what it holds; no quads: nothing
    ScreenFit underlayFit_;
    // What the last frame drew over the underlay, when it was drawn so.
    DrawList lastRest_;
    long long lastRestPixels_ = 0; // framebuffer pixels its quads' bounds cover
    bool lastOverUnderlay_ = false;
    bool lastValid_ = false;
    bool lastDirect_ = false; // the last frame was drawn straight into the target
    int targetAge_ = kTargetUndefined;
    // The damage of each frame drawn straight into the target, newest first.
    std::vector<std::vector<PixelBox>> damageHistory_;
    std::vector<PixelBox> changedBoxes_;
    DrawList last_;
    ScreenFit lastFit_;
    GLuint whiteTexture_ = 0;
    GLuint program_ = 0;
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
    size_t vertexBufferBytes_ = 0;
    GLint transformUniform_ = -1;
    GLuint copyProgram_ = 0; // DrawChanged's kept frame onto the screen
    GLint copyTransformUniform_ = -1;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<CachedSprite> spriteCache_; // by SpriteInfo::id
    std::set<std::string> reportedMissing_;
    FrameStats stats_;
};

} // namespace sp::gl
