// The memory baseline of bench/scene_memory.sh: an empty SDL2 window with the
// same GL context the game makes (platform/render/gl/sdl/gl_window.h), cleared
// and presented for a few seconds, then its peak resident memory printed.
//   sortplay_empty_window [WIDTH HEIGHT]     (default 1280 720, the game's window)
#include "platform/render/gl/sdl/gl_window.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 1280, height = argc > 2 ? std::atoi(argv[2]) : 720;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
        return 1;
    }
    sp::gl::SdlGlWindow window;
    std::string error;
    if (!sp::gl::CreateGlWindow("empty", width, height, 0, &window, &error)) {
        std::fprintf(stderr, "empty_window: %s\n", error.c_str());
        return 1;
    }
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    auto clearColor = reinterpret_cast<ClearColor>(sp::gl::SdlGlProcAddress("glClearColor"));
    auto clear = reinterpret_cast<Clear>(sp::gl::SdlGlProcAddress("glClear"));
    for (int frame = 0; frame < 180; ++frame) {
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
        clearColor(0.45f, 0.77f, 0.28f, 1);
        clear(0x00004000); // GL_COLOR_BUFFER_BIT
        SDL_GL_SwapWindow(window.window);
    }
    long peak = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            std::sscanf(line, "VmHWM: %ld", &peak);
        std::fclose(f);
    }
    std::printf("empty window %dx%d (%s): peak %ld KB\n", width, height, window.version.c_str(), peak);
    sp::gl::DestroyGlWindow(window);
    SDL_Quit();
    return 0;
}
