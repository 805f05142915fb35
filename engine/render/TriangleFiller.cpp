#include "engine/render/TriangleFiller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
// Corners in fixed point, 1/256 pixel: shared edges of neighbouring
// triangles then meet exactly, and no pixel is blended twice or skipped.
constexpr int subBits = 8;
constexpr std::int64_t one = 1 << subBits, half = one / 2;
// Far enough for anything near the screen, near enough that the edge
// products stay inside 64 bits.
constexpr float farthest = 1 << 20;

struct Corner {
    std::int64_t x, y;
    float r, g, b, a;
};

Corner ToCorner(const SDL_Vertex& vertex, const SDL_Rect& rect) {
    auto fixed = [](float v, int origin) {
        return static_cast<std::int64_t>(std::llround(std::clamp(v - origin, -farthest, farthest) * one));
    };
    return {fixed(vertex.position.x, rect.x),   fixed(vertex.position.y, rect.y),   static_cast<float>(vertex.color.r),
            static_cast<float>(vertex.color.g), static_cast<float>(vertex.color.b), static_cast<float>(vertex.color.a)};
}

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {  // d > 0
    // Three of these for every row of every triangle: a division of doubles,
    // made exact after, costs a fraction of one of 64-bit integers.
    auto quotient = static_cast<std::int64_t>(std::floor(static_cast<double>(n) / static_cast<double>(d)));
    while (quotient * d > n) --quotient;
    while ((quotient + 1) * d <= n) ++quotient;
    return quotient;
}
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return -FloorDiv(-n, d); }

// One edge of a triangle as a function of the pixel centre: zero on the
// edge, positive inside. A pixel centre exactly on an edge belongs to one of
// the two triangles sharing it: the one for which `ties` is set.
struct Edge {
    std::int64_t dx, dy, ax, ay;
    std::int64_t ties;  // 0 when a centre on the edge is inside, -1 when not

    Edge(const Corner& a, const Corner& b)
        : dx(b.x - a.x), dy(b.y - a.y), ax(a.x), ay(a.y), ties(dy > 0 || (dy == 0 && dx < 0) ? 0 : -1) {}
    // At the centre of pixel 0 of the row whose centre is `y`.
    std::int64_t RowStart(std::int64_t y) const { return dx * (y - ay) - dy * (half - ax); }
    std::int64_t Step() const { return -dy * one; }  // one pixel right
};

// A channel rounded half away from zero, as std::lround does, without its
// call: exact in double for every float above -0.5 (colours never go lower).
std::uint32_t Round(float value) { return static_cast<std::uint32_t>(static_cast<double>(value) + 0.5); }

std::uint32_t Packed(float r, float g, float b, float a) {
    return (Round(a) << 24) | (Round(r) << 16) | (Round(g) << 8) | Round(b);
}

// Lays a straight-alpha colour over a straight-alpha ARGB pixel; `packed`
// is the colour as it stands, for a pixel it covers whole or with nothing under it.
void Over(std::uint32_t& pixel, float r, float g, float b, float a, std::uint32_t packed) {
    if (a < 0.5f) return;
    const float below = static_cast<float>(pixel >> 24);
    if (a >= 254.5f || below == 0) {
        pixel = packed;
        return;
    }
    const float kept = below * (1 - a / 255);
    const float total = a + kept;
    auto mix = [&](float top, int shift) {
        const float under = static_cast<float>((pixel >> shift) & 0xFF);
        return Round((top * a + under * kept) / total) << shift;
    };
    pixel = (Round(total) << 24) | mix(r, 16) | mix(g, 8) | mix(b, 0);
}

