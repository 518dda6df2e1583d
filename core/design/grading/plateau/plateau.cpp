#include "core/design/grading/plateau/plateau.h"

#include <algorithm>
#include <cmath>

#include "core/design/grading/balance_verdict.h"
#include "core/design/grading/design_surfaces.h"
#include "core/design/grading/slopes/slope_layers.h"
#include "core/design/grading/slopes/slope_projection.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/group_scope.h"
#include "core/document/records/volume_row.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/balance_search.h"
#include "core/geometry/edit/polygon_split.h"
#include "core/geometry/tin/tin_volumes.h"

namespace kz {

Surface makePlateauSurface(const PlatformOutline& outline, const std::string& name) {
    Surface s = slopeDesignSurface(outline, {});
    s.name = name;
    s.layer = "C-PLATO";
    return s;
}

namespace {

// The compensated level is found to (hi - lo) / 2^18 of the range, after a first pass of 12 trials
// evenly over it.
constexpr int kBalanceHalvings = 18;
constexpr int kBalanceScan = 12;

struct PlateauProjection {
    const Surface& terrain;
    const std::vector<Vec2>& outline;
    double cutSlope, fillSlope;

    PlateauProjection(const Surface& t, const std::vector<Vec2>& o, double cut, double fill)
        : terrain(t), outline(o), cutSlope(std::max(cut, 0.05)), fillSlope(std::max(fill, 0.05)) {}
    PlatformOutline at(double z) const {
        return projectSlopeOutline(
            terrain, outline, [z](Vec2) { return z; }, cutSlope, fillSlope, 0, false);
    }
    // Raw cut minus fill between the terrain and the plateau at z, as the plateau will be built
    // there (its slopes where their rays start on the terrain); false when it covers no terrain
    // to measure.
    bool net(double z, double& gap) const {
        const PlatformOutline r = at(z);
        if (r.crest.size() < 3) return false;
        const Surface tmp = makePlateauSurface(r, "tmp");
        double cut = 0, fill = 0, area = 0;
        volumeBetween(terrain, &tmp, 0, cut, fill, area);
        gap = cut - fill;
        return area > 0;
    }
};

} // namespace

bool plateauNetAt(const Surface& terrain, const std::vector<Vec2>& outline, double level, double cutSlope,
                  double fillSlope, double& net) {
    return PlateauProjection(terrain, outline, cutSlope, fillSlope).net(level, net);
}

bool designPlateau(Editor& editor, const std::vector<Vec2>& outline, const std::string& levelText, double cutSlope,
                   double fillSlope) {
    const SourceReading reading(editor.doc);
    return designPlateau(editor, outline, levelText, cutSlope, fillSlope, reading);
}

bool designPlateau(Editor& editor, const std::vector<Vec2>& outline, const std::string& levelText, double cutSlope,
                   double fillSlope, const SourceReading& reading) {
    Document& doc = editor.doc;
    const int terrainIndex = terrainSurfaceIndex(doc);
    if (terrainIndex < 0) {
        editor.warn("; Precisa de uma superficie de terreno (SUPERFICIE).");
        return false;
    }
    if (ringCrossesItself(outline)) {
        editor.warn(kPlateauCrossingOutline);
        return false;
    }
    Surface& terrain = doc.surfaces[size_t(terrainIndex)];
    if (terrain.gridColumns == 0 && !terrain.triangles.empty()) terrain.buildBorder();
    const PlateauProjection project(terrain, outline, cutSlope, fillSlope);

    double level = 0;
    bool compensated = false;
    bool stopped = false;  // the compensated search ended at a failed trial
    double resolution = 0; // the width of the search's last bracket, m
    if (!parseNum(levelText, level) || !std::isfinite(level)) {
        compensated = true;
        double lo = 0, hi = 0;
        if (!terrainRangeUnder(terrain, outline, lo, hi)) {
            editor.warn("O plato precisa estar sobre a superficie.");
            return false;
        }
        // Cut minus fill need not fall steadily as the level rises: corner slopes that stop
        // reaching the terrain drop out and make it jump, so the whole range is searched, and
        // where no balance lies in it, beyond it as far as the whole terrain's levels (slopes
        // reaching out beside near ones count terrain that no level under the outline reaches).
        resolution = (hi - lo) / double(1 << kBalanceHalvings);
        BalanceSearch search;
        search.lo = lo;
        search.hi = hi;
        if (double allLo = lo, allHi = hi; terrainElevationRange(terrain, allLo, allHi)) {
            search.outerLo = allLo - 1;
            search.outerHi = allHi + 1;
        }
        search.scan = kBalanceScan;
        search.resolution = resolution;
        // What one bracket moves over the outline where it lies on the terrain: no more than the
        // verdict below allows over the whole surface measured.
        search.good = std::max(outlineAreaOverTerrain(terrain, outline) * resolution, kBalanceFloor);
        const BalanceFound found = searchBalance(search, [&](double z, double& gap) { return project.net(z, gap); });
        level = found.level;
        stopped = !found.measured;
    }

    // An outline around the whole terrain has no slope on it, but a plateau all the same.
    PlatformOutline r = project.at(level);
    if (stopped || (!r.ok && !(outlineAreaOverTerrain(terrain, outline) > 0))) {
        // No level of the search could be measured: say so, at the level it ended on.
        if (stopped)
            editor.warn("; Cota compensada nao encontrada: os taludes nao foram projetados na cota de teste " +
                         formatComma(level, 3) + ".");
        editor.warn("Nao foi possivel projetar os taludes (verifique se o plato esta sobre a superficie).");
        return false;
    }

    editor.pushUndo();
    const int32_t firstId = doc.nextId;
    const std::string levelName = formatFixed(level, 2);
    GroupScope scope(doc, doc.addGroup("Plato com taludes " + levelName, true));
    ensureSlopeLayers(doc);

    Entity crest = makeEntity(EntPolyline, "C-PLATO");
    crest.closed = true;
    for (Vec2 v : outline) crest.vertices.push_back({v.x, v.y, level});
    doc.addEntity(std::move(crest));
    Entity toe = makeEntity(EntPolyline, "C-OFFSET");
    toe.closed = true;
    toe.vertices = r.toe;
    doc.addEntity(std::move(toe));
    for (size_t i = 0; i < r.toe.size(); ++i) {
        const Vec3 c = r.crest[i], t = r.toe[i];
        if (std::hypot(t.x - c.x, t.y - c.y) < 1e-6) continue;
        const double f = i % 2 == 0 ? 1.0 : 0.5; // alternate long and short hachures
        Entity line = makeEntity(EntLine, "C-TALUDE");
        line.color = r.cutFlags[i] ? 5 : 1;
        line.vertices = {{c.x, c.y, level}, {c.x + (t.x - c.x) * f, c.y + (t.y - c.y) * f, level + (t.z - level) * f}};
        doc.addEntity(std::move(line));
    }

    // Both surfaces are made, and the outline measured against the terrain, while the terrain
    // still stands where it was found.
    const std::string offTerrain = [&] {
        const ReadingPaused said(doc); // a message's, not the drawing's
        return outlineOffTerrainText(terrain, outline);
    }();
    Surface plateau = makePlateauSurface(r, "PLATO");
    plateau.styleName = doc.surfaceStyles.empty() ? "Padrao" : doc.surfaceStyles.front().name;
    doc.applySurfaceStyle(plateau);
    plateau.buildContours();
    std::vector<Vec2> toeRing;
    for (const Vec3& t : r.toe) toeRing.push_back(t.xy());
    Surface modified;
    {
        // A surface of its own, beside the plateau's drawing: what it reads of the terrain (all of
        // it outside the toes) is no source of the drawing.
        const ReadingPaused own(doc);
        modified.name = "TN+PLATO";
        modified.layer = terrain.layer;
        modified.styleName = terrain.styleName;
        modified.vertices = pointsOutside(terrain, toeRing);
        modified.vertices.insert(modified.vertices.end(), plateau.vertices.begin(), plateau.vertices.end());
        doc.applySurfaceStyle(modified);
        modified.build({}, 0);
    }
    const std::string terrainName = terrain.name;
    replaceSurfaceByName(doc, std::move(plateau));
    replaceSurfaceByName(doc, std::move(modified));

    VolumeRow row;
    row.name = "Plato " + levelName;
    row.base = terrainName;
    row.comparison = "PLATO";
    row.level = 0;
    row.cutFactor = row.fillFactor = 1;
    Box toeBox;
    for (Vec2 p : toeRing) toeBox.add(p);
    const double dx = toeBox.xmax - toeBox.xmin, dy = toeBox.ymax - toeBox.ymin;
    row.gridSpacing = dx * dy > 1 ? std::max(std::sqrt(dx * dy) / 200, 0.25) : 0.25;
    for (size_t i = 0; i < doc.volumeRows.size(); ++i)
        if (doc.volumeRows[i].comparison == "PLATO") {
            doc.volumeRows.erase(doc.volumeRows.begin() + std::ptrdiff_t(i));
            break;
        }
    std::string volumeError;
    {
        // The volume row is a record of its own beside the drawing, which draws no volume.
        const ReadingPaused own(doc);
        editor.computeVolume(row, &volumeError);
    }
    doc.volumeRows.push_back(row);
    // Made from the terrain (its level too, when compensated) and the outline: marked out of date
    // when either changes.
    recordDrawingSince(doc, firstId, "PLATO", "platô " + levelName, "PLATOSIMPLES", reading);
    editor.markChanged();

    // Balanced when cut and fill, as measured on the surface just built, agree within what one
    // bracket of the search moves over the plateau's footprint (and within the message's last
    // decimal): a search that ran against the end of its range, or stopped at a failed trial, has
    // not balanced them.
    const BalanceVerdict verdict = balanceVerdict(row.cut, row.fill, row.area * resolution);
    const bool balanced = compensated && row.valid && verdict.balanced;
    editor.print("Plato na cota " + formatComma(level, 3) + (balanced ? " (compensado)" : "") + ": corte " +
                 formatComma(row.cut, 2) + " m3, aterro " + formatComma(row.fill, 2) + " m3, liquido " +
                 kNetVolumeSign + " " + formatComma(netVolume(row.cut, row.fill), 2) +
                 " m3. Superficies PLATO e TN+PLATO criadas; volume no painel (PLANILHA > Volumes).");
    if (compensated && row.valid && !balanced) editor.warn("; " + unbalancedText(verdict, "Corte e aterro"));
    // What the volume leaves out and where the slopes end short of the terrain, said beside it.
    if (!offTerrain.empty()) editor.warn("; " + offTerrain);
    if (const std::string census = slopeCensusText(r.census); !census.empty()) editor.warn("; " + census);
    if (!row.valid) editor.warn("; Volume \"" + row.name + "\" nao calculado: " + volumeError);
    return true;
}

} // namespace kz
