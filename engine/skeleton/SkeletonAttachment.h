#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/Sprite.h"
#include "engine/skeleton/ShapeMesh.h"
#include "engine/skeleton/SkeletonTransform.h"

// What a slot shows: a filled shape or a sprite region, already cut into
// triangles in the space of the slot's bone (its offset, rotation and scale
// are baked in when the data loads).
struct SkeletonAttachment {
    enum class Type { Sprite, Ellipse, RoundedRect, Polygon };

    std::string name;
    Type type = Type::Ellipse;
    Color color;

    std::vector<SkeletonTransform::Point> vertices;
    std::vector<SkeletonTransform::Point> uvs;  // one per vertex for sprites, empty for shapes
    std::vector<int> indices;
    // Shapes only, one per vertex: the soft edge of ShapeMesh, its normals
    // turned and stretched with the vertices.
    std::vector<ShapeMesh::Feather> feather;
    std::vector<float> coverage;

    // Sprites only: where the picture comes from. `sprite` stays null when no
    // atlas could provide the region; such an attachment draws nothing.
    std::string atlas;
    std::string region;
    std::shared_ptr<Sprite> sprite;

    // Ellipses and rounded rectangles: the curve's own numbers (rx, ry; or
    // width, height, radius), so that it can be cut again.
    float curve[3] = {};
    // Where the shape sits on its bone.
    SkeletonTransform placement;

    SkeletonAttachment() = default;
    ~SkeletonAttachment();
    SkeletonAttachment(const SkeletonAttachment&) = delete;
    SkeletonAttachment& operator=(const SkeletonAttachment&) = delete;

    // Takes `mesh` (in the shape's own units) as the attachment's triangles,
    // placed on the bone.
    void SetMesh(const ShapeMesh& mesh);
    // The attachment with its curves cut to within `boneUnits` of the true
    // outline, so that a shape drawn small is not made of more triangles than
    // its pixels can show, nor one drawn large of too few. Cuts go by powers
    // of two of the tolerance and are made on first need, then kept (drawing
    // is on the main thread only). Any other attachment is itself.
    const SkeletonAttachment& CutFor(float boneUnits) const;

private:
    mutable std::map<int, std::unique_ptr<SkeletonAttachment>> cuts;  // by the tolerance's power of two
};
