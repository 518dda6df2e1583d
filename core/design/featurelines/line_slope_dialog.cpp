/*
 * Shows the slope settings in a three-tab dialog and, on OK, stores them and restarts TALUDELR for
 * the side click. Opening fills the fields from the shared settings, adjusted to the line at hand;
 * confirming reads them back by position, so the order in which fields are added and the indices
 * used for reading belong together. The line travels between the two halves as an id and is looked
 * up again on OK. The restart depends on the line id and the hand-off flag being stored before the
 * command is run.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/design/featurelines/line_slope.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/typed_values.h"

namespace kz {

namespace {

// The position of each text is the topMode value it stands for, since the chosen index is stored
// unchanged.
constexpr const char* kTopModes[] = {"Cotas da linha (vertices)", "Cota constante", "Terreno + altura",
                                     "Rampa (cota inicial + %)"};

bool lineHasElevations(const Entity& e) {
    // Elevations below zero count too, and a line without vertices has none. The 1e-9 limit
    // matches the command's own test, so both offer the same modes.
    return std::any_of(e.vertices.begin(), e.vertices.end(), [](const Vec3& v) { return std::fabs(v.z) > 1e-9; });
}

// Flagged closed, or more than two vertices whose ends meet in plan.
bool lineIsClosed(const Entity& e) {
    if (e.closed) return true;
    const std::vector<Vec3>& v = e.vertices;
    // The size test comes first because front and back need a non-empty list. Elevations are
    // ignored: a ring ending 2 m above its start is still closed.
    return v.size() > 2 && std::hypot(v.back().x - v.front().x, v.back().y - v.front().y) <= 1e-9;
}

// The mean terrain elevation at the line's vertices to the nearest centimetre; 0 when none lies
// on the surface.
double meanTerrainAtVertices(const Surface& s, const Entity& e) {
    // Vertices off the surface are left out of both sum and count. With 10.123, 10.128 and one
    // vertex outside, the mean is 10.1255 and the result 10.13.
    double sum = 0;
    int n = 0;
    for (const Vec3& v : e.vertices) {
        double z = 0;
        if (!s.elevationAt(v.xy(), z)) continue;
        sum += z;
        ++n;
    }
    return n == 0 ? 0 : std::round(sum / n * 100) / 100;
}

void applyLineSlopeDialog(Editor& ed, const Dialog& d, int32_t lineId) {
    LineSlopeParams& p = lineSlopeParams();
    auto text = [&](size_t i) { return i < d.fields.size() ? d.fields[i].value : std::string(); };
    auto number = [&](size_t i) {
        double v = 0;
        return parseNum(text(i), v) ? v : 0.0;
    };
    // Text that does not parse keeps the current ratio, whereas number() falls back to 0. Either
    // way the result is at least 0.05, so a parsed 0.01 becomes 0.05.
    auto ratio = [&](size_t i, double current) {
        double v = 0;
        return std::max(parseScale(text(i), v) ? v : current, 0.05);
    };
    p.surfaceIndex = d.choiceAt(0);
    p.topMode = d.choiceAt(1);
    p.topElevation = number(2);
    p.heightAboveTerrain = number(3);
    p.rampPercent = number(4);
    p.cutRatio = ratio(5, p.cutRatio);
    p.fillRatio = ratio(6, p.fillRatio);
    // Index 7 is the explanatory text on the last tab, which holds no setting, hence the jump from
    // 6 to 8.
    const double width = number(8);
    p.platformWidth = width > 0 ? width : 0;
    p.slopeAtPlatformEdge = text(9) == "1";
    p.interiorAsPlatform = text(10) == "1";
    const Entity* e = ed.doc.findEntity(lineId);
    if (p.topMode == 0 && e && !lineHasElevations(*e)) {
        ed.warn("; A linha nao tem cotas: escolha outra forma de definir a cota do topo.");
        return;
    }
    // Both values must be set before the command runs: its start reads them to find the line and
    // skip to the side click.
    p.lastDialogLine = lineId;
    p.dialogHandOff = true;
    ed.selection.insert(lineId);
    ed.runCommandWith("TALUDELR", {}, false);
}

} // namespace

void openLineSlopeDialog(Editor& ed, int32_t lineId) {
    const Entity* e = lineId != 0 ? ed.doc.findEntity(lineId) : nullptr;
    if (!e) return;
    if (ed.doc.surfaces.empty()) {
        ed.warn("Precisa de uma superficie de terreno.");
        return;
    }
    LineSlopeParams& p = lineSlopeParams();
    const bool withZ = lineHasElevations(*e);
    const bool closed = lineIsClosed(*e);
    // The clamp turns "no terrain found" into the first surface, which exists because an empty
    // list has already returned.
    const int terrain = std::max(terrainSurfaceIndex(ed), 0);
    std::vector<std::string> surfaces;
    for (const Surface& s : ed.doc.surfaces) surfaces.push_back(s.name);
    const std::vector<std::string> modes = stringList(std::begin(kTopModes), std::end(kTopModes));
    // A line with elevations proposes mode 0 whatever was used last. A flat line keeps a
    // remembered 1 to 3, and a remembered 0 becomes 1.
    const int32_t mode = withZ ? 0 : (p.topMode >= 1 && p.topMode <= 3 ? p.topMode : 1);
    // The remembered elevation is offered again only for the line it was entered for; another
    // line, or a value of zero, gets the terrain mean as its proposal.
    const double top = std::fabs(p.topElevation) > 1e-9 && lineId == p.lastDialogLine
                           ? p.topElevation
                           : meanTerrainAtVertices(ed.doc.surfaces[size_t(terrain)], *e);
    // Must stay after the choice of top above, which compares against the previous line.
    p.lastDialogLine = lineId;

    auto d = std::make_unique<Dialog>();
    d->title = "Talude a partir da linha";
    d->subtitle = withZ ? "A linha tem cotas; voce pode usa-las ou definir outra cota do topo. Depois do OK, clique "
                          "no lado do talude."
                        : "A linha nao tem cotas: defina a cota do topo. Depois do OK, clique no lado do talude.";
    d->command = "TALUDELR";
    d->width = 700;
    d->tabs = {"Topo e terreno", "Taludes", "Lado contrario"};
    d->okLabel = "Escolher o lado";
    auto add = [&](DialogField f, int32_t tab) {
        f.tab = tab;
        d->fields.push_back(std::move(f));
    };
    // Adding order gives the indices read on OK: 0 to 4 on the first tab, 5 and 6 on the second, 7
    // to 10 on the third.
    add(choiceField("Superficie do terreno", surfaces, surfaces[size_t(terrain)]), 0);
    add(choiceField("Cota do topo do talude", modes, modes[size_t(mode)]), 0);
    add(numberField("Cota (constante ou inicial da rampa)", top, 3, ""), 0);
    add(numberField("Altura sobre o terreno (m)", p.heightAboveTerrain, 3, ""), 0);
    add(numberField("Rampa ao longo da linha (%)", p.rampPercent, 3, ""), 0);
    add(numberField("Talude de corte (H para 1 V)", p.cutRatio, 2, "").within(0.05, HUGE_VAL), 1);
    add(numberField("Talude de aterro (H para 1 V)", p.fillRatio, 2, "").within(0.05, HUGE_VAL), 1);
    add(infoField("Como funciona", closed ? "Linha fechada: o lado de fora ou de dentro e escolhido pelo clique"
                                          : "O lado contrario ao clique vira plataforma na cota do topo"),
        2);
    add(numberField("Largura da plataforma do lado contrario (m; 0 = nenhuma)", closed ? 0 : p.platformWidth, 2, "")
            .within(0, HUGE_VAL),
        2);
    add(checkField("Talude tambem na borda da plataforma", p.slopeAtPlatformEdge), 2);
    add(checkField("Linha fechada: o interior vira plataforma na cota do topo", p.interiorAsPlatform), 2);
    // Only the id is captured, because the entity pointer and the locals here do not outlive this
    // call.
    d->onOk = [lineId](Editor& editor, Dialog& self) { applyLineSlopeDialog(editor, self, lineId); };
    ed.pushDialog(std::move(d));
}

} // namespace kz
