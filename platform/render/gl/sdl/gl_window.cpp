/*
 * Opens an SDL window with a current GL context and tears the pair down again. Each attempt sets
 * the attributes, creates a window, then a context on it. The first attempt to get through both
 * fills the caller's struct; failures are joined into one message.
 */
#include "platform/render/gl/sdl/gl_window.h"

namespace sp::gl {

namespace {

// SDL reads these values while creating the window, so they must be set before SDL_CreateWindow.
// The reset drops whatever the previous attempt set.
void SetAttributes(bool es) {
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
            // The window was created for this attempt's attributes, so the next attempt gets its
            // own. The error text is read before this call, which could replace it.
            SDL_DestroyWindow(window);
            continue;
        }
        SDL_GL_MakeCurrent(window, context);
        out->window = window;
        out->context = context;
        out->es = es;
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        // glGetString answers only with a current context, hence after SDL_GL_MakeCurrent.
        const unsigned char* version = getString ? getString(0x1F02 /* GL_VERSION */) : nullptr;
        out->version = version ? reinterpret_cast<const char*>(version) : "?";
        return true;
    }
    if (error) *error = "no OpenGL context: " + reasons;
    return false;
}

void DestroyGlWindow(SdlGlWindow& w) {
    // The context goes before the window it was created for; the reset below makes a second call
    // do nothing.
    if (w.context) SDL_GL_DeleteContext(w.context);
    if (w.window) SDL_DestroyWindow(w.window);
    w = SdlGlWindow{};
}

void* SdlGlProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

} // namespace sp::gl
