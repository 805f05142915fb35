/*
 * Provides the value types for positions, colours and 2D transforms. Affine chains local spaces
 * into canvas space and back again, and the Lerp overloads supply the in-between values that
 * tweens write.
 */
#pragma once
#include <cmath>

struct Vec2 {
    float x = 0, y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

// `t` is not clamped: from 0 to 10, a `t` of 1.5 gives 15, so an easing curve may overshoot.
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Colour with components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    friend bool operator==(const Color&, const Color&) = default;
    // Channel by channel: how tints, slot colours and group effects combine.
    friend Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
    // Reads 0xRRGGBB: 0xFF8000 gives r = 1, g = 128 / 255, about 0.5, and b = 0. Bits above the
    // lowest 24 are ignored.
    static Color FromHex(unsigned rgb, float alpha = 1) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
};

inline Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // How much it enlarges lengths, on average over the directions: sqrt |det|.
    float Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
    // The right-hand map applies first: (m * n).Apply(p) equals m.Apply(n.Apply(p)), so a parent's
    // matrix goes on the left.
    friend Affine operator*(const Affine& m, const Affine& n) {
        return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
                m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
    Affine Inverse() const {
        float det = a * d - b * c;
        // A map that flattens the plane has no inverse; the result sends every point to (0, 0)
        // rather than dividing by zero.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};
