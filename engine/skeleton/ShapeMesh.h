#pragma once
#include <vector>

#include "engine/skeleton/SkeletonTransform.h"

// Triangles of a filled shape around its own origin. Curves are cut into
// enough segments that the outline stays within `maxError` units of the true
// curve (a twentieth of a unit unless told), its points a little outside it
// so that it encloses the curve's area.
//
// Filled shapes carry a feathered edge, so they draw smooth without
// multisampling: the outline is there twice, an opaque copy and a transparent
// one, joined by a band of triangles. Both copies sit on the true outline
// here; whoever draws the mesh moves them apart across it on the screen (the
// opaque copy half a pixel in, the transparent one half a pixel out), so the
// alpha falls off across exactly one pixel at any scale, stretched or not.
struct ShapeMesh {
    using Point = SkeletonTransform::Point;

    // Where a point of the outline moves: across the two edges that meet
    // there, given by their outward unit normals, by `side` half pixels (-1
    // in, +1 out; 0, with no normals, for points that stay).
    struct Feather {
        Point before, after;
        float side = 0;

        // The shift, in the units the normals are in, that moves both edges
        // by one unit: mitred at corners, at most two units at a spike.
        static Point Mitre(Point before, Point after);
    };

    std::vector<Point> points;
    std::vector<int> indices;  // three per triangle, into points
    // One per point for filled shapes, empty for quads, and the point's
    // opacity, 0..1.
    std::vector<Feather> feather;
    std::vector<float> coverage;

    static constexpr float DefaultCurveError = 0.05f;

    static ShapeMesh Ellipse(float radiusX, float radiusY, float maxError = DefaultCurveError);
    static ShapeMesh RoundedRect(float width, float height, float radius, float maxError = DefaultCurveError);
    // A simple (not self-crossing) outline in either winding, convex or not;
    // empty when the outline cannot be cut into triangles.
    static ShapeMesh Polygon(const std::vector<Point>& outline);
    // A width x height rectangle as two triangles, corners from top left
    // clockwise (as seen with Y up).
    static ShapeMesh Quad(float width, float height);

    bool Empty() const { return indices.empty(); }
};
