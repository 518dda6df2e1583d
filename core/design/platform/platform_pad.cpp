/*
 * Gives a contour platform its axis, either computed from the contour's shape or laid through two
 * picked sides, and hands the resulting VolAxisParams to setCurrentPlatform. The two picks are
 * separate steps: contourStartStep leaves the first midpoint in platformModule().contourStart, and
 * axisThroughContourEnds reads it, so the second relies on the first. The functions that draw the
 * axis line take no undo step themselves; their callers here push one before the first change.
 */
#include "core/design/platform/platform_pad.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/design/platform/platform_dialog.h"
#include "core/design/platform/platform_geometry.h"
#include "core/design/platform/platform_state.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"

namespace kz {

namespace {

constexpr const char* kPadGroup = "Plato com taludes";

// The group name is matched by its beginning, so a pad group with more text after kPadGroup counts
// too.
bool inPadGroup(const Document& doc, const Entity& e) {
    if (e.group == 0) return false;
    const auto g = doc.groups.find(e.group);
    return g != doc.groups.end() && g->second.rfind(kPadGroup, 0) == 0;
}

// The vertex order a to b is kept, because it gives the axis its direction.
int32_t addAxisLine(Editor& editor, Vec2 a, Vec2 b) {
    Document& doc = editor.doc;
    doc.ensureLayer("VE-EIXO", 1);
    Entity line = makeEntity(EntLine, "VE-EIXO");
    line.linetype = "CENTER";
    line.vertices = {{a.x, a.y, 0}, {b.x, b.y, 0}};
    const int32_t id = doc.addEntity(std::move(line)).id;
    doc.assignIds();
    return id;
}

double round2(double v) { return std::round(v * 100) / 100; }

} // namespace

bool convertSlopePad(Editor& editor) {
    Document& doc = editor.doc;
    if (terrainSurfaceIndex(doc) < 0) {
        editor.warn("Nao ha superficie de terreno.");
        return false;
    }
    // The first selected entity belonging to a pad decides; other pads in the selection stay as
    // they are.
    int32_t group = 0;
    for (int32_t id : editor.selection)
        if (const Entity* e = doc.findEntity(id); e && inPadGroup(doc, *e)) {
            group = e->group;
            break;
        }
    if (group == 0) {
        editor.print("Selecione um plato com taludes (TALUDE).");
        return false;
    }
    int32_t contour = 0;
    // A ratio of 0 means not found yet. The first usable line of each kind sets its ratio, whereas
    // the last closed C-PLATO polyline of the group becomes the contour.
    double level = 0, cutRatio = 0, fillRatio = 0;
    for (const Entity& e : doc.entities) {
        if (e.group != group) continue;
        if (e.layer == "C-PLATO" && isClosedPolyline(&e)) {
            contour = e.id;
            level = e.vertices.front().z;
        } else if (e.layer == "C-TALUDE" && e.type == EntLine && e.vertices.size() == 2) {
            const Vec3 a = e.vertices[0], b = e.vertices[1];
            // Horizontal run over height: a line from z 100 to z 98 over a run of 3 gives 3 / 2 =
            // 1.5 and, as it falls, goes to fillRatio.
            const double h = std::hypot(b.x - a.x, b.y - a.y), v = std::fabs(b.z - a.z);
            if (!(v > 0.001 && h > 0.001)) continue;
            double& ratio = b.z > a.z ? cutRatio : fillRatio; // a cut slope rises to the terrain
            if (ratio == 0) ratio = h / v;
        }
    }
    if (contour == 0) {
        editor.warn("O contorno do plato nao foi encontrado.");
        return false;
    }
    // A pad wholly in cut or wholly in fill has lines of one kind only, so the other ratio needs a
    // default.
    if (cutRatio == 0) cutRatio = 1.0;
    if (fillRatio == 0) fillRatio = 1.5;

    // Every refusal returns above this line, so a failed call leaves no undo step behind.
    editor.pushUndo();
    // The ids are collected first, so that nothing is erased while the loop walks the entities.
    std::vector<int32_t> gone;
    for (const Entity& e : doc.entities)
        if (e.group == group && e.id != contour) gone.push_back(e.id);
    doc.eraseObjects(gone);
    // Found again by id after the erase. Flattening the vertices loses no height, as level was
    // read before.
    Entity* outline = doc.findEntity(contour);
    outline->group = 0;
    for (Vec3& v : outline->vertices) v.z = 0;
    doc.groups.erase(group);
    std::erase_if(doc.surfaces, [](const Surface& s) { return s.name == "PLATO" || s.name == "TN+PLATO"; });
    std::erase_if(doc.volumeRows, [](const VolumeRow& r) { return r.comparison == "PLATO"; });
    const int32_t axis = addMainDirectionAxis(editor, *doc.findEntity(contour));

    VolAxisParams p;
    p.axis = axis;
    // Left and right both name the one contour, and slope 0 keeps the platform at the single
    // elevation z0.
    p.contour = true;
    p.left = p.right = contour;
    p.talude = true;
    p.slope = 0;
    p.z0 = std::round(level * 1000) / 1000;
    p.tCut = round2(cutRatio);
    p.tFill = round2(fillRatio);
    setCurrentPlatform(editor, p);
    platformModule().editingPlatform = false;
    editor.selection.clear();
    editor.markChanged();
    editor.print("Plato " + formatComma(level, 3) + " convertido em plataforma pelo contorno (taludes " +
                 formatComma(p.tCut, 2) + "H:1V / " + formatComma(p.tFill, 2) + "H:1V).");
    return true;
}

// Takes the centroid, then the main direction of the vertices about it, then the reach of their
// projections on that direction. The direction weighs vertices, not lengths, so a densely drawn
// side pulls it.
int32_t addMainDirectionAxis(Editor& editor, const Entity& contour) {
    std::vector<Vec2> pts;
    for (const Vec3& v : contour.vertices) pts.push_back(v.xy());
    const size_t n = pts.size();
    Vec2 c;
    double s = 0, cx = 0, cy = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % n];
        const double k = a.x * b.y - b.x * a.y;
        s += k;
        cx += (a.x + b.x) * k;
        cy += (a.y + b.y) * k;
    }
    // Without an enclosed area the centroid formula would divide by zero, so the mean of the
    // vertices stands in.
    if (std::fabs(s) < 1e-12) {
        for (Vec2 p : pts) c = {c.x + p.x / double(n), c.y + p.y / double(n)};
    } else {
        // s is twice the signed area, hence 3 * s; the sign cancels, so either winding works. The
        // square (0,0)-(2,2) gives s = 8, cx = 24 and c.x = 24 / 24 = 1.
        c = {cx / (3 * s), cy / (3 * s)};
    }
    // A 10 by 4 rectangle along x gives sxx = 100, syy = 16, sxy = 0 and theta 0; turned upright,
    // atan2(0, -84) is pi and theta pi/2.
    double sxx = 0, syy = 0, sxy = 0;
    for (Vec2 p : pts) {
        sxx += (p.x - c.x) * (p.x - c.x);
        syy += (p.y - c.y) * (p.y - c.y);
        sxy += (p.x - c.x) * (p.y - c.y);
    }
    // The principal axis: theta in [-pi/2, pi/2], so the line never points west.
    const double theta = 0.5 * std::atan2(2 * sxy, sxx - syy);
    const Vec2 d{std::cos(theta), std::sin(theta)};
    double tmin = 0, tmax = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = (pts[i].x - c.x) * d.x + (pts[i].y - c.y) * d.y;
        tmin = i == 0 ? t : std::min(tmin, t);
        tmax = i == 0 ? t : std::max(tmax, t);
    }
    return addAxisLine(editor, {c.x + tmin * d.x, c.y + tmin * d.y}, {c.x + tmax * d.x, c.y + tmax * d.y});
}

