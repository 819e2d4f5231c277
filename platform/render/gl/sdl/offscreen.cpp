/*
 * Draws lists into an off-screen target and reads the pixels back as RGBA or writes them to a PNG.
 * Open builds a chain in which each step needs the one before: video subsystem, hidden window with
 * context, renderer, target, atlas. Each drawing call first makes its own context and framebuffer
 * current, then draws at the target's size, then reads back. Close undoes the chain in reverse and
 * also serves as the clean-up for an Open that failed halfway.
 */
#include "platform/render/gl/offscreen.h"

#include "platform/render/gl/sdl/gl_window.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace sp::gl {

struct OffscreenRenderer::Impl {
    bool videoUp = false;
    SdlGlWindow window;
    Renderer renderer;
    GLuint framebuffer = 0, colorTexture = 0;
    int width = 0, height = 0;

    // Needs the window's context current and the renderer initialised, since the GL functions come
    // from the renderer.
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
        gl.GenTextures(1, &colorTexture);
        gl.BindTexture(GL_TEXTURE_2D, colorTexture);
        // The null pointer reserves storage without uploading pixels. Only level 0 exists, which
        // suits the filters below, as they read no mipmaps.
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.GenFramebuffers(1, &framebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
        const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            if (error)
                *error = "offscreen target " + std::to_string(w) + "x" + std::to_string(h) +
                         " is incomplete (status " + std::to_string(status) + ")";
            DeleteTarget();
            return false;
        }
        width = w;
        height = h;
        return true;
    }

    void DeleteTarget() {
        const Gl& gl = renderer.gl();
        // Unbinds before deleting. Both names are zeroed at the end, so calling this with no
        // target, or twice, makes no GL call.
        if (framebuffer) {
            gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            gl.DeleteFramebuffers(1, &framebuffer);
        }
        if (colorTexture) gl.DeleteTextures(1, &colorTexture);
        framebuffer = colorTexture = 0;
    }

    // Another context or framebuffer may have been bound since the last call, so every entry point
    // that touches GL goes through here. Without a framebuffer object the window's own buffer is
    // the target and nothing is bound.
    void MakeCurrent() {
        SDL_GL_MakeCurrent(window.window, window.context);
        if (framebuffer) renderer.gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
};

OffscreenRenderer::OffscreenRenderer() = default;

OffscreenRenderer::~OffscreenRenderer() {
    Close();
}

// Reopening discards the previous window, renderer and target first, even when the new size is
// then rejected.
bool OffscreenRenderer::Open(int width, int height, const std::string& atlasDir, std::string* error) {
    Close();
    if (width <= 0 || height <= 0) {
        if (error) *error = "offscreen size must be positive";
        return false;
    }
    auto impl = std::make_unique<Impl>();
    // A hint only: SDL_VIDEODRIVER in the environment still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("offscreen video: ") + SDL_GetError();
        return false;
    }
    impl->videoUp = true;
    // Stored before the remaining steps run, so that Close can reach and release whatever they
    // managed to create.
    impl_ = std::move(impl);
    // The || chain stops at the first step that fails, and that step fills in the error. An empty
    // atlasDir skips loading the atlas.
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

bool OffscreenRenderer::Resize(int width, int height, std::string* error) {
    if (!isOpen() || width <= 0 || height <= 0) {
        if (error) *error = "offscreen renderer is not open or the size is not positive";
        return false;
    }
    // The existing target already fits, so it is kept.
    if (width == impl_->width && height == impl_->height) return true;
    impl_->MakeCurrent();
    return impl_->MakeTarget(width, height, error);
}

bool OffscreenRenderer::Render(const DrawList& list, std::vector<uint8_t>& rgba) {
    if (!isOpen()) return false;
    impl_->MakeCurrent();
    impl_->renderer.Draw(list, impl_->width, impl_->height);
    return impl_->renderer.ReadPixels(impl_->width, impl_->height, rgba);
}

// Unlike Render, the read-back is optional: with a null rgba the frame is only drawn.
bool OffscreenRenderer::RenderChanged(const DrawList& list, std::vector<uint8_t>* rgba) {
    if (!isOpen()) return false;
    impl_->MakeCurrent();
    impl_->renderer.DrawChanged(list, impl_->width, impl_->height);
    return !rgba || impl_->renderer.ReadPixels(impl_->width, impl_->height, *rgba);
}

// The view keeps its shape inside the target. A 960 x 1080 view in a 1920 x 1080 target gets scale
// min(2, 1) = 1 and sits 960 wide at x = 480.
bool OffscreenRenderer::RenderView(const DrawList& list, const LogicalRect& view,
                                   std::vector<uint8_t>& rgba) {
    if (!isOpen()) return false;
    impl_->MakeCurrent();
    impl_->renderer.DrawFit(list, FitView(impl_->width, impl_->height, view));
    return impl_->renderer.ReadPixels(impl_->width, impl_->height, rgba);
}

bool OffscreenRenderer::Screenshot(const DrawList& list, const std::string& pngPath, std::string* error) {
    std::vector<uint8_t> rgba;
    if (!Render(list, rgba)) {
        if (error) *error = pngPath + ": could not draw or read back the frame";
        return false;
    }
    return WritePng(pngPath, impl_->width, impl_->height, rgba, error);
}

void OffscreenRenderer::Close() {
    if (!impl_) return;
    // GL calls need a context; when window creation failed there is none, and only the SDL part
    // remains to be undone.
    if (impl_->window.context) {
        impl_->MakeCurrent();
        impl_->DeleteTarget();
        impl_->renderer.Shutdown();
    }
    DestroyGlWindow(impl_->window);
    // SDL counts subsystem starts, so this balances the one successful start in Open and leaves
    // video up for other users.
    if (impl_->videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    impl_.reset();
}

int OffscreenRenderer::width() const {
    return impl_ ? impl_->width : 0;
}
int OffscreenRenderer::height() const {
    return impl_ ? impl_->height : 0;
}
// Callable only while impl_ exists, that is after a successful Open and before Close; the
// reference ends with Close.
Renderer& OffscreenRenderer::renderer() {
    return impl_->renderer;
}
const std::string& OffscreenRenderer::glVersion() const {
    // A static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return impl_ ? impl_->window.version : none;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    // The product is formed in size_t, so it is not limited to int. 1920 x 1080 needs 8,294,400
    // bytes; a longer buffer is accepted and its tail ignored.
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
