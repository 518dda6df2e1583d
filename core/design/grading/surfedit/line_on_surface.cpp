/*
 * Returns an entity's line in 3D: as drawn when some vertex has a height and draping is not
 * forced, otherwise sampled along its segments at the surface's elevations. Samples off the
 * surface are dropped, so the result may bridge gaps or be empty.
 */
#include <cmath>

#include "core/design/grading/surfedit/surf_edit.h"
#include "core/document/model/entity.h"
#include "core/geometry/tin/surface.h"

namespace kz {

std::vector<Vec3> lineOnSurface(const Entity& entity, const Surface& surface, double step, bool forceDrape) {
    std::vector<Vec3> line = entity.vertices;
    if (entity.closed && !line.empty()) line.push_back(line.front());
    bool flat = true;
    for (const Vec3& v : line)
        if (std::fabs(v.z) > 1e-9) flat = false;
    if (!flat && !forceDrape) return line;

    std::vector<Vec3> draped;
    auto sample = [&](Vec2 p) {
        double z = 0;
        if (surface.elevationAt(p, z)) draped.push_back({p.x, p.y, z});
    };
    for (size_t k = 0; k + 1 < line.size(); ++k) {
        const Vec2 a = line[k].xy(), b = line[k + 1].xy();
        const double parts = std::ceil(distance(a, b) / step);
        // A segment longer than any drawing, or a step of nothing, still ends.
        const double n = parts >= 1 ? (parts <= kMaxDrapeSamples ? parts : kMaxDrapeSamples) : 1;
        // The segment's end is left to the next one: 10 m at step 3 samples 0, 2.5, 5 and 7.5.
        for (double i = 0; i < n; ++i) sample(a + (b - a) * (i / n));
    }
    if (!line.empty()) sample(line.back().xy());
    return draped;
}

} // namespace kz
