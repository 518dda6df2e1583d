/*
 * Runs the water drop, slope arrow and catchment commands. Each builder returns a step machine
 * whose start hook refuses to run without a terrain surface; its steps then compute on that
 * surface and draw into the document. Numbers asked for in a prompt are stored in the shared
 * hydrologyValues(), so a later step reads there what an earlier one left, and the next run offers
 * it again. The catchment step also passes its area, flow length and drop on to the
 * rational-method calculator.
 */
#include "core/design/hydrology/hydrology_commands.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/design/hydrology/catchment.h"
#include "core/design/hydrology/hydrology_values.h"
#include "core/design/hydrology/slope_arrows.h"
#include "core/design/hydrology/water_path.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"

namespace kz {

HydrologyValues& hydrologyValues() { return processCache<HydrologyValues>(processState().hydrologyValues); }

namespace {

constexpr int32_t kWaterPathSteps = 40000;

// The terrain surface the tools work on (never a derived "VOL-" or design surface), or null
// with the message printed when the drawing has none any more.
const Surface* terrainOrSay(Editor& editor) {
    // Looked up again on every click, because the surface can disappear while the command waits.
    // The returned pointer leads into the document's own surfaces, so use it within the step and
    // do not keep it.
    const int si = terrainSurfaceIndex(editor);
    if (si >= 0) return &editor.doc.surfaces[size_t(si)];
    editor.warn("A superficie de terreno nao existe mais; o comando termina.");
    return nullptr;
}

bool needsSurface(Editor& editor) {
    if (terrainSurfaceIndex(editor) >= 0) return true;
    editor.warn("Precisa de uma superficie.");
    return false;
}

} // namespace

int32_t waterDropAt(Editor& editor, const Input& input) {
    if (input.kind != kInputPoint) return kFinish;
    const Surface* surface = terrainOrSay(editor);
    if (!surface) return kFinish;
    std::vector<Vec3> path = traceWaterPath(*surface, input.point, kWaterPathSteps);
    // A single vertex makes no line. Nothing has been changed yet, so the command can wait for
    // another click without leaving an empty undo step.
    if (path.size() < 2) {
        editor.warn("Ponto fora da superficie ou em local plano/depressao.");
        return kStay;
    }
    // The undo point comes before the layer and the line, so that both fall under the same undo.
    editor.pushUndo();
    editor.doc.ensureLayer("D-FLUXO", 5);
    Entity line = makeEntity(EntPolyline, "D-FLUXO");
    line.vertices = std::move(path);
    // From here on the path is read from the stored entity, since both path and line have been
    // moved from.
    const Entity& drawn = editor.doc.addEntity(std::move(line));
    const Vec3 first = drawn.vertices.front(), last = drawn.vertices.back();
    const double len = drawn.length();
    editor.markChanged();
    const double drop = first.z - last.z;
    // A drop of 1.5 m over a length of 50 m gives 3%; a zero length gives 0 instead of a division
    // by zero.
    const double grade = len > 0 ? drop / len * 100 : 0;
    editor.print("Caminho da agua: " + formatComma(len, 2) + " m, desnivel " + formatComma(drop, 3) +
                 " m, declividade media " + formatComma(grade, 2) + "% (termina em " + formatComma(last.x, 2) + ", " +
                 formatComma(last.y, 2) + ", cota " + formatComma(last.z, 3) + ").");
    return kStay;
}

int32_t catchmentAt(Editor& editor, const Input& input) {
    if (input.kind != kInputPoint) return kFinish;
    const Surface* surface = terrainOrSay(editor);
    if (!surface) return kFinish;
    // The triangles are stored as three consecutive vertex indices each.
    const size_t triangles = surface->triangles.size() / 3;
    if (triangles > kMaxCatchmentTriangles) {
        editor.print("Superficie com " + std::to_string(triangles) +
                     " triangulos: a bacia e tracada em superficies de ate " + std::to_string(kMaxCatchmentTriangles) +
                     " triangulos.");
        return kFinish;
    }
    HydrologyValues& values = hydrologyValues();
    // The prompt accepts a radius smaller than the one offered, so half a cell is the floor here:
    // a 2 m grid with a typed 0.3 m traces with 1 m.
    const double radius = std::max(0.5 * surface->gridCell, values.captureRadius);
    CatchmentResult result = traceCatchment(*surface, input.point, radius);
    if (result.rings.empty()) {
        editor.warn("Nenhuma area escoa para este ponto (clique sobre a superficie, num ponto baixo/talvegue).");
        return kStay;
    }
    editor.pushUndo();
    editor.doc.ensureLayer("D-BACIA", 5);
    Entity hatch = makeEntity(EntHatch, "D-BACIA");
    hatch.text = "SOLID";
    hatch.height = 1;
    hatch.radius = 70; // transparency, %
    hatch.style = 1;   // the loops are drawn as outlines too
    // Only the rings are moved out; the area, heights and flow length in result are still read
    // below.
    hatch.loops = std::move(result.rings);
    const int32_t hatchId = editor.doc.addEntity(std::move(hatch)).id;
    editor.selection = {hatchId};

    // Square metres to hectares: 12500 m2 becomes 1.25 ha.
    const double hectares = result.area / 10000;
    const double drop = std::max(result.zMax - result.zMin, 0.0);
    setRationalCatchment(hectares, result.longestFlow, drop);

    const double h = editor.doc.labelTextHeight();
    Entity label = makeEntity(EntText, "D-BACIA");
    label.vertices = {{input.point.x + h, input.point.y + h, 0}};
    label.height = h;
    label.text = "A = " + formatComma(hectares, 4) + " ha";
    editor.doc.addEntity(std::move(label));
    editor.markChanged();
    editor.print("Bacia de contribuicao (aproximada pelo TIN): area " + formatComma(result.area, 1) + " m2 (" +
                 formatComma(hectares, 4) + " ha), talvegue ~" + formatComma(result.longestFlow, 1) + " m, desnivel " +
                 formatComma(drop, 2) + " m. Use RACIONAL para a vazao.");
    return kFinish;
}

std::unique_ptr<Command> cWaterDrop() {
    auto c = std::make_unique<W>();
    c->onStart = needsSurface;
    c->addP("Clique onde cai a gota d'agua (Enter = fim)", waterDropAt);
    return c;
}

std::unique_ptr<Command> cSlopeArrows() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& ed) {
        if (!needsSurface(ed)) return false;
        double& spacing = hydrologyValues().arrowSpacing;
        // The fitted spacing replaces the remembered one before the prompt appears, so the prompt
        // offers a value suited to this surface. The index is valid because needsSurface has just
        // passed.
        spacing = fittedArrowSpacing(ed.doc.surfaces[size_t(terrainSurfaceIndex(ed))], spacing);
        return true;
    };
    c->addNum("Espacamento das setas (m)", &hydrologyValues().arrowSpacing, false, drawSlopeArrows);
    return c;
}

std::unique_ptr<Command> cCatchment() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& ed) {
        if (!needsSurface(ed)) return false;
        double& radius = hydrologyValues().captureRadius;
        // The remembered radius is only raised, to one full cell. After a surface with 5 m cells,
        // it stays at 5 m on a finer one until a smaller value is typed.
        radius = std::max(radius, ed.doc.surfaces[size_t(terrainSurfaceIndex(ed))].gridCell);
        return true;
    };
    c->addNum("Raio de captura em torno do ponto de saida (m)", &hydrologyValues().captureRadius);
    // This step must follow the radius prompt, because catchmentAt takes the radius from the
    // shared values and not from its input.
    c->addP("Clique no ponto de saida (exutorio: bueiro, boca de lobo, talvegue)", catchmentAt);
    return c;
}

} // namespace kz
