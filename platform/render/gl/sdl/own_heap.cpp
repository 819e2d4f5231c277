/*
 * Replaces the global operator new and delete on glibc so that the bytes they hand out can be
 * counted. Every form of new ends in Take and every form of delete in GiveBack, and the two share
 * one atomic counter that OwnHeapBytes reads. On other platforms the count is simply 0.
 */
#include "platform/render/gl/sdl/own_heap.h"

#if defined(__GLIBC__)

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

// Signed: a block some library took with an allocator of its own and gave
// back here would otherwise wrap the count round.
std::atomic<long long> held{0};

void* Take(size_t bytes, size_t alignment) {
    // operator new must not return null for zero bytes, but malloc(0) may, and that would look
    // like a failure.
    if (bytes == 0) bytes = 1;
    void* p = nullptr;
    // The plain forms pass 0 and land in malloc, whose blocks already suit max_align_t. A request
    // for 64 goes to posix_memalign.
    if (alignment <= alignof(std::max_align_t))
        p = std::malloc(bytes);
    else if (posix_memalign(&p, alignment, bytes) != 0)
        p = nullptr;
    // Counts the usable size, not the size asked for, because GiveBack can find out only the
    // former. Relaxed order is enough: the counter guards no other data.
    if (p) held.fetch_add((long long)malloc_usable_size(p), std::memory_order_relaxed);
    return p;
}

void* TakeOrThrow(size_t bytes, size_t alignment) {
    void* p = Take(bytes, alignment);
    if (!p) throw std::bad_alloc();
    return p;
}

void GiveBack(void* p) noexcept {
    if (!p) return;
    // The size must be read before the block is freed.
    held.fetch_sub((long long)malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

namespace sp {

size_t OwnHeapBytes() {
    const long long n = held.load(std::memory_order_relaxed);
    return n > 0 ? size_t(n) : 0;
}

} // namespace sp

void* operator new(size_t n) {
    return TakeOrThrow(n, 0);
}
void* operator new[](size_t n) {
    return TakeOrThrow(n, 0);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    return Take(n, 0);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    return Take(n, 0);
}
void* operator new(size_t n, std::align_val_t a) {
    return TakeOrThrow(n, size_t(a));
}
void* operator new[](size_t n, std::align_val_t a) {
    return TakeOrThrow(n, size_t(a));
}
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Take(n, size_t(a));
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Take(n, size_t(a));
}
// free takes blocks from malloc and posix_memalign alike, so the delete forms can ignore the size
// and alignment they are given.
void operator delete(void* p) noexcept {
    GiveBack(p);
}
void operator delete[](void* p) noexcept {
    GiveBack(p);
}
void operator delete(void* p, size_t) noexcept {
    GiveBack(p);
}
void operator delete[](void* p, size_t) noexcept {
    GiveBack(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    GiveBack(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    GiveBack(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    GiveBack(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    GiveBack(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    GiveBack(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    GiveBack(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    GiveBack(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    GiveBack(p);
}

#else

namespace sp {

size_t OwnHeapBytes() {
    return 0;
}

} // namespace sp

#endif
