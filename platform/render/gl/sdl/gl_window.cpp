/*
 * Opens an SDL window with a GL context, finds out once what its back buffer keeps after a
 * present, and then shows frames in the way that answer allows. CreateGlWindow leaves the answer
 * and the driver's entry points in SdlGlWindow, where the later calls read them. A frame goes
 * through BackBufferAge, then drawing, then Present with the same size: Present records that size,
 * and the next BackBufferAge compares against it to notice a resize. The entry points are stored
 * as void* and cast back according to `egl`, so the flag and the pointers must be set together.
 * Detection runs on Linux only; elsewhere the kind stays Undefined and a present is a plain swap.
 */
#include "platform/render/gl/sdl/gl_window.h"

#include <SDL2/SDL_egl.h>

#include <cstring>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace sp::gl {

namespace {

using QuerySurfaceFn = EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint*);
// GLX, without its header (X11's would come with it).
using GlxQueryDrawableFn = void (*)(void* display, unsigned long drawable, int attribute,
                                    unsigned int* value);
using GlxCopySubBufferFn = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                    int height);
using ReadPixelsFn = void (*)(int x, int y, int width, int height, unsigned format, unsigned type,
                              void* pixels);
constexpr int kGlxScreen = 0x800C;
constexpr int kGlxWidth = 0x801D, kGlxHeight = 0x801E;
constexpr int kGlxBackBufferAge = 0x20F4;

