// NIVELAR over the selected areas: the area form read into the remembered LevelSettings, every area
// levelled in one undo step and reported, the summary table and the section sheets.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/design/grading/levelling/apply_level.h"
#include "core/design/grading/levelling/level_center.h"
#include "core/design/grading/levelling/level_sections.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/records/volume_row.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/edit/polygon_split.h"
#include "core/geometry/tin/surface.h"
#include "core/host/progress_meter.h"
#include "core/tables/insert_table.h"

namespace kz::grading {

namespace {

bool checkAt(const Dialog& d, int32_t i) { return size_t(i) < d.fields.size() && d.fields[size_t(i)].value == "1"; }

// A slope ratio as typed ("1.5", "3:2"); the current one when it is no positive ratio.
double slopeAt(const Dialog& d, int32_t i, double current) {
    double v = 0;
    if (size_t(i) < d.fields.size() && parseScale(d.fields[size_t(i)].value, v) && v > 0) return v;
    return current;
}

// A circle as a regular polygon of about one vertex per 0.5 m of its circumference, counter-clockwise
// from east, the first vertex not repeated.
std::vector<Vec3> circleOutline(const Entity& e) {
    const Vec3 c = e.vertices.empty() ? Vec3{} : e.vertices.front();
    const double r = e.radius;
    const double want = std::ceil(4 * kPi * std::fabs(r));
    const int32_t n = std::isfinite(want) ? int32_t(std::clamp(want, 48.0, 240.0)) : 48;
    std::vector<Vec3> out;
    out.reserve(size_t(n));
    for (int32_t k = 0; k < n; ++k) {
        const double a = 2 * kPi * k / n;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a), 0});
    }
    return out;
}

// A bow-tie outline bounds no area: its halves would level as one with an area of about 0. The
// closing vertex, when repeated, is no edge of its own.
bool crossesItself(const std::vector<Vec3>& outline) {
    std::vector<Vec2> ring;
    for (const Vec3& p : outline) ring.push_back(p.xy());
    if (ring.size() > 2 && distance(ring.back(), ring.front()) < 1e-9) ring.pop_back();
    return ringCrossesItself(ring);
}

struct Bounds {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void add(const Vec3& p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bool valid() const { return x1 >= x0 && y1 >= y0; }
};

// Builds the modified terrains the run left unbuilt, a few side by side: each is a whole terrain,
// so one after another they would take most of the run. One that cannot be built (memory) is
// removed again and reported.
void buildPendingSurfaces(Editor& ed, const std::vector<std::string>& names) {
    std::vector<Surface*> pending;
    for (const std::string& name : names)
        if (Surface* s = ed.doc.findSurfaceByName(name)) pending.push_back(s);
    if (pending.empty()) return;
    // At most four at a time: each build needs several times its surface's size while it runs.
    constexpr size_t kSideBySide = 4;
    std::vector<uint8_t> failed(pending.size(), 0);
    splitRanges(pending.size(), (pending.size() + kSideBySide - 1) / kSideBySide, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            try {
                pending[i]->build({}, 0);
            } catch (const std::exception&) {
                failed[i] = 1;
            }
        }
    });
    std::vector<std::string> lost;
    for (size_t i = 0; i < pending.size(); ++i)
        if (failed[i]) lost.push_back(pending[i]->name);
    for (const std::string& name : lost) {
        ed.warn("; " + name + ": terreno modificado nao construido (memoria insuficiente).");
        std::erase_if(ed.doc.surfaces, [&](const Surface& s) { return s.name == name; });
    }
}

} // namespace

void readLevelForm(const Dialog& d, LevelSettings& s) {
    s.method = d.choiceAt(kFormMethod);
    s.compensated = checkAt(d, kFormCompensated);
    s.baseLevel = d.numberAt(kFormBaseLevel, s.baseLevel);
    s.fallSlope = d.numberAt(kFormFallSlope, 2);
    s.fallAzimuth = d.numberAt(kFormFallAzimuth, 0);
    s.slopeX = d.numberAt(kFormSlopeX, 0);
    s.slopeY = d.numberAt(kFormSlopeY, 0);
    s.heightOverTerrain = d.numberAt(kFormHeight, 0);
    s.gridSpacing = std::max(d.numberAt(kFormGridSpacing, 5), 0.25);
    s.slopesToTerrain = checkAt(d, kFormSlopesToTerrain);
    s.cutSlope = std::max(slopeAt(d, kFormCutSlope, s.cutSlope), 0.05);
    s.fillSlope = std::max(slopeAt(d, kFormFillSlope, s.fillSlope), 0.05);
    s.swellFactor = std::max(d.numberAt(kFormSwellFactor, 1), 0.1);
    s.gridLabels = checkAt(d, kFormGridLabels);
    s.modifiedTerrain = checkAt(d, kFormModifiedTerrain);
    s.summaryTable = checkAt(d, kFormSummaryTable);
    s.sectionGraphs = checkAt(d, kFormSectionGraphs);
    s.sectionDirection = d.choiceAt(kFormSectionDirection);
    s.sectionInterval = std::max(d.numberAt(kFormSectionInterval, 0), 0.0);
    // Rounded halves away from zero, bounded before the conversion so that no typed value overflows.
    s.radialCount = int32_t(std::clamp(std::round(d.numberAt(kFormRadialCount, 4)), 1.0, 36.0));
    s.sectionExaggeration = std::max(d.numberAt(kFormSectionExaggeration, 0), 0.0);
}

