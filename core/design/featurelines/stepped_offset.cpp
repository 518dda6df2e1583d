/*
 * Draws a feature line parallel to an existing one. offsetFeatureLine takes the plan shape from
 * offsetEntity, then gives each new vertex the source elevation found by elevationAtNearestPoint
 * plus a constant drop. dropFromAnswer works apart from the drawing and turns a typed answer into
 * that drop.
 */
#include "core/design/featurelines/stepped_offset.h"

#include <limits>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/edit/offset_entity.h"

namespace kz {

double elevationAtNearestPoint(const Entity& e, Vec2 p) {
    const size_t n = e.vertices.size();
    if (n == 0) return 0;
    double result = e.vertices[0].z;
    double best = std::numeric_limits<double>::infinity();
    const size_t segments = e.closed ? n : n - 1;
    // The modulo leads the last segment of a closed line back to vertex 0. A single vertex skips
    // the loop and keeps its own z.
    for (size_t i = 1; i <= segments && n >= 2; ++i) {
        const Vec3 a = e.vertices[i - 1], b = e.vertices[i % n];
        const Vec2 ab = b.xy() - a.xy();
        const double len2 = ab.x * ab.x + ab.y * ab.y;
        double t = 0;
        // A segment with almost no plan length keeps t at 0, so nothing is divided by zero and its
        // start gives the elevation.
        if (len2 > 1e-9) {
            const Vec2 ap = p - a.xy();
            t = (ap.x * ab.x + ap.y * ab.y) / len2;
            if (t < 0) t = 0;
            if (t > 1) t = 1;
        }
        const Vec2 q = a.xy() + ab * t;
        const double r = distance(q, p);
        if (r < best) {
            best = r;
            result = a.z + t * (b.z - a.z);
        }
    }
    return result;
}

bool dropFromAnswer(const std::string& answer, double dist, double current, double& drop) {
    if (answer.empty()) {
        drop = current;
        return true;
    }
    double v = 0;
    // A grade is taken over the offset distance: "-2%" at 5 m gives -2 / 100 * 5 = -0.1 m. When
    // the number does not parse, drop stays untouched.
    if (answer.back() == '%') {
        if (!parseNum(answer.substr(0, answer.size() - 1), v)) return false;
        drop = v / 100.0 * dist;
        return true;
    }
    if (!parseNum(answer, v)) return false;
    drop = v;
    return true;
}

int32_t offsetFeatureLine(Editor& editor, int32_t sourceId, double dist, Vec2 side, double drop) {
    const Entity* found = editor.doc.findEntity(sourceId);
    if (!found) return 0;
    const Entity source = *found; // addEntity may move the drawing's entities
    Entity out;
    if (!offsetEntity(source, dist, side, out) || out.vertices.empty()) {
        editor.warn("Nao foi possivel gerar o offset.");
        return 0;
    }
    // Pushed only after the offset succeeded, so a failed one leaves no undo step.
    editor.pushUndo();
    out.type = EntPolyline;
    out.style = 1;
    for (Vec3& v : out.vertices) v.z = elevationAtNearestPoint(source, v.xy()) + drop;
    const int32_t id = editor.doc.addEntity(out).id;
    editor.selection.insert(id);
    editor.markChanged();
    editor.print("Linha de recurso paralela a " + formatComma(dist, 3) + " m com desnivel " + formatComma(drop, 3) +
                 " m.");
    return id;
}

} // namespace kz
