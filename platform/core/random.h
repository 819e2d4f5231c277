// The engine's one seeded random generator. mt19937's raw output is fixed by
// the standard; the bounded draws on top of it are our own, so the same seed
// gives the same numbers under libstdc++ and libc++ (native and web).
#pragma once

#include <cstdint>
#include <random>

namespace sp {

class Random {
  public:
    explicit Random(uint32_t seed = 1) : gen_(seed) {}
    void Seed(uint32_t seed) { gen_.seed(seed); }
    /// Integer in [min, max) (half-open); min when the range is empty.
    int Range(int min, int max);
    /// Fraction in [min, max] (closed).
    float Range(float min, float max);
    uint32_t Next() { return uint32_t(gen_()); }

  private:
    std::mt19937 gen_;
};

} // namespace sp
