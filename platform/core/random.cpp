/*
 * Turns raw generator output into bounded integers and fractions.
 */
#include "platform/core/random.h"

namespace sp {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint32_t span = uint32_t(int64_t(max) - int64_t(min));
    // Rejection sampling: no modulo bias, same sequence everywhere.
    uint32_t bucket = UINT32_MAX / span;
    // For span 10 the bucket is 429496729, so the top 6 raw values give k = 10 and are redrawn.
    for (;;) {
        uint32_t r = Next();
        uint32_t k = r / bucket;
        if (k < span) return int(int64_t(min) + k);
    }
}

float Random::Range(float min, float max) {
    double u = double(Next()) / double(UINT32_MAX); // closed [0, 1]
    return float(double(min) + (double(max) - double(min)) * u);
}

} // namespace sp
