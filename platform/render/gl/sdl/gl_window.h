// An SDL window with a GL context for the renderer: OpenGL ES 2.0 first, and
// desktop OpenGL 2.1 where ES is not to be had. Shared by the native shell and
// the offscreen renderer; the web build does not use SDL at all.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>

namespace sp::gl {

struct SdlGlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool es = true;      ///< an OpenGL ES context (false: desktop GL 2.1)
    std::string version; ///< GL_VERSION of the context
};

/// Creates the window (`windowFlags` plus SDL_WINDOW_OPENGL) and makes its
/// context current. SDL's video subsystem must be up. False with SDL's reason.
bool CreateGlWindow(const char* title, int width, int height, uint32_t windowFlags, SdlGlWindow* out,
                    std::string* error);
void DestroyGlWindow(SdlGlWindow& w);

/// The loader to hand to Renderer::Init.
void* SdlGlProcAddress(const char* name);

} // namespace sp::gl
