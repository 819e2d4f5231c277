// Shared pieces of the render tests: a scratch folder, a small atlas with
// known colours, and PNG reading.
#pragma once

#include "platform/render/draw_list.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sp::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

/// A fresh folder for this test process, removed at exit.
std::string ScratchDir();

/// Writes the test atlas once per process and returns its folder:
/// page 0 (64 x 64):
///   "quadrants" 0,0 32x32: top-left red, top-right green, bottom-left blue, bottom-right yellow
///   "white"     32,0 16x16: opaque white
///   "halfwhite" 32,16 16x16: white at alpha 128
///   "edge"      0,32 32x16: left half opaque red, right half fully transparent black
/// page 1 (16 x 16):
///   "blue"      0,0 16x16: opaque blue
std::string TestAtlasDir();

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

/// Compares a rendered frame with the golden picture at `path` (writing the
/// frame there first when `update`): empty when every channel is within 2,
/// else what differs.
std::string CompareWithGolden(const std::string& path, int width, int height,
                              const std::vector<uint8_t>& rgba, bool update);

/// An axis-aligned quad over logical pixels [x0, x1] x [y0, y1] (y down).
DrawQuad Quad(const SpriteInfo* sprite, float x0, float y0, float x1, float y1, Color color = {1, 1, 1, 1});

} // namespace sp::test