void levelAreas(Editor& ed, const Dialog& dialog, const std::vector<int32_t>& areaIds) {
    LevelSettings& remembered = rememberedLevelSettings();
    readLevelForm(dialog, remembered);
    const LevelSettings settings = remembered;
    const std::string method = levelMethodName(settings.method);

    RunCheckpoint checkpoint(ed);
    const SourceReading reading(ed.doc); // the terrain and the areas, as the levelling reads them
    const int32_t firstId = ed.doc.nextId;
    const int terrain = terrainSurfaceIndex(ed.doc);
    const int32_t terrainId = terrain < 0 ? 0 : ed.doc.surfaces[size_t(terrain)].id;
    int32_t number = 1;
    for (const Surface& s : ed.doc.surfaces) number += s.name.rfind("NIV-", 0) == 0;

    Bounds box;
    double cutSum = 0, fillSum = 0;
    std::vector<std::vector<std::string>> rows;
    std::vector<LevelResult> levelled;
    std::vector<std::string> pending;
    ProgressMeter progress(ed.host, "Nivelando as areas");
    for (size_t i = 0; i < areaIds.size(); ++i) {
        progress.update(double(i) / double(areaIds.size()));
        const Entity* e = ed.doc.findEntity(areaIds[i]);
        if (!e) continue;
        const bool isCircle = e->type == EntCircle;
        std::vector<Vec3> outline = isCircle ? circleOutline(*e) : e->vertices;
        if (!isCircle && crossesItself(outline)) {
            ed.warn("; Area " + std::to_string(areaIds[i]) + ": o contorno se cruza (poligono invalido) - ignorada.");
            continue;
        }
        for (const Vec3& p : outline) box.add(p);
        LevelResult r = applyLevel(ed, settings, std::move(outline), number++, isCircle, true);
        if (!r.ok) {
            ed.warn("; Area " + std::to_string(areaIds[i]) + " fora da superficie - ignorada.");
            continue;
        }
        cutSum += r.cutVolume;
        fillSum += r.fillVolume;
        // Compensated only where the volumes just measured balance; else a note says how far apart.
        const bool compensated = r.compensated && r.balance.balanced;
        ed.print(r.surfaceName + ": " + method + ", cota base " + formatComma(r.designLevel, 3) +
                 (compensated ? " (compensada)" : "") + ", area " + formatComma(r.area, 1) + " m2, corte " +
                 formatComma(r.cutVolume, 1) + " m3, aterro " + formatComma(r.fillVolume, 1) + " m3.");
        // A volume row that could not be computed reads 0: say so rather than let 0 pass for a result.
        if (!r.volumeError.empty()) ed.warn("; " + r.surfaceName + ": " + r.volumeError + ".");
        // What the levelling left out (slopes short of the terrain, an outline off it).
        for (const std::string& note : r.notes) ed.warn("; " + r.surfaceName + ": " + note);
        rows.push_back({r.surfaceName, formatComma(r.area, 1), formatComma(r.designLevel, 3),
                        formatComma(r.cutVolume, 1), formatComma(r.fillVolume, 1),
                        formatComma(netVolume(r.cutVolume, r.fillVolume), 1)});
        if (!r.pendingSurface.empty()) pending.push_back(r.pendingSurface);
        levelled.push_back(std::move(r));
    }
    buildPendingSurfaces(ed, pending);

    if (levelled.empty()) {
        checkpoint.restore();
        ed.warn("Nenhuma area nivelada: o desenho ficou como estava.");
        return;
    }
    checkpoint.keep();
    const size_t count = rows.size();
    if (settings.summaryTable && box.valid()) {
        rows.push_back({"TOTAL", "", "", formatComma(cutSum, 1), formatComma(fillSum, 1),
                        formatComma(netVolume(cutSum, fillSum), 1)});
        const std::vector<double> widths{11, 9, 9, 9, 9, 9};
        insertTableBeside(ed, {box.x1 + std::max(5.0, 0.08 * (box.x1 - box.x0)), box.y1},
                          {box.x0, box.y0, box.x1, box.y1}, "NIVELAMENTO - " + method,
                    {"Superficie", "Area (m2)", "Cota base", "Corte (m3)", "Aterro (m3)", "Liquido"}, rows, widths,
                    ed.doc.labelTextHeight(), "NIVELAMENTO");
    }
    if (settings.sectionGraphs && box.valid())
        drawLevelSectionSheets(ed, levelled, {box.x0, box.y0}, settings.sectionExaggeration);
    // What the run drew follows the terrain and the areas it was made from: when they change, the
    // whole of it, its sheets and table included, is marked out of date, never half of it.
    if (terrainId != 0)
        recordDrawingSince(ed.doc, firstId, "NIVELAR",
                           "nivelamento de " + std::to_string(count) + " área(s), com seus cortes e quadro", "NIVELAR",
                           reading);
    ed.markChanged(Change::Drawing);
    ed.print("Nivelamento aplicado em " + std::to_string(count) +
             " area(s). Volumes no painel (PLANILHA > Volumes); MAPACORTE mostra o mapa de corte e aterro.");
}

} // namespace kz::grading
