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
};

/// Creates the window (`windowFlags` plus SDL_WINDOW_OPENGL) and makes its
/// context current. SDL's video subsystem must be up. False with SDL's reason.
bool CreateGlWindow(const char* title, int width, int height, uint32_t windowFlags, SdlGlWindow* out,
                    std::string* error);
void DestroyGlWindow(SdlGlWindow& w);

/// The back buffer's age now, for Renderer::SetTargetAge: 1 with a
/// preserved swap, the driver's count with buffer age (0: a new buffer),
/// Renderer::kTargetUndefined where nothing is guaranteed.
int BackBufferAge(const SdlGlWindow& w);
/// Shows the frame just drawn: a swap, or (CopiedOut) only `boxes`
/// (framebuffer pixels, origin top-left) of a drawable `height` pixels high.
void Present(const SdlGlWindow& w, const std::vector<Renderer::PixelBox>& boxes, int height);
/// How the window keeps its frame, in words for logs.
const char* BackBufferName(SdlGlWindow::BackBuffer kind);

/// The loader to hand to Renderer::Init.
void* SdlGlProcAddress(const char* name);

} // namespace sp::gl
