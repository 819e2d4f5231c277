// The native program's window: the display it opens on, the window with its
// GL context and the renderer drawing into it, and full screen.
#pragma once

#include "platform/render/gl/renderer.h"
#include "platform/render/gl/sdl/gl_window.h"

namespace native {

/// Opens SDL's video on a real window system; false (logged) when there is
/// none. SDL_VIDEODRIVER still chooses any driver on purpose (kmsdrm, offscreen).
bool OpenDisplay();

struct Screen {
    sp::gl::SdlGlWindow window;
    sp::gl::Renderer renderer;
    bool vsync = false; ///< the swap waits for the display
};

/// The window (1280 x 720, resizable, full screen with `fullscreen`) and its
/// renderer, with the atlas's shared pages and scene `scene`'s, read and
/// decoded while the window and its GL context are made. False (logged, the
/// display closed) when any of it fails.
bool OpenScreen(Screen& screen, const std::string& atlasDir, int scene, bool fullscreen);
void CloseScreen(Screen& screen);

void SetFullscreen(SDL_Window* window, bool on);
bool IsFullscreen(SDL_Window* window);

} // namespace native
