/*
 * Draws frames without a visible window and hands their pixels back as RGBA bytes or a PNG. Open
 * builds a hidden window, its GL context, the renderer and a target, in that order, and Close
 * takes them down again. The drawing calls make the context current and bind the buffer `current`
 * before they draw, since GL acts on whatever is current. RenderChanged can also imitate a
 * window's buffers: it either cycles through a chain of targets or copies changed rectangles from
 * a back buffer to a second one.
 */
#include "platform/render/gl/offscreen.h"

#include "platform/render/gl/sdl/gl_window.h"

#include <algorithm>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

// From OpenGL ES 3 (the ES 2 header lacks them).
#ifndef GL_READ_FRAMEBUFFER
#define GL_READ_FRAMEBUFFER 0x8CA8
#define GL_DRAW_FRAMEBUFFER 0x8CA9
#endif

namespace sp::gl {

struct OffscreenRenderer::Impl {
    // Set once SDL_InitSubSystem has succeeded, so Close gives back the video subsystem only if
    // this object took it.
    bool videoUp = false;
    SdlGlWindow window;
    Renderer renderer;
    // One target, or a chain of them standing in for a window's buffers
    // (SetPresentBuffers): `current` is drawn next, `shown` was presented last.
    std::vector<GLuint> framebuffers, colorTextures;
    // 0 means a plain single target: MakeTarget still makes one framebuffer, but RenderChanged
    // keeps no record of presents.
    int presentBuffers = 0;
    bool copyOut = false; // buffer 0 is the back buffer, 1 the window it is copied out to
    size_t current = 0, shown = 0;
    std::vector<long long> presentedAt; // the present that last showed each buffer; 0: never
    long long presents = 0;
    int width = 0, height = 0;

    // Needs the context current and `presentBuffers` and `copyOut` already set, as they decide how
    // many buffers are made. The size fields change only on success.
    bool MakeTarget(int w, int h, std::string* error) {
        const Gl& gl = renderer.gl();
        if (!gl.hasFramebuffers()) {
            // Without framebuffer objects the hidden window itself is the target.
            SDL_SetWindowSize(window.window, w, h);
            width = w;
            height = h;
            return true;
        }
        DeleteTarget();
        // Copying out takes 2 buffers; otherwise a setting of 0 or 1 gives one and 3 gives three.
        for (int i = 0; i < (copyOut ? 2 : std::max(1, presentBuffers)); ++i) {
            GLuint texture = 0, framebuffer = 0;
            gl.GenTextures(1, &texture);
            gl.BindTexture(GL_TEXTURE_2D, texture);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // The texture has level 0 alone, while GL's default minifying filter expects mipmaps;
            // GL_NEAREST does without them.
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gl.GenFramebuffers(1, &framebuffer);
            gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
            // Stored before the status check, so that on failure DeleteTarget frees this pair
            // along with those made earlier.
            colorTextures.push_back(texture);
            framebuffers.push_back(framebuffer);
            const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
            if (status != GL_FRAMEBUFFER_COMPLETE) {
                if (error)
                    *error = "offscreen target " + std::to_string(w) + "x" + std::to_string(h) +
                             " is incomplete (status " + std::to_string(status) + ")";
                DeleteTarget();
                return false;
            }
        }
        // The new buffers have shown nothing yet, so the present history starts over. The loop
        // leaves the last framebuffer bound, and MakeCurrent binds `current` before the next draw.
        current = shown = 0;
        presentedAt.assign(framebuffers.size(), 0);
        presents = 0;
        width = w;
        height = h;
        return true;
    }

    // Needs the context current. The framebuffers go before the textures attached to them, and the
    // cleared vectors make a second call do nothing.
    void DeleteTarget() {
        const Gl& gl = renderer.gl();
        if (!framebuffers.empty()) {
            gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            gl.DeleteFramebuffers(GLsizei(framebuffers.size()), framebuffers.data());
        }
        if (!colorTextures.empty()) gl.DeleteTextures(GLsizei(colorTextures.size()), colorTextures.data());
        framebuffers.clear();
        colorTextures.clear();
    }

    // With no framebuffers this binds nothing, and drawing goes to the hidden window itself.
    void Bind(size_t buffer) {
        if (buffer < framebuffers.size()) renderer.gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffers[buffer]);
    }