/// Whether the space-separated `list` holds `name`.
bool HasExtension(const char* list, const char* name) {
    const size_t n = std::strlen(name);
    // strstr also matches inside longer names, so a hit counts only between spaces or the ends of
    // the list: "EGL_EXT_buffer_age" is not found in "EGL_EXT_buffer_age_x". A null list gives
    // false. `name` must not be empty, because the search moves on by its length.
    for (const char* p = list; p && (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

#if defined(__linux__)
/// A symbol of a library the process has loaded already (SDL loads EGL or
/// GLX itself and says nothing of which); null when it is not loaded.
void* LoadedSymbol(const char* library, const char* name) {
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so probing for
    // EGL in a GLX program does not pull EGL in.
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) return nullptr;
    void* symbol = dlsym(handle, name);
    dlclose(handle); // SDL's own handle keeps the library loaded
    return symbol;
}

/// With an EGL context current (SDL's EGL path: Wayland, the offscreen
/// driver, X11 when SDL_VIDEO_X11_FORCE_EGL asks for it).
bool FindEglBackBuffer(SdlGlWindow& w) {
    // The result says whether EGL is in charge, not whether a useful back buffer was found: true
    // with backBuffer still Undefined is a normal outcome, and it keeps FindBackBuffer from trying
    // GLX.
    const char* lib = "libEGL.so.1";
    auto getContext = reinterpret_cast<EGLContext (*)()>(LoadedSymbol(lib, "eglGetCurrentContext"));
    auto getDisplay = reinterpret_cast<EGLDisplay (*)()>(LoadedSymbol(lib, "eglGetCurrentDisplay"));
    auto getSurface = reinterpret_cast<EGLSurface (*)(EGLint)>(LoadedSymbol(lib, "eglGetCurrentSurface"));
    auto queryString =
        reinterpret_cast<const char* (*)(EGLDisplay, EGLint)>(LoadedSymbol(lib, "eglQueryString"));
    auto querySurface = reinterpret_cast<QuerySurfaceFn>(LoadedSymbol(lib, "eglQuerySurface"));
    auto chooseConfig =
        reinterpret_cast<EGLBoolean (*)(EGLDisplay, const EGLint*, EGLConfig*, EGLint, EGLint*)>(
            LoadedSymbol(lib, "eglChooseConfig"));
    auto configAttrib = reinterpret_cast<EGLBoolean (*)(EGLDisplay, EGLConfig, EGLint, EGLint*)>(
        LoadedSymbol(lib, "eglGetConfigAttrib"));
    auto surfaceAttrib = reinterpret_cast<EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint)>(
        LoadedSymbol(lib, "eglSurfaceAttrib"));
    // The context is asked for last, after the pointers have been checked, because the call goes
    // through one of them.
    if (!getContext || !getDisplay || !getSurface || !queryString || !querySurface || !chooseConfig ||
        !configAttrib || !surfaceAttrib || getContext() == EGL_NO_CONTEXT)
        return false;
    EGLDisplay display = getDisplay();
    EGLSurface surface = getSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    // Set before the capabilities are looked at, so the early returns below still leave a window
    // marked as EGL's with its handles filled in.
    w.egl = true;
    w.display = display;
    w.surface = surface;
    w.queryAge = reinterpret_cast<void*>(querySurface);
    const char* extensions = queryString(display, EGL_EXTENSIONS);
    // Either extension lets eglQuerySurface answer the buffer age query; both use the same
    // attribute value. Age is preferred, and the surface's swap behaviour is then left alone.
    if (HasExtension(extensions, "EGL_EXT_buffer_age") ||
        HasExtension(extensions, "EGL_KHR_partial_update")) {
        w.backBuffer = SdlGlWindow::BackBuffer::Aged;
        return true;
    }
    // A preserved swap, where the surface's config offers it and the surface takes it.
    EGLint configId = 0, found = 0, surfaceType = 0, behaviour = 0;
    EGLConfig config = nullptr;
    if (!querySurface(display, surface, EGL_CONFIG_ID, &configId)) return true;
    // When EGL_CONFIG_ID is given, eglChooseConfig ignores other criteria, so this turns the
    // surface's config id back into its one EGLConfig handle.
    const EGLint wanted[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    if (!chooseConfig(display, wanted, &config, 1, &found) || found != 1 ||
        !configAttrib(display, config, EGL_SURFACE_TYPE, &surfaceType) ||
        !(surfaceType & EGL_SWAP_BEHAVIOR_PRESERVED_BIT))
        return true;
    // The behaviour is read back after being set, and Preserved is claimed only if the surface
    // reports it. A wrong claim would make the renderer draw changes over undefined pixels.
    if (surfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) &&
        querySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED)
        w.backBuffer = SdlGlWindow::BackBuffer::Preserved;
    return true;
}

/// With a GLX context current (SDL's usual path on X11).
void FindGlxBackBuffer(SdlGlWindow& w) {
    // The second library is tried only if the first is not loaded or lacks one of the six
    // functions. Once a full set is found, the loop ends whatever the answer is.
    for (const char* lib : {"libGLX.so.0", "libGL.so.1"}) {
        auto getContext = reinterpret_cast<void* (*)()>(LoadedSymbol(lib, "glXGetCurrentContext"));
        auto getDisplay = reinterpret_cast<void* (*)()>(LoadedSymbol(lib, "glXGetCurrentDisplay"));
        auto getDrawable = reinterpret_cast<unsigned long (*)()>(LoadedSymbol(lib, "glXGetCurrentDrawable"));
        auto queryContext =
            reinterpret_cast<int (*)(void*, void*, int, int*)>(LoadedSymbol(lib, "glXQueryContext"));
        auto queryExtensions =
            reinterpret_cast<const char* (*)(void*, int)>(LoadedSymbol(lib, "glXQueryExtensionsString"));
        auto queryDrawable = reinterpret_cast<GlxQueryDrawableFn>(LoadedSymbol(lib, "glXQueryDrawable"));
        if (!getContext || !getDisplay || !getDrawable || !queryContext || !queryExtensions || !queryDrawable)
            continue;
        void* context = getContext();
        void* display = getDisplay();
        const unsigned long drawable = getDrawable();
        // Nothing has been stored yet, so without a current GLX context the window keeps its
        // Undefined defaults.
        if (!context || !display || !drawable) return;
        int screen = 0;
        // glXQueryContext returns nonzero on failure; screen 0 is then assumed.
        if (queryContext(display, context, kGlxScreen, &screen) != 0) screen = 0;
        const char* extensions = queryExtensions(display, screen);
        // These are stored even if neither extension below is offered, because WindowSize needs
        // them to ask the X server for the drawable's size.
        w.display = display;
        w.surface = reinterpret_cast<void*>(drawable);
        w.queryAge = reinterpret_cast<void*>(queryDrawable);
        if (HasExtension(extensions, "GLX_EXT_buffer_age")) {
            w.backBuffer = SdlGlWindow::BackBuffer::Aged;
        } else if (HasExtension(extensions, "GLX_MESA_copy_sub_buffer")) {
            w.copySubBuffer = SDL_GL_GetProcAddress("glXCopySubBufferMESA");
            w.readPixels = SDL_GL_GetProcAddress("glReadPixels");
            // Without the copy function the kind stays Undefined. A missing glReadPixels does not
            // prevent CopiedOut; BackBufferHolds then skips its test.
            if (w.copySubBuffer) w.backBuffer = SdlGlWindow::BackBuffer::CopiedOut;
        }
        return;
    }
}
#endif

/// What the window's back buffer holds after a present (see the header).
void FindBackBuffer(SdlGlWindow& w) {
#if defined(__linux__)
    // EGL goes first because X11 can run on either; GLX is asked only when no EGL context and
    // surface are current.
    if (!FindEglBackBuffer(w)) FindGlxBackBuffer(w);
#else
    (void)w;
#endif
}

void SetAttributes(bool es) {
    // Clears what the previous attempt set. These attributes must be in place before
    // SDL_CreateWindow, which may choose the window's pixel format from them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 1);
}

} // namespace

