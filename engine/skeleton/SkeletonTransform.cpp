/*
 * Builds, chains and measures the 2D transforms that place bones and attachments. In a product the
 * right-hand transform acts first, so a chain reads from the target inwards.
 */
#include "engine/skeleton/SkeletonTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Scales first, then rotates, then moves: the scales multiply whole columns, and x and y stay as
// given.
SkeletonTransform SkeletonTransform::FromLocal(float x, float y, float rotationDegrees, float scaleX, float scaleY) {
    float radians = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    float cosine = std::cos(radians), sine = std::sin(radians);
    return {cosine * scaleX, -sine * scaleY, sine * scaleX, cosine * scaleY, x, y};
}

SkeletonTransform SkeletonTransform::operator*(const SkeletonTransform& inner) const {
    return {a * inner.a + b * inner.c, a * inner.b + b * inner.d,     c * inner.a + d * inner.c,
            c * inner.b + d * inner.d, a * inner.x + b * inner.y + x, c * inner.x + d * inner.y + y};
}

SkeletonTransform::Point SkeletonTransform::MapNormal(Point n) const {
    const float det = a * d - b * c;
    if (det == 0) return {};
    const float side = det > 0 ? 1.0f : -1.0f;
    // The length is normalised afterwards, so only the determinant's sign matters: it keeps the
    // normal on its side under a mirroring map.
    const float nx = side * (d * n.x - c * n.y), ny = side * (a * n.y - b * n.x);
    const float length = std::sqrt(nx * nx + ny * ny);  // not std::hypot: drawn every frame, and never near overflow
    return length > 0 ? Point{nx / length, ny / length} : Point{};
}

float SkeletonTransform::Stretch() const {
    // The larger singular value of the linear part.
    const float sum = a * a + b * b + c * c + d * d, det = a * d - b * c;
    // Scales of 3 and 2 give sum 13 and det 6, so sqrt((13 + 5) / 2) = 3. The max absorbs a
    // slightly negative rounding error.
    return std::sqrt((sum + std::sqrt(std::max(0.0f, sum * sum - 4 * det * det))) / 2);
}
