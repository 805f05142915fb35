#pragma once

// A 2D affine transform: (x', y') = (a·x + b·y + x, c·x + d·y + y).
// Skeleton space has Y up and counter-clockwise rotation, like the UI's
// local units; a target with Y down is reached through a transform with d < 0.
struct SkeletonTransform {
    struct Point {
        float x = 0, y = 0;
    };

    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;

    static SkeletonTransform FromLocal(float x, float y, float rotationDegrees, float scaleX, float scaleY);

    // This transform applied after `inner`.
    SkeletonTransform operator*(const SkeletonTransform& inner) const;
    Point Apply(Point p) const { return {a * p.x + b * p.y + x, c * p.x + d * p.y + y}; }
    // Where the unit normal `n` of an edge points once the edge is mapped:
    // a unit normal of the mapped edge, on the same side of it (the inverse
    // transpose, which keeps normals across edges under any scaling); zero
    // for a map that flattens everything.
    Point MapNormal(Point n) const;
    // How long a unit becomes at most, in any direction.
    float Stretch() const;
};