    // The context must come first: the bind would otherwise act on whichever context the thread
    // had current.
    void MakeCurrent() {
        SDL_GL_MakeCurrent(window.window, window.context);
        Bind(current);
    }
};

OffscreenRenderer::OffscreenRenderer() = default;

OffscreenRenderer::~OffscreenRenderer() {
    Close();
}

// Closes what was open before it checks the size, so a failed call leaves the renderer closed
// whatever its state was.
bool OffscreenRenderer::Open(int width, int height, const std::string& atlasDir, std::string* error) {
    Close();
    if (width <= 0 || height <= 0) {
        if (error) *error = "offscreen size must be positive";
        return false;
    }
    auto impl = std::make_unique<Impl>();
    // A hint only: SDL_VIDEODRIVER in the environment still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Until this succeeds `impl` stays local: a failure leaves impl_ null and there is no video
    // subsystem to give back.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("offscreen video: ") + SDL_GetError();
        return false;
    }
    impl->videoUp = true;
    // Handed over before the remaining steps, so Close can undo however many of them were done.
    impl_ = std::move(impl);
    // Each step rests on the one before: the renderer gets its GL functions through the window's
    // context, and the target is made with them. An empty atlasDir skips the atlas.
    if (!CreateGlWindow("sortplay offscreen", width, height, SDL_WINDOW_HIDDEN, &impl_->window, error) ||
        !impl_->renderer.Init(&SdlGlProcAddress, error) || !impl_->MakeTarget(width, height, error) ||
        (!atlasDir.empty() && !impl_->renderer.LoadAtlas(atlasDir, error))) {
        Close();
        return false;
    }
    return true;
}

bool OffscreenRenderer::isOpen() const {
    return impl_ && impl_->renderer.initialized();
}

// The same size returns at once and keeps the buffers with their pictures; another size makes new
// ones, as many as before.
bool OffscreenRenderer::Resize(int width, int height, std::string* error) {
    if (!isOpen() || width <= 0 || height <= 0) {
        if (error) *error = "offscreen renderer is not open or the size is not positive";
        return false;
    }
    if (width == impl_->width && height == impl_->height) return true;
    impl_->MakeCurrent();
    return impl_->MakeTarget(width, height, error);
}

// Draws into `current` and reads that same buffer back; the chain does not move on and no present
// is counted.
bool OffscreenRenderer::Render(const DrawList& list, std::vector<uint8_t>& rgba) {
    if (!isOpen()) return false;
    impl_->MakeCurrent();
    impl_->renderer.Draw(list, impl_->width, impl_->height);
    return impl_->renderer.ReadPixels(impl_->width, impl_->height, rgba);
}

// True does not mean that something changed: with a null `rgba` it only says the renderer is open,
// otherwise that the read-back worked.
bool OffscreenRenderer::RenderChanged(const DrawList& list, std::vector<uint8_t>* rgba) {
    if (!isOpen()) return false;
    impl_->MakeCurrent();
    Impl& m = *impl_;
    if (m.copyOut) {
        // Buffer 0 is drawn every time here, so it holds the last frame drawn: age 1, the same
        // figure the chain gives a buffer presented last.
        m.renderer.SetTargetAge(1);
        if (m.renderer.DrawChanged(list, m.width, m.height)) {
            // Only the changed rectangles reach the window; rows count from the bottom.
            const Gl& gl = m.renderer.gl();
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m.framebuffers[0]);
            gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m.framebuffers[1]);
            // Boxes count rows from the top and GL from the bottom. At height 1080 a box from y
            // 100 to 150 becomes rows 930 to 980, the same in both buffers, so nothing is scaled.
            for (const Renderer::PixelBox& b : m.renderer.changedBoxes())
                gl.BlitFramebuffer(b.x0, m.height - b.y1, b.x1, m.height - b.y0, b.x0, m.height - b.y1, b.x1,
                                   m.height - b.y0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            m.shown = 1;
        }
    }
    const bool chain = !m.copyOut && m.presentBuffers > 0 && !m.framebuffers.empty();
    if (chain) {
        // The age is how many presents ago the buffer was filled, 0 if never. With three buffers
        // the first three frames get 0; on the fourth, buffer 0 was shown at present 1 of 3, so
        // its age is 3 - 1 + 1 = 3.
        const long long at = m.presentedAt[m.current];
        m.renderer.SetTargetAge(at == 0 ? 0 : int(m.presents - at + 1));
    }
    // The order of the tests matters: copy-out has already drawn above and must not draw twice,
    // while a plain target draws here but stops at `chain`. If DrawChanged returns false, the same
    // buffer is used again next time.
    if (!m.copyOut && m.renderer.DrawChanged(list, m.width, m.height) && chain) {
        // Presented: the next frame goes into the next buffer.
        m.presentedAt[m.current] = ++m.presents;
        m.shown = m.current;
        m.current = (m.current + 1) % m.framebuffers.size();
    }
    if (!rgba) return true;
    // The chain has already moved `current` to the next buffer, so the frame to read is in
    // `shown`. This also undoes the separate read and draw bindings of the copy.
    m.Bind(m.shown);
    const bool read = m.renderer.ReadPixels(m.width, m.height, *rgba);
    m.Bind(m.current);
    return read;
}

