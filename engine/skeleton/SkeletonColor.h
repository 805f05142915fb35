#pragma once
#include <optional>
#include <string_view>

// Linear RGBA, 0..1 per channel. Slot, attachment and tint colours multiply.
struct SkeletonColor {
    float r = 1, g = 1, b = 1, a = 1;

    SkeletonColor operator*(const SkeletonColor& other) const {
        return {r * other.r, g * other.g, b * other.b, a * other.a};
    }
    bool operator==(const SkeletonColor&) const = default;

    // "#RRGGBB" or "#RRGGBBAA"; anything else gives nothing.
    static std::optional<SkeletonColor> Parse(std::string_view hex);
};
