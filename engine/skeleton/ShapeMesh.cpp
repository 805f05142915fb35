#include "engine/skeleton/ShapeMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float pi = std::numbers::pi_v<float>;

// Segments for a full circle of this radius.
int CircleSegments(float radius, float maxCurveError) {
    if (radius <= maxCurveError) return 8;
    float step = 2.0f * std::acos(1.0f - maxCurveError / radius);
    return std::clamp(static_cast<int>(std::ceil(2.0f * pi / step)), 12, 128);
}

// How far out of the curve its points go, for segments spanning `angle`
// of an arc: the chords then cut off as much of the curve as they add
// beyond it, so the outline encloses the curve's own area rather than
// always lying inside it.
float RimScale(float angle) { return angle > 0 ? std::sqrt(angle / std::sin(angle)) : 1.0f; }

float Cross(ShapeMesh::Point o, ShapeMesh::Point p, ShapeMesh::Point q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
}

// Adds the feathered edge along `ring` (indices of the outline in order),
// leaving every other point solid and still.
void AddFeather(ShapeMesh& mesh, const std::vector<int>& ring) {
    const std::size_t n = ring.size();
    mesh.feather.assign(mesh.points.size(), {});
    mesh.coverage.assign(mesh.points.size(), 1.0f);
    if (n < 3) return;
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) area += Cross({0, 0}, mesh.points[ring[i]], mesh.points[ring[(i + 1) % n]]);
    const float outwards = area > 0 ? 1.0f : -1.0f;
    auto normal = [&](int from, int to) {
        ShapeMesh::Point p = mesh.points[from], q = mesh.points[to];
        float dx = q.x - p.x, dy = q.y - p.y, length = std::hypot(dx, dy);
        if (length <= 0) return ShapeMesh::Point{};
        return ShapeMesh::Point{outwards * dy / length, -outwards * dx / length};
    };
    const int firstOuter = static_cast<int>(mesh.points.size());
    for (std::size_t i = 0; i < n; ++i) {
        ShapeMesh::Point before = normal(ring[(i + n - 1) % n], ring[i]), after = normal(ring[i], ring[(i + 1) % n]);
        mesh.feather[ring[i]] = {before, after, -1};
        mesh.points.push_back(mesh.points[ring[i]]);
        mesh.feather.push_back({before, after, 1});
        mesh.coverage.push_back(0.0f);
    }
    for (std::size_t i = 0; i < n; ++i) {
        int inner = ring[i], innerNext = ring[(i + 1) % n];
        int outer = firstOuter + static_cast<int>(i), outerNext = firstOuter + static_cast<int>((i + 1) % n);
        mesh.indices.insert(mesh.indices.end(), {inner, outer, outerNext, inner, outerNext, innerNext});
    }
}

// A convex outline (counter-clockwise) cut across from its top down: each
// triangle joins the next point down on one side with the two lowest so far,
// so it spans only a few rows of pixels. A fan from the centre would cross
// the same rows with many long slivers, and a rasteriser sets up every row
// of every triangle.
ShapeMesh Strip(std::vector<ShapeMesh::Point> rim) {
    ShapeMesh mesh;
    mesh.points = std::move(rim);
    const int count = static_cast<int>(mesh.points.size());
    const auto& points = mesh.points;
    int top = 0;
    for (int i = 1; i < count; ++i)
        if (points[i].y > points[top].y) top = i;
    auto at = [&](int k) { return (top + k) % count; };
    // Down the side that goes on counter-clockwise from the top (`low`) and
    // the side that comes back to it (`high`), whichever reaches less far down.
    for (int low = 0, high = count - 1; high - low >= 2;) {
        if (points[at(low + 1)].y >= points[at(high - 1)].y) {
            mesh.indices.insert(mesh.indices.end(), {at(low), at(low + 1), at(high)});
            ++low;
        } else {
            mesh.indices.insert(mesh.indices.end(), {at(low), at(high - 1), at(high)});
            --high;
        }
    }
    std::vector<int> ring(count);
    for (int i = 0; i < count; ++i) ring[i] = i;
    AddFeather(mesh, ring);
    return mesh;
}

// Whether segments pq and rs cross or touch.
bool SegmentsMeet(ShapeMesh::Point p, ShapeMesh::Point q, ShapeMesh::Point r, ShapeMesh::Point s) {
    float d1 = Cross(p, q, r), d2 = Cross(p, q, s), d3 = Cross(r, s, p), d4 = Cross(r, s, q);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    auto onSegment = [](ShapeMesh::Point a, ShapeMesh::Point b, ShapeMesh::Point c) {
        return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
               c.y <= std::max(a.y, b.y);
    };
    return (d1 == 0 && onSegment(p, q, r)) || (d2 == 0 && onSegment(p, q, s)) || (d3 == 0 && onSegment(r, s, p)) ||
           (d4 == 0 && onSegment(r, s, q));
}

bool CrossesItself(const std::vector<ShapeMesh::Point>& ring) {
    std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsMeet(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n])) return true;
        }
    return false;
}