// 0 goes back to the plain target, and copying out is accepted only with exactly one buffer. Both
// refusals come before anything is changed.
bool OffscreenRenderer::SetPresentBuffers(int buffers, std::string* error, bool copyChangedOut) {
    if (!isOpen() || buffers < 0 || (copyChangedOut && buffers != 1)) {
        if (error) *error = "offscreen renderer is not open, or no such set of buffers";
        return false;
    }
    if (copyChangedOut && !impl_->renderer.gl().BlitFramebuffer) {
        if (error) *error = "copying rectangles out needs glBlitFramebuffer (ES 3 or GL 3)";
        return false;
    }
    impl_->MakeCurrent();
    impl_->presentBuffers = buffers;
    impl_->copyOut = copyChangedOut;
    // The buffers are about to be replaced, so the renderer must not draw only the differences
    // from a frame they never held.
    impl_->renderer.SetTargetAge(Renderer::kTargetUndefined);
    impl_->renderer.ForgetLastFrame();
    return impl_->MakeTarget(impl_->width, impl_->height, error);
}

bool OffscreenRenderer::RenderView(const DrawList& list, const LogicalRect& view,
                                   std::vector<uint8_t>& rgba) {
    if (!isOpen()) return false;
    impl_->MakeCurrent();
    impl_->renderer.DrawFit(list, FitView(impl_->width, impl_->height, view));
    return impl_->renderer.ReadPixels(impl_->width, impl_->height, rgba);
}

// impl_ is read only after Render succeeded, which it does not do on a closed renderer.
bool OffscreenRenderer::Screenshot(const DrawList& list, const std::string& pngPath, std::string* error) {
    std::vector<uint8_t> rgba;
    if (!Render(list, rgba)) {
        if (error) *error = pngPath + ": could not draw or read back the frame";
        return false;
    }
    return WritePng(pngPath, impl_->width, impl_->height, rgba, error);
}

// The GL objects need the context, so they go before the window. DeleteTarget uses the renderer's
// functions and therefore runs ahead of Shutdown. A second call returns at once.
void OffscreenRenderer::Close() {
    if (!impl_) return;
    if (impl_->window.context) {
        impl_->MakeCurrent();
        impl_->DeleteTarget();
        impl_->renderer.Shutdown();
    }
    DestroyGlWindow(impl_->window);
    if (impl_->videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    impl_.reset();
}

int OffscreenRenderer::width() const {
    return impl_ ? impl_->width : 0;
}
int OffscreenRenderer::height() const {
    return impl_ ? impl_->height : 0;
}
// Call only while open: impl_ is null before Open and after Close, and it is not checked here.
Renderer& OffscreenRenderer::renderer() {
    return impl_->renderer;
}
// The static empty string gives the closed case something to refer to. A reference taken while
// open ends with Close.
const std::string& OffscreenRenderer::glVersion() const {
    static const std::string none;
    return impl_ ? impl_->window.version : none;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    // The signs are tested first, as a negative size would turn huge in size_t. The casts keep the
    // product out of int: 1920 x 1080 needs 8294400 bytes. A longer buffer is accepted and its
    // tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        if (error) *error = path + ": no picture to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = path + ": cannot write the PNG file";
        return false;
    }
    return true;
}

} // namespace sp::gl
