// The native program's frame loop: SDL's events into the frame driver, the
// frame it draws presented in the window.
//
// The engine ticks at a fixed 60 Hz behind the display's own rate, by the
// fixed-step clock the web shell uses too; every display frame draws what
// changed since the last (straight into the back buffer where the window
// system keeps it, gl_window.h). While the window is hidden or minimised no
// game time passes, nothing is drawn, the music pauses where it is and the
// loop sleeps until an event comes. Touches and the left mouse button are
// fingers in logical pixels; F11 toggles full screen (Escape leaves it).
#pragma once

#include "app/frame/frame_driver.h"
#include "app/native/native_audio.h"
#include "app/native/native_setup.h"
#include "app/native/native_window.h"

namespace native {

/// Hands the engine its sound and renderer, keeps each scene's pages and
/// music resident with it, loads the first scene, and runs the game in the
/// window until it is closed, or --frames or --tour end it, with --script and
/// --autoplay on top of real input; the exit status.
int RunWindow(const Options& options, shell::FrameDriver& driver, Screen& screen, Audio& audio);

} // namespace native