bool InsideTriangle(ShapeMesh::Point p, ShapeMesh::Point a, ShapeMesh::Point b, ShapeMesh::Point c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

ShapeMesh::Point ShapeMesh::Feather::Mitre(Point before, Point after) {
    // Drawn every frame for every point of an outline: a plain root, not
    // std::hypot, whose guard against overflow costs more than the rest.
    const float x = before.x + after.x, y = before.y + after.y, length = std::sqrt(x * x + y * y);
    if (length <= 1e-6f) return after;  // the outline turns straight back
    const Point mitre{x / length, y / length};
    // Longer at a corner so the band keeps its width, but never more than
    // twice (a spike's tip would reach out far).
    const float along = std::max(0.5f, mitre.x * after.x + mitre.y * after.y);
    return {mitre.x / along, mitre.y / along};
}

ShapeMesh ShapeMesh::Ellipse(float radiusX, float radiusY, float maxError) {
    if (radiusX <= 0 || radiusY <= 0) return {};
    int segments = CircleSegments(std::max(radiusX, radiusY), maxError);
    const float out = RimScale(2.0f * pi / static_cast<float>(segments));
    std::vector<Point> rim;
    for (int i = 0; i < segments; ++i) {
        float angle = 2.0f * pi * static_cast<float>(i) / static_cast<float>(segments);
        rim.push_back({out * radiusX * std::cos(angle), out * radiusY * std::sin(angle)});
    }
    return Strip(std::move(rim));
}

ShapeMesh ShapeMesh::RoundedRect(float width, float height, float radius, float maxError) {
    if (width <= 0 || height <= 0) return {};
    radius = std::clamp(radius, 0.0f, std::min(width, height) / 2);
    float halfW = width / 2 - radius, halfH = height / 2 - radius;
    int cornerSegments = radius > 0 ? std::max(2, CircleSegments(radius, maxError) / 4) : 0;
    const Point centres[4] = {{halfW, halfH}, {-halfW, halfH}, {-halfW, -halfH}, {halfW, -halfH}};
    // The ends of each corner stay on the straight sides.
    const float out = cornerSegments ? RimScale(pi / 2 / static_cast<float>(cornerSegments)) : 1.0f;
    std::vector<Point> rim;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= cornerSegments; ++i) {
            float angle = pi / 2 *
                          (static_cast<float>(corner) +
                           (cornerSegments ? static_cast<float>(i) / static_cast<float>(cornerSegments) : 0));
            const float reach = radius * (i == 0 || i == cornerSegments ? 1.0f : out);
            Point p{centres[corner].x + reach * std::cos(angle), centres[corner].y + reach * std::sin(angle)};
            // A side of length 0 (radius of half the height) would repeat a point.
            if (rim.empty() || std::fabs(p.x - rim.back().x) + std::fabs(p.y - rim.back().y) > 1e-4f) rim.push_back(p);
        }
    }
    if (std::fabs(rim.front().x - rim.back().x) + std::fabs(rim.front().y - rim.back().y) <= 1e-4f) rim.pop_back();
    return Strip(std::move(rim));
}

ShapeMesh ShapeMesh::Polygon(const std::vector<Point>& outline) {
    ShapeMesh mesh;
    for (const Point& p : outline)
        if (mesh.points.empty() || p.x != mesh.points.back().x || p.y != mesh.points.back().y) mesh.points.push_back(p);
    while (mesh.points.size() > 1 && mesh.points.front().x == mesh.points.back().x &&
           mesh.points.front().y == mesh.points.back().y)
        mesh.points.pop_back();
    if (mesh.points.size() < 3 || CrossesItself(mesh.points)) return {};

    float area = 0;
    for (std::size_t i = 0, n = mesh.points.size(); i < n; ++i)
        area += Cross({0, 0}, mesh.points[i], mesh.points[(i + 1) % n]);
    if (std::fabs(area) < 1e-6f) return {};

    // Ear clipping on a counter-clockwise ring of indices.
    std::vector<int> ring(mesh.points.size());
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    if (area < 0) std::reverse(ring.begin(), ring.end());
    const std::vector<int> edge = ring;

    const auto& pts = mesh.points;
    std::size_t failures = 0;
    for (std::size_t i = 0; ring.size() > 3;) {
        std::size_t n = ring.size();
        int prev = ring[(i + n - 1) % n], cur = ring[i % n], next = ring[(i + 1) % n];
        float turn = Cross(pts[prev], pts[cur], pts[next]);
        bool ear = turn > 0;
        for (std::size_t k = 0; ear && k < n; ++k) {
            int other = ring[k];
            if (other != prev && other != cur && other != next &&
                InsideTriangle(pts[other], pts[prev], pts[cur], pts[next]))
                ear = false;
        }
        if (ear || std::fabs(turn) < 1e-9f) {
            // A straight run adds nothing; an ear becomes a triangle.
            if (ear) mesh.indices.insert(mesh.indices.end(), {prev, cur, next});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
            failures = 0;
            continue;
        }
        if (++failures > n) return {};  // no ear left; only numeric trouble gets here
        i = (i + 1) % n;
    }
    if (Cross(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 0)
        mesh.indices.insert(mesh.indices.end(), {ring[0], ring[1], ring[2]});
    if (mesh.indices.empty()) return {};
    AddFeather(mesh, edge);
    return mesh;
}

ShapeMesh ShapeMesh::Quad(float width, float height) {
    float w = width / 2, h = height / 2;
    return {{{-w, h}, {w, h}, {w, -h}, {-w, -h}}, {0, 1, 2, 0, 2, 3}, {}, {}};
}
