#pragma once
#include <vector>

#include "engine/skeleton/SkeletonTransform.h"

// Triangles of a filled shape around its own origin, built once when the
// skeleton data loads. Curves are cut into enough segments that the outline
// stays within a fifth of a unit of the true curve.
struct ShapeMesh {
    using Point = SkeletonTransform::Point;

    std::vector<Point> points;
    std::vector<int> indices;  // three per triangle, into points

    static ShapeMesh Ellipse(float radiusX, float radiusY);
    static ShapeMesh RoundedRect(float width, float height, float radius);
    // A simple (not self-crossing) outline in either winding, convex or not;
    // empty when the outline cannot be cut into triangles.
    static ShapeMesh Polygon(const std::vector<Point>& outline);
    // A width x height rectangle as two triangles, corners from top left
    // clockwise (as seen with Y up).
    static ShapeMesh Quad(float width, float height);

    bool Empty() const { return indices.empty(); }
};
