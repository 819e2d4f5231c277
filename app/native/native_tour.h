// --tour S (benchmarks): every S seconds of game time the next scene of
// scenes/index.json loads, round all of them --rounds times, then the program
// ends; each visit logs the process's memory (resident now, the visit's
// peak from its load on, the program's peak so far) and where the bytes are.
#pragma once

#include <vector>

namespace sp {
class Engine;
namespace gl {
class Renderer;
}
} // namespace sp

namespace native {

struct Audio;

class Tour {
  public:
    /// With `seconds` 0 there is no tour. Loads the first scene of the tour
    /// where `engine` runs another.
    Tour(long long seconds, int rounds, sp::Engine& engine, const sp::gl::Renderer& renderer,
         const Audio& audio);
    /// After every tick; false once the tour is over.
    bool AfterTick();

  private:
    long long seconds_;
    int rounds_;
    sp::Engine& engine_;
    const sp::gl::Renderer& renderer_;
    const Audio& audio_;
    std::vector<int> scenes_;
    long long ticks_ = 0;
    int stop_ = 0;
    long peak_ = 0; ///< KB, the highest of the visits' peaks
};

} // namespace native
