#include "engine/skeleton/SkeletonAttachment.h"

#include <algorithm>
#include <cmath>

namespace {
// Tolerances from a thousandth of a unit to 64: past either end the
// segments of a circle are at their fewest or most anyway.
constexpr int finestCut = -10, coarsestCut = 6;
}  // namespace

SkeletonAttachment::~SkeletonAttachment() = default;

void SkeletonAttachment::SetMesh(const ShapeMesh& mesh) {
    vertices.clear();
    feather.clear();
    for (SkeletonTransform::Point p : mesh.points) vertices.push_back(placement.Apply(p));
    indices = mesh.indices;
    for (const ShapeMesh::Feather& f : mesh.feather)
        feather.push_back({placement.MapNormal(f.before), placement.MapNormal(f.after), f.side});
    coverage = mesh.coverage;
}

const SkeletonAttachment& SkeletonAttachment::CutFor(float boneUnits) const {
    if ((type != Type::Ellipse && type != Type::RoundedRect) || curve[0] <= 0) return *this;
    const float stretch = placement.Stretch(), units = stretch > 0 ? boneUnits / stretch : 0;
    if (!(units > 0) || !std::isfinite(units)) return *this;
    // The power of two at or below the tolerance asked for.
    const int level = std::clamp(static_cast<int>(std::floor(std::log2(units))), finestCut, coarsestCut);
    auto& cut = cuts[level];
    if (!cut) {
        cut = std::make_unique<SkeletonAttachment>();
        cut->name = name;
        cut->type = type;
        cut->color = color;
        std::copy(std::begin(curve), std::end(curve), cut->curve);
        cut->placement = placement;
        const float tolerance = std::ldexp(1.0f, level);
        cut->SetMesh(type == Type::Ellipse ? ShapeMesh::Ellipse(curve[0], curve[1], tolerance)
                                           : ShapeMesh::RoundedRect(curve[0], curve[1], curve[2], tolerance));
    }
    return *cut;
}
