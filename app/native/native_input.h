// SDL events as the engine's input: fingers and the mouse in logical pixels
// of the 1920 x 1080 screen (through the letterbox fit), and key names.
//
// - The mouse is finger 0 while its left button is held; touch-screen fingers
//   get ids from 1 up. SDL's synthetic mouse events made from touches are
//   dropped, so a press is never delivered twice; fingers of touchpads (which
//   move the pointer) are dropped too.
// - Keys arrive as lower-case SDL key names ("g", "h", "f11", "escape").
#pragma once

#include "platform/input/input.h"
#include "platform/render/gl/screen_fit.h"

#include <SDL2/SDL.h>

#include <map>
#include <string>

namespace native {

class NativeInput {
  public:
    /// The window's size in points and its drawable size in pixels (they
    /// differ on high-DPI displays), and the display's density in window
    /// points per inch where SDL knows it (0: unknown).
    void SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                       float pointsPerInch = 0);
    /// Folds one SDL event into the pending frame.
    void Handle(const SDL_Event& event);
    /// Ends every finger and the mouse, as when the window loses focus.
    void CancelAll();
    /// The input gathered since the last call.
    sp::InputFrame Take();
    const sp::gl::ScreenFit& fit() const { return fit_; }

    /// Override for tests: whether a touch device is a touch screen.
    bool (*isTouchScreen)(SDL_TouchID) = &IsTouchScreen;
    static bool IsTouchScreen(SDL_TouchID touch);

  private:
    sp::Vec2 FromWindow(float x, float y) const;  // window points -> logical
    sp::Vec2 FromTouch(float nx, float ny) const; // 0..1 of the window -> logical
    struct Finger {
        int id;
        sp::Vec2 last; // logical pixels
    };
    Finger* FindFinger(SDL_FingerID finger, bool create);

    sp::InputFrame pending_;
    sp::gl::ScreenFit fit_ = sp::gl::FitScreen(1920, 1080);
    int windowWidth_ = 1920, windowHeight_ = 1080;
    float logicalPixelsPerMm_ = 0; // 0: unknown, the engine keeps its assumption
    bool mouseDown_ = false;
    sp::Vec2 mouseLast_;
    std::map<SDL_FingerID, Finger> fingers_;
};

/// "F11" -> "f11", "Left Shift" -> "left shift"; empty for unnamed keys.
std::string KeyName(SDL_Keycode key);

} // namespace native
