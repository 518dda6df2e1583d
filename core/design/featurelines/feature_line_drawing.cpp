/*
 * Builds feature lines in two ways: vertex by vertex through a draft, or by converting the
 * selected lines in place. A click either becomes a vertex at once on the ramp or waits in the
 * draft with a proposed elevation, for the caller to add it when the answer comes. The document is
 * touched only when the draft is finished or the selection converted, each as one undo step.
 */
#include "core/design/featurelines/feature_line_drawing.h"

#include <cmath>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

double proposedFeatureLineElevation(const Editor& editor, const FeatureLineDraft& draft, Vec2 p) {
    const int si = terrainSurfaceIndex(editor);
    double z = 0;
    if (si >= 0 && editor.doc.surfaces[size_t(si)].elevationAt(p, z)) return z;
    return draft.vertices.empty() ? 0 : draft.vertices.back().z;
}

int32_t placeFeatureLineVertex(FeatureLineDraft& draft, Editor& editor, Vec2 p) {
    // The first vertex has nothing to ramp from, so its elevation is asked for even in ramp mode.
    if (draft.rampMode && !draft.vertices.empty()) {
        const Vec3 last = draft.vertices.back();
        // With the last vertex at 100 and a ramp of 2%, a click 25 m away gets 100.5.
        const double z = last.z + draft.rampPercent / 100.0 * distance(last.xy(), p);
        draft.vertices.push_back({p.x, p.y, z});
        editor.print("Cota " + formatComma(z, 3) + " (rampa " + formatComma(draft.rampPercent, 2) + "%).");
        return 2;
    }
    draft.pendingPoint = p;
    draft.proposedElevation = proposedFeatureLineElevation(editor, draft, p);
    return 1;
}

int32_t finishFeatureLine(FeatureLineDraft& draft, Editor& editor, bool close) {
    if (draft.vertices.size() < 2) return 0;
    // Comes before the layer is ensured, so that one undo takes back both the layer and the line.
    editor.pushUndo();
    editor.doc.ensureLayer(kFeatureLineLayer, 6);
    Entity e = makeEntity(EntPolyline, kFeatureLineLayer);
    e.color = 256;
    e.style = 1;
    e.vertices = draft.vertices;
    e.closed = close && draft.vertices.size() >= 3;
    const int32_t id = editor.doc.addEntity(std::move(e)).id;
    editor.selection.insert(id);
    editor.markChanged();
    editor.print("Linha de recurso criada com " + std::to_string(draft.vertices.size()) +
                 " vertices. LRELEV edita as cotas em planilha; LRDECLIV aplica rampa; TALUDELR gera talude.");
    // An emptied draft makes a second finish return 0 instead of adding the same line again.
    draft.vertices.clear();
    return id;
}

int convertToFeatureLines(Editor& editor) {
    RunCheckpoint checkpoint(editor);
    editor.doc.ensureLayer(kFeatureLineLayer, 6);
    const int si = terrainSurfaceIndex(editor);
    int count = 0;
    for (int32_t id : editor.selection) {
        Entity* e = editor.doc.findEntity(id);
        if (!e || (e->type != EntLine && e->type != EntPolyline) || e->vertices.size() < 2) continue;
        // A plain line has no closing segment; a closed flag left on it would give the polyline
        // one.
        if (e->type == EntLine) e->closed = false;
        e->type = EntPolyline;
        e->style = 1;
        bool flat = true;
        // One vertex off zero is enough to keep the elevations of the whole line as they are.
        for (const Vec3& v : e->vertices) flat = flat && std::fabs(v.z) <= 1e-9;
        if (flat && si >= 0) {
            const Surface& s = editor.doc.surfaces[size_t(si)];
            for (Vec3& v : e->vertices) {
                double z = 0;
                if (s.elevationAt(v.xy(), z)) v.z = z;
            }
        }
        ++count;
    }
    if (count == 0) {
        checkpoint.drop();
    } else {
        editor.markChanged();
        checkpoint.keep();
    }
    editor.print(std::to_string(count) +
                 " objeto(s) convertido(s) em linha de recurso (cotas do terreno quando estavam em zero).");
    return count;
}

} // namespace kz
