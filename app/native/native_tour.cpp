#include "app/native/native_tour.h"

#include "app/native/native_audio.h"
#include "app/native/native_setup.h"
#include "platform/core/engine.h"
#include "platform/core/library.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/gl/sdl/own_heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace native {

namespace {
/// The process's resident memory now and at its peak, in KB (0 where unknown).
std::pair<long, long> MemoryKb() {
    long rss = 0, peak = 0;
#if defined(__linux__)
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            std::sscanf(line, "VmRSS: %ld", &rss);
            std::sscanf(line, "VmHWM: %ld", &peak);
        }
        std::fclose(f);
    }
#endif
    return {rss, peak};
}

/// Starts the peak afresh from the resident size now (Linux's VmHWM), so
/// the next reading's peak is the next visit's own.
void RestartPeak() {
#if defined(__linux__)
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
#endif
}
} // namespace

Tour::Tour(long long seconds, int rounds, sp::Engine& engine, const sp::gl::Renderer& renderer,
           const Audio& audio)
    : seconds_(seconds), rounds_(rounds), engine_(engine), renderer_(renderer), audio_(audio) {
    // Every listed scene in turn.
    for (int i = 0; i < 1000 && seconds_ > 0; ++i)
        if (engine_.library().HasScene(i)) scenes_.push_back(i);
    if (scenes_.empty()) scenes_.push_back(engine_.activeSceneIndex());
    if (seconds_ > 0 && engine_.activeSceneIndex() != scenes_[0]) engine_.LoadScene(scenes_[0]);
}

bool Tour::AfterTick() {
    if (seconds_ <= 0 || ++ticks_ % (seconds_ * sp::Engine::kTicksPerSecond) != 0) return true;
    const auto [rss, visitPeak] = MemoryKb();
    peak_ = std::max(peak_, visitPeak);
    // Where the bytes are: the renderer's pages, the mixer's samples, the allocator's share.
    const auto pages = renderer_.residency();
    std::string parts = "pages " + std::to_string(pages.bytes / 1024) + " KB (" +
                        std::to_string(pages.pages) + "), sound " +
                        std::to_string(audio_.mixer ? audio_.mixer->decodedBytes() / 1024 : 0) + " KB";
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    parts += ", malloc in use " + std::to_string((heap.uordblks + heap.hblkhd) / 1024) + " KB";
#endif
    parts += ", own heap " + std::to_string(sp::OwnHeapBytes() / 1024) + " KB";
    Log("tour: round " + std::to_string(stop_ / int(scenes_.size()) + 1) + " scene " +
        std::to_string(engine_.activeSceneIndex()) + ": resident " + std::to_string(rss) +
        " KB, visit peak " + std::to_string(visitPeak) + " KB, peak " + std::to_string(peak_) + " KB; " +
        parts);
    if (++stop_ >= rounds_ * int(scenes_.size())) return false;
    RestartPeak(); // the next visit's peak takes in its load
    engine_.LoadScene(scenes_[size_t(stop_) % scenes_.size()]);
    return true;
}

} // namespace native