bool CreateGlWindow(const char* title, int width, int height, uint32_t windowFlags, SdlGlWindow* out,
                    std::string* error) {
    // Collects the failure of each attempt, joined by "; ", so the final error explains both: "ES
    // 2.0 window: ...; GL 2.1 context: ...".
    std::string reasons;
    for (bool es : {true, false}) {
        SetAttributes(es);
        SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                              height, windowFlags | SDL_WINDOW_OPENGL);
        if (!window) {
            reasons += std::string(reasons.empty() ? "" : "; ") + (es ? "ES 2.0" : "GL 2.1") +
                       " window: " + SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            reasons += std::string(reasons.empty() ? "" : "; ") + (es ? "ES 2.0" : "GL 2.1") +
                       " context: " + SDL_GetError();
            // The window was made with the ES attributes, so the desktop attempt starts with a new
            // one.
            SDL_DestroyWindow(window);
            continue;
        }
        SDL_GL_MakeCurrent(window, context);
        // `out` is written only on success. It should come in freshly constructed, since the
        // detection below sets what it finds and does not reset the rest.
        out->window = window;
        out->context = context;
        out->es = es;
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* version = getString ? getString(0x1F02 /* GL_VERSION */) : nullptr;
        out->version = version ? reinterpret_cast<const char*>(version) : "?";
        // Must follow SDL_GL_MakeCurrent, as the detection asks for the current context, display
        // and surface.
        FindBackBuffer(*out);
        return true;
    }
    if (error) *error = "no OpenGL context: " + reasons;
    return false;
}

void DestroyGlWindow(SdlGlWindow& w) {
    // The context goes before the window it was made for. The reset afterwards clears the handles,
    // so a second call does nothing.
    if (w.context) SDL_GL_DeleteContext(w.context);
    if (w.window) SDL_DestroyWindow(w.window);
    w = SdlGlWindow{};
}

void WindowSize(const SdlGlWindow& w, int* width, int* height, int* drawableWidth, int* drawableHeight) {
    SDL_GetWindowSize(w.window, width, height);
    SDL_GL_GetDrawableSize(w.window, drawableWidth, drawableHeight);
    // Only GLX leaves both handles set with `egl` false; otherwise SDL's sizes stand.
    if (w.egl || !w.surface || !w.queryAge) return;
    unsigned int serverWidth = 0, serverHeight = 0;
    const auto query = reinterpret_cast<GlxQueryDrawableFn>(w.queryAge);
    query(w.display, reinterpret_cast<unsigned long>(w.surface), kGlxWidth, &serverWidth);
    query(w.display, reinterpret_cast<unsigned long>(w.surface), kGlxHeight, &serverHeight);
    // A zero means the server gave no usable answer, so SDL's sizes are kept.
    if (serverWidth == 0 || serverHeight == 0) return;
    *width = *drawableWidth = int(serverWidth);
    *height = *drawableHeight = int(serverHeight);
}

