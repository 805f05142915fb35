#pragma once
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
};
