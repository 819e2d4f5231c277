// The bytes the program holds through C++'s operator new, counted as they are
// taken and given back: every container and string of the game, the engine,
// the renderer and the mixer (the decoded sound among them). A software GL's
// own C allocations (Mesa's copies of the textures, its command bins) are not
// in it; the few parts of a driver written in C++ (llvmpipe's shader compiler,
// LLVM) are, so the count errs on our side.
//
// A program that calls OwnHeapBytes() links in the counting operator new and
// delete, which stand in for the standard ones for the whole process from its
// start (glibc only: elsewhere nothing is replaced and the count is 0).
#pragma once

#include <cstddef>

namespace sp {

/// Bytes held through operator new now (the allocator's usable size of each block).
size_t OwnHeapBytes();

} // namespace sp
