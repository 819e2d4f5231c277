// An SDL window with a GL context for the renderer: OpenGL ES 2.0 first, and
// desktop OpenGL 2.1 where ES is not to be had. Shared by the native shell and
// the offscreen renderer; the web build does not use SDL at all.
//
// What the back buffer holds after a present is found when the window is
// made: the buffer's age where the driver tells it (EGL_EXT_buffer_age,
// GLX_EXT_buffer_age); on GLX without it, GLX_MESA_copy_sub_buffer, which
// shows rectangles of the back buffer without a swap, so the back buffer
// stays as drawn and a frame presents only what changed (Mesa's software GLX,
// as under Xvfb); on EGL a preserved swap where the surface's config offers
// one. Anything else (SDL's offscreen pbuffer, other systems) guarantees
// nothing, and the renderer keeps its own frame.
//
// When the window changes size, Mesa's GLX sizes its back buffer again only
// at a swap: a back buffer never swapped would stay the size of the first
// window, and copying a larger window's rectangles out of it is an X error
// that ends the program. So a frame of a new size swaps once before it is
// drawn (whole), and its rectangles are copied only once the back buffer is
// seen to hold them. On GLX the size comes from the X server: without a
// window manager SDL believes a full-screen request nobody carried out.
#pragma once

#include <SDL2/SDL.h>

#include "platform/render/gl/renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sp::gl {

struct SdlGlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool es = true;      ///< an OpenGL ES context (false: desktop GL 2.1)
    std::string version; ///< GL_VERSION of the context
    enum class BackBuffer { Undefined, Preserved, Aged, CopiedOut };
    BackBuffer backBuffer = BackBuffer::Undefined; ///< what a present leaves in the back buffer
    bool egl = false;                              ///< the context is EGL's (else GLX's, or unknown)
    void* display = nullptr;                       ///< EGLDisplay or X Display*, for the calls below
    void* surface = nullptr;                       ///< EGLSurface or GLXDrawable
    void* queryAge = nullptr;                      ///< eglQuerySurface or glXQueryDrawable
    void* copySubBuffer = nullptr;                 ///< glXCopySubBufferMESA
    void* readPixels = nullptr;                    ///< glReadPixels, to see how large the back buffer is
    int drawnWidth = 0, drawnHeight = 0;           ///< the size of the last frame presented (0: none yet)
    bool sized = false; ///< CopiedOut: the back buffer is known to hold a drawnWidth x drawnHeight frame
};

/// Creates the window (`windowFlags` plus SDL_WINDOW_OPENGL) and makes its
/// context current. SDL's video subsystem must be up. False with SDL's reason.
bool CreateGlWindow(const char* title, int width, int height, uint32_t windowFlags, SdlGlWindow* out,
                    std::string* error);
void DestroyGlWindow(SdlGlWindow& w);

/// The window's size in points and its drawable's in pixels, now: SDL's, or
/// on GLX the X server's (points are pixels there).
void WindowSize(const SdlGlWindow& w, int* width, int* height, int* drawableWidth, int* drawableHeight);
/// The back buffer's age for a frame of `width` x `height` pixels about to
/// be drawn, for Renderer::SetTargetAge: 1 with a preserved swap, the
/// driver's count with buffer age (0: a new buffer), Renderer::kTargetUndefined
/// where nothing is guaranteed; 0 when the size is not the last frame's
/// (CopiedOut: after the swap that makes the back buffer anew).
int BackBufferAge(SdlGlWindow& w, int width, int height);
/// Shows the frame just drawn, `width` x `height` pixels: a swap, or
/// (CopiedOut) only `boxes` (framebuffer pixels, origin top-left).
void Present(SdlGlWindow& w, const std::vector<Renderer::PixelBox>& boxes, int width, int height);
/// How the window keeps its frame, in words for logs.
const char* BackBufferName(SdlGlWindow::BackBuffer kind);

/// The loader to hand to Renderer::Init.
void* SdlGlProcAddress(const char* name);

} // namespace sp::gl
