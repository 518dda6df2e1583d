/*
 * Drapes lines and polylines over the terrain surface and turns them into feature lines. Each line
 * goes through two passes: the first counts the vertices that the spacing would insert, the second
 * builds the new list and reads its elevations from the surface. The entity is written only at the
 * end, so a line skipped on the way stays as it was. One checkpoint spans the whole run and is
 * kept only if some line changed.
 */
#include "core/design/featurelines/surface_elevations.h"

#include <cmath>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// How many vertices a segment of plan length f gets strictly inside it at multiples of c.
size_t insertedCount(double f, double c) {
    // Written as negated comparisons so that NaN also ends here with 0.
    if (!(c > 0) || !(f > 0)) return 0;
    // The small subtraction keeps a point from falling on the segment's end: 10 m at 5 m gives 1
    // point, at 5, while 12 m gives 2, at 5 and 10.
    const double m = std::floor(f / c - 1e-9);
    if (!(m >= 1)) return 0;
    // Compared as double before the cast, because converting a value too large for size_t is
    // undefined.
    return m >= double(kMaxInsertedPerSegment) ? kMaxInsertedPerSegment : size_t(m);
}

} // namespace

int featureLinesFromSurface(Editor& editor, const std::set<int32_t>& ids, double spacing) {
    const int si = terrainSurfaceIndex(editor);
    if (si < 0) {
        editor.warn("Precisa de uma superficie.");
        return -1;
    }
    const Surface& surface = editor.doc.surfaces[size_t(si)];
    RunCheckpoint checkpoint(editor);
    int count = 0;
    for (int32_t id : ids) {
        Entity* e = editor.doc.findEntity(id);
        if (!e || (e->type != EntLine && e->type != EntPolyline) || e->vertices.size() < 2) continue;
        const std::vector<Vec3>& old = e->vertices;
        const size_t n = old.size();
        const bool closed = e->type == EntPolyline && e->closed;
        const size_t segments = closed ? n : n - 1;
        size_t total = 0;
        // Counted before anything is allocated, so the limit also guards the reserve below.
        for (size_t i = 1; i <= segments; ++i) total += insertedCount(distance(old[i - 1].xy(), old[i % n].xy()), spacing);
        if (total > kMaxInsertedPerLine) {
            editor.warn("Linha " + std::to_string(id) + ": espacamento gera mais de " +
                         std::to_string(kMaxInsertedPerLine) + " vertices; linha nao alterada.");
            continue;
        }
        std::vector<Vec3> out;
        out.reserve(n + total);
        out.push_back(old[0]);
        for (size_t i = 1; i <= n; ++i) {
            if (i == n && !closed) break;
            const Vec3 a = old[i - 1], b = old[i % n];
            const double f = distance(a.xy(), b.xy());
            const size_t m = insertedCount(f, spacing);
            for (size_t j = 1; j <= m; ++j) {
                const double t = double(j) * spacing / f;
                out.push_back(a + (b - a) * t); // off the surface it keeps the segment's grade
            }
            // The closing segment ends at old[0], which is already first in the list, so only its
            // inserted points are added.
            if (i < n) out.push_back(b);
        }
        bool onSurface = false;
        for (Vec3& v : out) {
            double z = 0;
            if (surface.elevationAt(v.xy(), z)) {
                v.z = z;
                onSurface = true;
            }
        }
        if (!onSurface) continue;
        e->type = EntPolyline;
        e->style = 1;
        e->closed = closed;
        // old refers to this same vector, so it must not be read after this assignment.
        e->vertices = std::move(out);
        ++count;
    }
    if (count == 0) {
        checkpoint.drop();
    } else {
        editor.markChanged();
        checkpoint.keep();
    }
    editor.print(std::to_string(count) + " linha(s) com cotas da superficie " + surface.name + ".");
    return count;
}

} // namespace kz