int BackBufferAge(SdlGlWindow& w, int width, int height) {
    // The drawn size starts at 0 x 0, so a first frame of positive size counts as a new size and
    // is drawn whole.
    const bool newSize = width != w.drawnWidth || height != w.drawnHeight;
    switch (w.backBuffer) {
    case SdlGlWindow::BackBuffer::CopiedOut:
        if (newSize) {
            // Mesa sizes the back buffer by the window again after a swap,
            // when it is next drawn into. What the swap shows is the last
            // frame, which the window shows already.
            SDL_GL_SwapWindow(w.window);
            // The swap may have replaced the back buffer, so Present has to test its size again
            // before copying from it.
            w.sized = false;
            return 0;
        }
        // Copying rectangles out does not disturb the back buffer, which still holds the last
        // frame: age 1.
        return 1;
    case SdlGlWindow::BackBuffer::Preserved:
        return newSize ? 0 : 1;
    case SdlGlWindow::BackBuffer::Aged:
        if (newSize) return 0;
        if (w.egl) {
            EGLint age = 0;
            // If the query fails, control leaves the switch and the result is kTargetUndefined,
            // not 0.
            if (reinterpret_cast<QuerySurfaceFn>(w.queryAge)(EGLDisplay(w.display), EGLSurface(w.surface),
                                                             EGL_BUFFER_AGE_EXT, &age))
                return age;
        } else {
            unsigned int age = 0;
            reinterpret_cast<GlxQueryDrawableFn>(w.queryAge)(
                w.display, reinterpret_cast<unsigned long>(w.surface), kGlxBackBufferAge, &age);
            return int(age);
        }
        break;
    case SdlGlWindow::BackBuffer::Undefined:
        break;
    }
    return Renderer::kTargetUndefined;
}

namespace {
/// Whether the back buffer is at least `width` x `height`: its pixel at
/// the far corner reads back (Mesa leaves what a read outside the buffer
/// would fetch as it was; the frame's alpha is opaque).
bool BackBufferHolds(const SdlGlWindow& w, int width, int height) {
    if (!w.readPixels) return true;
    // Alpha starts at 0 as the marker: if the read leaves it untouched, the pixel lies outside the
    // buffer. For 1280 x 720 the pixel read is (1279, 719), the top right corner, since GL counts
    // rows from the bottom.
    unsigned char pixel[4] = {0, 0, 0, 0};
    reinterpret_cast<ReadPixelsFn>(w.readPixels)(width - 1, height - 1, 1, 1, 0x1908 /* GL_RGBA */,
                                                 0x1401 /* GL_UNSIGNED_BYTE */, pixel);
    return pixel[3] != 0;
}
} // namespace

void Present(SdlGlWindow& w, const std::vector<Renderer::PixelBox>& boxes, int width, int height) {
    w.drawnWidth = width;
    w.drawnHeight = height;
    if (w.backBuffer != SdlGlWindow::BackBuffer::CopiedOut) {
        SDL_GL_SwapWindow(w.window);
        return;
    }
    // The first frame after a swap: the window may have changed size again
    // before Mesa asked it, and then the back buffer may be smaller than the
    // frame. A swap shows the back buffer as it is; the next frame is drawn
    // whole after another.
    if (!w.sized) w.sized = BackBufferHolds(w, width, height);
    if (!w.sized) {
        SDL_GL_SwapWindow(w.window);
        // No real frame is 0 x 0, so the next BackBufferAge sees a new size, swaps and returns 0,
        // and that frame is drawn whole.
        w.drawnWidth = w.drawnHeight = 0;
        return;
    }
    // GLX counts rows from the bottom.
    const auto copy = reinterpret_cast<GlxCopySubBufferFn>(w.copySubBuffer);
    // With height 720, a box from y0 100 to y1 150 is copied from row 720 - 150 = 570, 50 rows
    // high. An empty list copies nothing and the window keeps its picture.
    for (const Renderer::PixelBox& b : boxes)
        copy(w.display, reinterpret_cast<unsigned long>(w.surface), b.x0, height - b.y1, b.x1 - b.x0,
             b.y1 - b.y0);
}

const char* BackBufferName(SdlGlWindow::BackBuffer kind) {
    switch (kind) {
    case SdlGlWindow::BackBuffer::Preserved:
        return "the window keeps its back buffer (preserved swap): changes drawn straight into it";
    case SdlGlWindow::BackBuffer::Aged:
        return "the window tells its back buffer's age: changes since then drawn straight into it";
    case SdlGlWindow::BackBuffer::CopiedOut:
        return "the changed rectangles are drawn into the back buffer and copied to the window, no swap";
    case SdlGlWindow::BackBuffer::Undefined:
        break;
    }
    return "the back buffer is undefined after a swap: the frame is kept, redrawn and copied";
}

void* SdlGlProcAddress(const char* name) {
    // Call this once CreateGlWindow has succeeded, since on some platforms the lookup depends on
    // the current context.
    return SDL_GL_GetProcAddress(name);
}

} // namespace sp::gl