int32_t contourStartStep(Editor& editor, const Input& answer, int32_t ends, int32_t far) {
    VolAxisParams p = platformModule().currentVolAxis;
    const Entity* contour = editor.doc.findEntity(p.left);
    if (!contour) return kFinish;
    if (answer.kind == kInputPoint) {
        // Only the module's state changes on this path, so it needs no undo step.
        platformModule().contourStart = nearestOutlineEdge(*contour, answer.point).mid;
        return far;
    }
    editor.pushUndo();
    p.axis = addMainDirectionAxis(editor, *editor.doc.findEntity(p.left));
    setCurrentPlatform(editor, p);
    editor.markChanged();
    editor.print("Contorno fechado: eixo automatico na maior direcao (camada VE-EIXO).");
    return ends;
}

int32_t axisThroughContourEnds(Editor& editor, const Input& answer) {
    VolAxisParams p = platformModule().currentVolAxis;
    const Entity* contour = editor.doc.findEntity(p.left);
    // Any answer but a point, or a contour that no longer exists, ends the command with nothing
    // changed.
    if (answer.kind != kInputPoint || !contour) return kFinish;
    const Vec2 e1 = platformModule().contourStart;
    const Vec2 e2 = nearestOutlineEdge(*contour, answer.point).mid;
    const double span = std::hypot(e2.x - e1.x, e2.y - e1.y);
    // Two picks nearest the same edge give the same midpoint and no direction; the step stays open
    // with the first pick kept.
    if (span < 0.01) {
        editor.print("Escolha o lado da outra extremidade.");
        return kStay;
    }
    const Vec2 f{(e2.x - e1.x) / span, (e2.y - e1.y) / span};
    // Starts from the two midpoints and only widens: a vertex 1.5 behind the first one makes tmin
    // -1.5, while vertices between them change nothing.
    double tmin = 0, tmax = span;
    for (const Vec3& v : contour->vertices) {
        const double t = (v.x - e1.x) * f.x + (v.y - e1.y) * f.y;
        tmin = std::min(tmin, t);
        tmax = std::max(tmax, t);
    }
    const Vec2 p0{e1.x + tmin * f.x, e1.y + tmin * f.y}, p1{e1.x + tmax * f.x, e1.y + tmax * f.y};

    editor.pushUndo();
    auto near = [](const Vec3& v, Vec2 q) { return std::hypot(v.x - q.x, v.y - q.y) <= 0.001; };
    int32_t axis = 0;
    // Looks for an axis already lying there within 0.001 at both ends, in either direction, so
    // that repeating the command does not stack equal lines.
    for (Entity& e : editor.doc.entities) {
        if (e.type != EntLine || e.vertices.size() != 2 || e.layer != "VE-EIXO") continue;
        const bool same = near(e.vertices[0], p0) && near(e.vertices[1], p1);
        const bool swapped = near(e.vertices[0], p1) && near(e.vertices[1], p0);
        if (!same && !swapped) continue;
        // The axis must run from the first picked side to the second, so a reused line drawn the
        // other way is turned; rev is cleared below for the same reason.
        if (swapped) std::swap(e.vertices[0], e.vertices[1]);
        axis = e.id;
        break;
    }
    if (axis == 0) axis = addAxisLine(editor, p0, p1);
    p.axis = axis;
    p.rev = false;
    setCurrentPlatform(editor, p);
    editor.markChanged();
    editor.print("Eixo pelo meio das extremidades do contorno (camada VE-EIXO); secoes perpendiculares a ele.");
    openPlatformDialog(editor);
    return kFinish;
}

} // namespace kz
