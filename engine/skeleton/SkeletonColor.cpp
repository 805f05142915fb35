/*
 * Turns hex colour text into float channels, rejecting the whole text at the first bad character.
 */
#include "engine/skeleton/SkeletonColor.h"

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<SkeletonColor> SkeletonColor::Parse(std::string_view hex) {
    // The odd lengths guarantee that digits come in full pairs below.
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, channel = 0; i < hex.size(); i += 2, ++channel) {
        int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // "#FF8000" gives 1, 128 / 255 (about 0.502) and 0, with alpha left at 1.
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return SkeletonColor{channels[0], channels[1], channels[2], channels[3]};
}
