/* The baseline for bench/native_cpu.sh: an empty SDL2 window with an OpenGL
 * ES 2 context that clears and presents at 60 Hz, the least a program that
 * shows a window can cost.
 *   sortplay_idle_window SECONDS [WIDTH HEIGHT]   (default 1280 x 720) */
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <stddef.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? atof(argv[1]) : 10;
    const int width = argc > 3 ? atoi(argv[2]) : 1280, height = argc > 3 ? atoi(argv[3]) : 720;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                          height, SDL_WINDOW_OPENGL);
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    typedef void (*ClearColorFn)(float, float, float, float);
    typedef void (*ClearFn)(unsigned);
    ClearColorFn clearColor = (ClearColorFn)(size_t)SDL_GL_GetProcAddress("glClearColor");
    ClearFn clear = (ClearFn)(size_t)SDL_GL_GetProcAddress("glClear");
    if (!clearColor || !clear) return 1;
    SDL_GL_SetSwapInterval(1);
    const Uint64 start = SDL_GetPerformanceCounter(), frequency = SDL_GetPerformanceFrequency();
    for (Uint64 frame = 0;; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) frame = (Uint64)-2;
        const double now = (double)(SDL_GetPerformanceCounter() - start) / (double)frequency;
        if (now >= seconds || frame == (Uint64)-1) break;
        clearColor(0.4f, 0.7f, 1.0f, 1.0f);
        clear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        /* Paced by sleeping where the swap does not wait for the display. */
        const double next = (double)(frame + 1) / 60.0;
        const double after = (double)(SDL_GetPerformanceCounter() - start) / (double)frequency;
        if (next > after) SDL_Delay((Uint32)((next - after) * 1000));
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
