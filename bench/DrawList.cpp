/*
 * Estimates how many pixels a recorded frame writes by walking its steps in order, with
 * overlapping steps each counted in full.
 */
#include "bench/DrawList.h"

#include <algorithm>
#include <cmath>

double DrawList::CoveredPixels() const {
    double covered = 0;
    SDL_Rect clip{0, 0, 1920, 1080};
    for (const Step& step : steps) {
        // Caps a step by the clip's area, not by their real overlap: a 4000x1000 fill under the
        // full clip counts 2,073,600 pixels, not 4,000,000.
        const double most = static_cast<double>(clip.w) * clip.h;
        switch (step.kind) {
            case Step::Kind::Clip: clip = step.clip.w > 0 ? step.clip : SDL_Rect{0, 0, 1920, 1080}; break;
            case Step::Kind::Fill: covered += std::min(most, static_cast<double>(step.rect.w) * step.rect.h); break;
            case Step::Kind::Geometry: {
                double area = 0;
                for (int i = step.firstIndex; i + 2 < step.firstIndex + step.indexCount; i += 3) {
                    const SDL_FPoint a = vertices[step.firstVertex + indices[i]].position,
                                     b = vertices[step.firstVertex + indices[i + 1]].position,
                                     c = vertices[step.firstVertex + indices[i + 2]].position;
                    // Half the cross product of two edges; fabs makes the winding irrelevant.
                    // Corners (0,0), (10,0), (0,10) give 50.
                    area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
                }
                covered += std::min(most, area);
                break;
            }
        }
    }
    return covered;
}
