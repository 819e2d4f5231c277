// Drawing a DrawList without a window: a GL context on SDL's offscreen video
// driver (EGL; Mesa's llvmpipe on a machine without a GPU) rendering into a
// framebuffer object, read back as RGBA or written as a PNG. The pictures are
// the renderer's own, so screenshots in tests are what users see.
//
// SDL_VIDEODRIVER, when set, overrides the offscreen driver (x11 under Xvfb
// gives byte-identical output). Native only: the web build does not have it.
//
//   sp::gl::OffscreenRenderer shot;
//   if (!shot.Open(1280, 720, atlasDir, &err)) ...
//   shot.Screenshot(list, "frame.png", &err);
#pragma once

#include "platform/render/draw_list.h"
#include "platform/render/gl/renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sp::gl {

class OffscreenRenderer {
  public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    /// Makes the context and a `width` x `height` pixel target, and loads the
    /// atlas from `atlasDir` (none when empty). False with the reason in `error`.
    bool Open(int width, int height, const std::string& atlasDir, std::string* error);
    bool isOpen() const;
    /// Changes the target's size in pixels.
    bool Resize(int width, int height, std::string* error = nullptr);
    /// Draws the list and reads the picture back: RGBA rows, top row first.
    bool Render(const DrawList& list, std::vector<uint8_t>& rgba);
    /// Draws only what changed since the last RenderChanged (Renderer::DrawChanged)
    /// and reads the picture back unless `rgba` is null; renderer().lastFrame()
    /// tells what was drawn.
    bool RenderChanged(const DrawList& list, std::vector<uint8_t>* rgba);
    /// Stands in for a window's buffers, to test what DrawChanged does with
    /// each kind: 0 (the default) is one target the renderer is told nothing
    /// of (it keeps its own frame and copies it); n >= 1 is n targets drawn
    /// in turn, one a changed frame (a present), and before each frame the
    /// renderer learns its age (1 buffer: a preserved swap; 3: triple
    /// buffering with buffer age). With `copyChangedOut` (1 buffer) the one
    /// back buffer is never swapped: only the rectangles the renderer says it
    /// changed are copied to a second target, the window (as with
    /// GLX_MESA_copy_sub_buffer). RenderChanged then reads what the last
    /// present shows.
    bool SetPresentBuffers(int buffers, std::string* error = nullptr, bool copyChangedOut = false);
    /// The same with the framebuffer showing `view` (logical pixels) instead of the game's view.
    bool RenderView(const DrawList& list, const LogicalRect& view, std::vector<uint8_t>& rgba);
    /// Draws the list and writes it as a PNG file.
    bool Screenshot(const DrawList& list, const std::string& pngPath, std::string* error = nullptr);
    void Close();

    int width() const;
    int height() const;
    /// The renderer itself (stats, log, atlas); valid while open.
    Renderer& renderer();
    /// GL_VERSION of the context, for logs.
    const std::string& glVersion() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Writes RGBA rows (top row first) as a PNG; false with a line naming the file.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error = nullptr);

} // namespace sp::gl