void FillTriangle(Corner c0, Corner c1, Corner c2, std::uint32_t* pixels, int pitch, int width, int height) {
    auto signedArea = [](const Corner& a, const Corner& b, const Corner& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    std::int64_t area = signedArea(c0, c1, c2);
    if (area == 0) return;
    if (area < 0) {
        std::swap(c1, c2);
        area = -area;
    }
    const Edge edges[3] = {{c1, c2}, {c2, c0}, {c0, c1}};  // weights of c0, c1, c2
    const std::int64_t top = std::min({c0.y, c1.y, c2.y}), bottom = std::max({c0.y, c1.y, c2.y});
    const int firstRow = static_cast<int>(std::max<std::int64_t>(0, CeilDiv(top - half, one)));
    const int lastRow = static_cast<int>(std::min<std::int64_t>(height - 1, FloorDiv(bottom - half, one)));
    const bool uniform = c0.r == c1.r && c1.r == c2.r && c0.g == c1.g && c1.g == c2.g && c0.b == c1.b && c1.b == c2.b &&
                         c0.a == c1.a && c1.a == c2.a;
    const double perArea = 1.0 / static_cast<double>(area);
    const std::uint32_t solid = uniform ? Packed(c0.r, c0.g, c0.b, c0.a) : 0;
    const bool opaque = uniform && c0.a >= 254.5f;
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::int64_t y = static_cast<std::int64_t>(row) * one + half;
        std::int64_t start[3], step[3];
        std::int64_t from = 0, to = width - 1;
        for (int k = 0; k < 3; ++k) {
            start[k] = edges[k].RowStart(y);
            step[k] = edges[k].Step();
            // start + i * step + ties >= 0
            const std::int64_t value = start[k] + edges[k].ties;
            if (step[k] > 0)
                from = std::max(from, CeilDiv(-value, step[k]));
            else if (step[k] < 0)
                to = std::min(to, FloorDiv(value, -step[k]));
            else if (value < 0)
                to = -1;
        }
        std::uint32_t* line = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) + row * pitch);
        if (from > to) continue;
        if (opaque) {
            // The inside of a solid shape, most of what a figure covers.
            std::fill(line + from, line + to + 1, solid);
            continue;
        }
        for (std::int64_t i = from; i <= to; ++i) {
            if (uniform) {
                Over(line[i], c0.r, c0.g, c0.b, c0.a, solid);
                continue;
            }
            const float w0 = static_cast<float>(static_cast<double>(start[0] + i * step[0]) * perArea);
            const float w1 = static_cast<float>(static_cast<double>(start[1] + i * step[1]) * perArea);
            const float w2 = 1 - w0 - w1;
            const float r = w0 * c0.r + w1 * c1.r + w2 * c2.r, g = w0 * c0.g + w1 * c1.g + w2 * c2.g,
                        b = w0 * c0.b + w1 * c1.b + w2 * c2.b, a = w0 * c0.a + w1 * c1.a + w2 * c2.a;
            Over(line[i], r, g, b, a, a < 0.5f ? 0 : Packed(r, g, b, a));
        }
    }
}
}  // namespace

TriangleFiller::~TriangleFiller() {
    if (picture) SDL_DestroyTexture(picture);
}

bool TriangleFiller::Reserve(int wantedWidth, int wantedHeight) {
    if (picture && wantedWidth <= width && wantedHeight <= height) return true;
    if (picture) SDL_DestroyTexture(picture);
    width = std::max(width, wantedWidth);
    height = std::max(height, wantedHeight);
    picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!picture) width = height = 0;
    return picture != nullptr;
}

bool TriangleFiller::Draw(std::span<const SDL_Vertex> vertices, std::span<const int> indices, SDL_BlendMode blend,
                          const SDL_Rect& area) {
    const int corners = static_cast<int>(indices.empty() ? vertices.size() : indices.size());
    auto at = [&](int i) -> const SDL_Vertex* {
        const int index = indices.empty() ? i : indices[i];
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) return nullptr;
        const SDL_FPoint p = vertices[index].position;
        return std::isfinite(p.x) && std::isfinite(p.y) ? &vertices[index] : nullptr;
    };
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (int i = 0; i < corners; ++i)
        if (const SDL_Vertex* corner = at(i)) {
            left = std::min(left, corner->position.x), right = std::max(right, corner->position.x);
            top = std::min(top, corner->position.y), bottom = std::max(bottom, corner->position.y);
        }
    if (!(left <= right && top <= bottom)) return true;
    // The pixels whose centres the corners can reach, inside the area.
    auto pixel = [](float v) { return static_cast<int>(std::clamp(std::floor(v), -farthest, farthest)); };
    const SDL_Rect reach{pixel(left), pixel(top), pixel(right) - pixel(left) + 1, pixel(bottom) - pixel(top) + 1};
    SDL_Rect rect{};
    if (!SDL_IntersectRect(&reach, &area, &rect)) return true;
    if (!Reserve(rect.w, rect.h)) return false;
    void* locked = nullptr;
    int pitch = 0;
    const SDL_Rect used{0, 0, rect.w, rect.h};
    if (SDL_LockTexture(picture, &used, &locked, &pitch) != 0) return false;
    for (int row = 0; row < rect.h; ++row)
        std::memset(static_cast<std::uint8_t*>(locked) + row * pitch, 0, static_cast<std::size_t>(rect.w) * 4);
    for (int i = 0; i + 2 < corners; i += 3) {
        const SDL_Vertex *a = at(i), *b = at(i + 1), *c = at(i + 2);
        if (a && b && c)
            FillTriangle(ToCorner(*a, rect), ToCorner(*b, rect), ToCorner(*c, rect),
                         static_cast<std::uint32_t*>(locked), pitch, rect.w, rect.h);
    }
    SDL_UnlockTexture(picture);

    SDL_SetTextureBlendMode(picture, blend);
    return SDL_RenderCopy(renderer, picture, &used, &rect) == 0;
}
