// The native program's sound: SDL's audio callback into the mixer. With no
// sound device SDL's dummy driver is tried, and failing that the game runs
// silent. The clips are decoded on a thread of their own while the window
// and its GL context are made.
#pragma once

#include "platform/audio/mixer.h"

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace sp {
class Engine;
}

namespace native {

struct Audio {
    SDL_AudioDeviceID device = 0;
    std::unique_ptr<sp::Mixer> mixer;
    ~Audio();

    /// Opens the default device (or the dummy driver when there is none) with
    /// a mixer at the device's rate; without any device the mixer stays null.
    /// Then starts reading the clips the asset build made from `atlasDir`,
    /// then the sources' own from `root`.
    void Open(sp::Engine& engine, const std::string& atlasDir, const std::string& root);
    /// Waits for the clips (their errors logged), hands the mixer to the
    /// engine and starts the device.
    void Start(sp::Engine& engine);
    /// Waits for the clips without starting anything (the program ends early).
    void Wait();
    /// Keeps the music of scene `index` decoded and drops the rest.
    void KeepDecodedFor(sp::Engine& engine, int index);
    /// The device goes first (no more callbacks), then the mixer.
    void Close();

  private:
    std::thread clipReader_;
    std::vector<std::string> clipErrors_;
};

} // namespace native
