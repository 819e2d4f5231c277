// The game's own heap count (own_heap.h): what is taken through operator new,
// in every form, shows in the count while it is held and leaves it when it is
// given back; a C allocation (as a software GL's are) does not show at all.
#include "platform/render/gl/sdl/own_heap.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr size_t kBytes = 3 << 20;

struct alignas(256) Aligned {
    unsigned char bytes[4096];
};

TEST(OwnHeap, CountsWhatOperatorNewHoldsAndNothingElse) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "counted on glibc only";
#endif
    struct Case {
        const char* what;
        size_t atLeast;                              // 0: must not show
        std::function<std::function<void()>()> take; // takes, and returns what gives it back
    } cases[] = {
        {"a vector", kBytes,
         [] {
             auto v = std::make_shared<std::vector<unsigned char>>(size_t(kBytes), 1);
             return [v]() mutable { v->clear(), v->shrink_to_fit(); };
         }},
        {"a string", kBytes,
         [] {
             auto s = std::make_shared<std::string>(size_t(kBytes), 'x');
             return [s]() mutable { s->clear(), s->shrink_to_fit(); };
         }},
        {"an array, over-aligned", 64 * sizeof(Aligned),
         [] {
             Aligned* a = new Aligned[64];
             return [a] { delete[] a; };
         }},
        {"nothrow new", kBytes,
         [] {
             char* p = new (std::nothrow) char[kBytes];
             return [p] { delete[] p; };
         }},
        {"malloc (not operator new)", 0,
         [] {
             void* p = std::malloc(kBytes);
             return [p] { std::free(p); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = sp::OwnHeapBytes();
        std::function<void()> giveBack = c.take();
        const size_t held = sp::OwnHeapBytes();
        if (c.atLeast > 0) {
            EXPECT_GE(held, before + c.atLeast);
        } else {
            EXPECT_LT(held, before + kBytes / 2);
        }
        giveBack();
        giveBack = nullptr;
        // Back to where it was, give or take the bookkeeping of the case itself.
        EXPECT_LT(sp::OwnHeapBytes(), before + 4096);
    }
}

} // namespace
