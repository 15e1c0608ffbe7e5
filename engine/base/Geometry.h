#pragma once
#include <cmath>
#include <cstdint>

namespace spoke {

// A point or a vector, in design points unless stated otherwise.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

// An axis-aligned rectangle: origin is the bottom-left corner (y grows upwards).
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    // True when the point lies inside or on the edge.
    constexpr bool contains(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // True when the two rectangles overlap (touching edges count).
    constexpr bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Transform identity() { return {}; }
    // True when the transform only moves: no turn, no scale. Not short-circuited, so that it
    // takes no branch.
    constexpr bool onlyMoves() const { return (a == 1) & (b == 0) & (c == 0) & (d == 1); }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This transform applied after `inner`: (this * inner)(p) = this(inner(p)).
    constexpr Transform operator*(const Transform& in) const {
        return {a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
                b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
    }
    Transform inverse() const {
        float det = a * d - b * c;
        if (det == 0) return identity();
        float inv = 1.0f / det;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // The bounding box of a rectangle after the transform.
    Rect applyToRect(const Rect& r) const;
};

// A colour of three bytes.
struct Rgb {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(Rgb o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Rgb o) const { return !(*this == o); }
};

// A colour with alpha, four bytes.
struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(Rgba o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

} // namespace spoke
