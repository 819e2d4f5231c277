// Small value types shared by the whole engine: vectors, colours, rectangles.
// World units are the scene's own; screen positions are logical pixels of the
// 1920 x 1080 screen, origin top-left, y growing downwards.
#pragma once

#include <cmath>

namespace sp {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    /// Moves `from` towards `to` by at most `maxStep`, landing exactly on `to`.
    static Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
        Vec3 d = to - from;
        float len = d.Magnitude();
        if (len <= maxStep || len == 0.0f) return to;
        return from + d * (maxStep / len);
    }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color a, Color b) = default;
};

/// Axis-aligned rectangle, min and max corners.
struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    /// Inside the ellipse the rectangle holds (a round picture's own area).
    bool EllipseContains(Vec2 p) const {
        const float rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
        if (!(rx > 0 && ry > 0)) return false;
        const float dx = (p.x - (x0 + rx)) / rx, dy = (p.y - (y0 + ry)) / ry;
        return dx * dx + dy * dy <= 1;
    }
};

} // namespace sp
