#include "app/native/native_window.h"

#include "app/native/native_setup.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

namespace native {

bool OpenDisplay() {
    // Touches come as finger events; the mouse events SDL makes from them are dropped.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Without a display SDL would fall back to its invisible offscreen driver
    // (and Wayland's client library would complain first), so say it plainly.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool driverAsked = asked && *asked;
    if (!driverAsked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Log("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set; "
            "sortplay-headless runs scenes without one)");
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log(std::string("cannot open the display: ") + SDL_GetError());
        return false;
    }
    if (const std::string driver = SDL_GetCurrentVideoDriver();
        !driverAsked && (driver == "offscreen" || driver == "dummy")) {
        Log("cannot open the display (SDL found no window system, only its " + driver + " driver)");
        SDL_Quit();
        return false;
    }
    return true;
}

bool OpenScreen(Screen& screen, const std::string& atlasDir, int scene, bool fullscreen) {
    // The atlas is read and decoded while the window and its GL context are made.
    sp::gl::Atlas preloaded;
    std::string atlasError;
    bool atlasRead = false;
    // Only the shared pages and the first scene's: each scene load brings its own.
    std::thread atlasReader([&] { atlasRead = preloaded.Load(atlasDir, &atlasError, scene); });
    std::string error;
    const uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!sp::gl::CreateGlWindow("Sortplay", 1280, 720, flags, &screen.window, &error)) {
        atlasReader.join();
        Log(error);
        SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(screen.window.window, 320, 180);
    if (fullscreen) SetFullscreen(screen.window.window, true);
    // Adaptive vsync where there is one, else plain vsync, else pace by sleeping.
    screen.vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;

    screen.renderer.SetLog([](const std::string& line) { Log(line); });
    atlasReader.join();
    if (!atlasRead) error = atlasError;
    // Mipmaps wait until the first picture is up (they cost a software renderer a lot).
    if (!atlasRead || !screen.renderer.Init(&sp::gl::SdlGlProcAddress, &error) ||
        !screen.renderer.UseAtlas(std::move(preloaded), &error, true)) {
        Log(error);
        CloseScreen(screen);
        return false;
    }
    return true;
}

void CloseScreen(Screen& screen) {
    screen.renderer.Shutdown();
    sp::gl::DestroyGlWindow(screen.window);
    SDL_Quit();
}

void SetFullscreen(SDL_Window* window, bool on) {
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
}

bool IsFullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

} // namespace native
