/*
 * Changes platforms that already exist: sets their fall from two picked points, moves them, or
 * makes their side slopes gentle enough for the norm profile. Each command reads the parameters
 * from the platform's record in the document's meta map, edits a copy or moves the lines it refers
 * to, and hands the result to one rebuild routine. That routine makes the parameters current, runs
 * the platform build and judges success by the undo stack. The lines a platform depends on are
 * looked up before the rebuild, because the user may have erased them since it was made.
 */
#include "core/design/platform/platform_edits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_dialog.h"
#include "core/design/platform/platform_state.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"
#include "core/norms/norm_formulas.h"

namespace kz {

namespace {

// Serials are compared rather than the stack's size, so a new step is noticed even if the number
// of steps stays the same. An empty stack reads as 0.
uint64_t topSerial(const Editor& editor) { return editor.undoStack.empty() ? 0 : editor.undoStack.back().serial; }

// With duplicate names the last one in the list wins; null when none matches. The pointer refers
// into doc.alignments, so it must not be used after a rebuild that may change that list.
const Alignment* lastAlignmentNamed(const Document& doc, const std::string& name) {
    const Alignment* found = nullptr;
    for (const Alignment& a : doc.alignments)
        if (a.name == name) found = &a;
    return found;
}

// Only platforms bounded by side lines need both entities; for other width modes this is false
// whatever left and right hold.
bool sideLinesGone(const Document& doc, const VolAxisParams& p) {
    return p.lines && (!doc.findEntity(p.left) || !doc.findEntity(p.right));
}

// In contour mode the left id holds the contour, and an entity that is no longer a closed polyline
// counts as gone.
bool contourGone(const Document& doc, const VolAxisParams& p) {
    return p.contour && !isClosedPolyline(doc.findEntity(p.left));
}

// The limit ratio the profile accepts, raised to the next multiple of 0.05.
double slopeLimit(const NormProfile& profile, bool cut) {
    // A ratio of 1.52 becomes 30.4, is raised to 31 and gives 1.55. The 1e-9 keeps a ratio already
    // on a step, such as 1.50, from being pushed to the next one by rounding noise.
    return std::ceil(20 * safeSlopeRatio(profile, cut, 99) - 1e-9) / 20;
}

} // namespace

// Rebuilds platform id in place from p, which is a copy, so the caller's values stay as they were.
// p becomes the current platform before the build runs, whatever the outcome. The build's return
// is not looked at: true means that it left a new step on top of the undo stack.
bool rebuildPlatform(Editor& editor, VolAxisParams p, int32_t id) {
    p.idx = id;
    setCurrentPlatform(editor, p);
    platformModule().editingPlatform = false;
    const uint64_t before = topSerial(editor);
    runVolAxis(editor, p.hasPt, {p.px, p.py});
    // The empty test matters because an emptied stack reads as serial 0, which would differ from
    // the earlier serial and pass for a finished build.
    return !editor.undoStack.empty() && topSerial(editor) != before;
}

// Decides from the direction between the picks whether the fall runs along or across the axis,
// then changes only that component. The percentage is the remembered one; the picks supply
// direction and, for a fall along the axis, the point whose elevation is held.
void setFallByTwoPoints(Editor& editor, int32_t platformId, Vec2 highPoint, Vec2 lowPoint) {
    Document& doc = editor.doc;
    const auto it = doc.meta.find(kPlatformRecordPrefix + std::to_string(platformId));
    if (it == doc.meta.end()) return;
    VolAxisParams p = readVolAxisParams(it->second);
    const Alignment* axis = lastAlignmentNamed(doc, p.an0);
    if (!axis || !doc.findEntity(p.axis)) {
        editor.warn("O eixo do plato foi apagado: rode PLATAFORMA de novo.");
        return;
    }
    const double S = axis->startStation, E = S + (axis->endStation() - axis->startStation);
    double s1 = 0, s2 = 0, o = 0;
    // If either pick cannot be projected on the axis, both take the station of their midpoint, or
    // 0 if that fails too; the clamps below bring it back onto the axis.
    if (!axis->stationOffsetOf(highPoint, s1, o) || !axis->stationOffsetOf(lowPoint, s2, o)) {
        double mid = 0;
        if (!axis->stationOffsetOf((highPoint + lowPoint) / 2, mid, o)) mid = 0;
        s1 = s2 = mid;
    }
    Vec2 A, B;
    const double at = std::clamp((s1 + s2) / 2, S, E);
    // The axis direction is measured between two stations at most 0.5 apart, starting at the mean
    // station of the picks, so on a curved axis it is the local direction that counts.
    axis->pointAtStation(at, 0, A);
    axis->pointAtStation(std::clamp((s1 + s2) / 2 + 0.5, S, E), 0, B);
    const double ab = std::hypot(B.x - A.x, B.y - A.y);
    const Vec2 t = ab > 1e-9 ? (B - A) / ab : Vec2{1, 0};
    const double hl = std::hypot(lowPoint.x - highPoint.x, lowPoint.y - highPoint.y);
    const Vec2 u = hl > 1e-9 ? (lowPoint - highPoint) / hl : Vec2{1, 0};
    // Dot and cross product of unit vectors, the cosine and sine of the angle from axis to fall.
    // For an axis along x and a fall towards (0.6, 0.8), across wins with 0.8 and the fall is
    // crosswise, low on the left; a tie goes to the longitudinal case.
    const double along = t.x * u.x + t.y * u.y;
    const double across = t.x * u.y - t.y * u.x; // positive: the low point lies to the left

    editor.selection.clear();
    // The sign is dropped because the picks decide which way the platform falls.
    const double percent = std::fabs(platformModule().twoPointFallPercent);
    if (std::fabs(along) >= std::fabs(across)) {
        const double d = std::clamp(s1, S, E) - S;
        // A positive slope descends with the station, and z0 belongs to the axis start, so z0 must
        // shift to hold the first point. With z0 = 100, slope 1% and d = 20, 99.8 is kept; a new
        // 2% descent gives z0 = 99.8 + 0.4 = 100.2.
        const double kept = p.z0 - p.slope / 100 * d; // the design elevation at the first point
        p.slope = along > 0 ? percent : -percent;
        p.z0 = kept + p.slope / 100 * d;
        editor.print("Caimento longitudinal " + formatComma(percent, 2) + "% (" +
                     (along > 0 ? "descendo no sentido do eixo" : "subindo no sentido do eixo") + "), cota " +
                     formatComma(kept, 3) + " mantida no 1o ponto.");
    } else {
        // Modes 3 and 4 keep their shape and only take the new percentage; the others become 2
        // when the low point lies left of the axis and 1 when it lies right.
        if (p.cross != 3 && p.cross != 4) p.cross = across > 0 ? 2 : 1;
        p.xs = percent;
        editor.print("Caimento transversal " + formatComma(percent, 2) + "% (" +
                     crossFallModeNames()[size_t(std::clamp(p.cross, 0, 4))] + ").");
    }
    // Up to here only the copy p has changed, so returning leaves the stored platform as it was.
    if (sideLinesGone(doc, p)) {
        editor.warn("As linhas laterais do plato foram apagadas: use EDITARPLATAFORMA.");
        return;
    }
    if (contourGone(doc, p)) {
        editor.warn("O contorno do plato foi apagado.");
        return;
    }
    rebuildPlatform(editor, p, platformId);
    editor.repeatOnEnter("CAIMENTOPLATAFORMA");
}

void movePlatform(Editor& editor, int32_t platformId, char direction, const std::string& answer) {
    double d = 0;
    // Text that is no number, or a distance of practically zero, ends the command silently.
    if (!parseNum(answer, d) || std::fabs(d) < 1e-9) return;
    Document& doc = editor.doc;
    const auto it = doc.meta.find(kPlatformRecordPrefix + std::to_string(platformId));
    if (it == doc.meta.end()) return;
    const VolAxisParams p = readVolAxisParams(it->second);
    const Entity* centre = doc.findEntity(p.axis);
    if (!centre || centre->vertices.size() < 2) {
        editor.warn("Eixo da plataforma nao encontrado.");
        return;
    }
    Vec2 a = centre->vertices.front().xy(), b = centre->vertices.back().xy();
    // A reversed platform runs from the drawn axis's end to its start, so forward and the sides
    // must turn with it.
    if (p.rev) std::swap(a, b);
    const Vec2 f = unitVector(b.x - a.x, b.y - a.y);
    // Forward is the default for a letter other than T, E or D. With f = (1, 0) and d = 5, E moves
    // by (0, 5) and D by (0, -5).
    Vec2 move = f * d;
    if (direction == 'T') move = f * -d;
    else if (direction == 'E') move = Vec2{-f.y, f.x} * d;
    else if (direction == 'D') move = Vec2{f.y, -f.x} * d;

    std::vector<int32_t> ids = {p.axis};
    // Id 0 means no line, and an id already listed is skipped, since a line listed twice would
    // move twice as far.
    for (int32_t id : {p.left, p.right})
        if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    // One step for the move and the rebuild together: the build's own step is gathered into it.
    RunCheckpoint step(editor, RunCheckpoint::InnerSteps::Gather);
    for (int32_t id : ids)
        if (Entity* e = doc.findEntity(id)) e->move(move);
    editor.markChanged();

    // The parameters go in unchanged; the new place comes from the lines just moved. If the build
    // fails the move must be taken back as well, or the lines would stand apart from the
    // platform's surface and tables.
    if (!rebuildPlatform(editor, p, platformId)) {
        step.restore();
        editor.print("Desfeito."); // the lines of an undo, though nothing is left to redo
        editor.warn("Nao foi possivel refazer a plataforma no lugar novo (fora da superficie?); nada foi movido.");
        return;
    }
    step.keep();
    const char* where = direction == 'F'   ? "para frente"
                        : direction == 'T' ? "para tras"
                        : direction == 'E' ? "para a esquerda"
                                           : "para a direita";
    editor.print("Plataforma NIV-EIXO-" + std::to_string(platformId) + " movida " + formatComma(std::fabs(d), 2) +
                 " m " + where +
                 " (mesmo azimute); superficie, volumes, secoes, perfis e tabelas refeitos com os mesmos parametros.");
    editor.repeatOnEnter("MOVERPLATAFORMA");
}

void correctPlatformSlopes(Editor& editor) {
    Document& doc = editor.doc;
    const NormProfile& norm = doc.norm;
    // Ratios are horizontal to vertical, so a larger number is a gentler slope and these limits
    // are minimum values for tCut and tFill.
    const double cutLimit = slopeLimit(norm, true), fillLimit = slopeLimit(norm, false);
    editor.print("Perfil " + norm.nome + ": FS minimo " + formatComma(norm.fsMin, 2) + " -> talude de corte ate " +
                 formatComma(cutLimit, 2) + "H:1V, de aterro ate " + formatComma(fillLimit, 2) +
                 "H:1V (talude infinito, ruptura a " + formatComma(norm.profRuptura, 1) + " m).");

    // The ids are gathered first because a rebuild may rewrite records in the map being walked;
    // each record is then looked up afresh and skipped if it has gone.
    std::vector<int32_t> ids;
    const std::string prefix = kPlatformRecordPrefix;
    // Keys with the same prefix are neighbours in the ordered map, so the walk stops at the first
    // other key. They sort as text, which puts platform 10 before platform 2.
    for (auto it = doc.meta.lower_bound(prefix); it != doc.meta.end() && it->first.rfind(prefix, 0) == 0; ++it)
        ids.push_back(std::atoi(it->first.c_str() + prefix.size()));
    int32_t rebuilt = 0, failed = 0, conforming = 0, withoutSlopes = 0;
    for (int32_t id : ids) {
        const auto it = doc.meta.find(prefix + std::to_string(id));
        if (it == doc.meta.end()) continue;
        VolAxisParams p = readVolAxisParams(it->second);
        if (!p.talude) {
            ++withoutSlopes;
            continue;
        }
        // Both slopes must reach their limit for a platform to be left alone; the tolerance keeps
        // rounding from causing a needless rebuild.
        if (p.tCut >= cutLimit - 1e-9 && p.tFill >= fillLimit - 1e-9) {
            ++conforming;
            continue;
        }
        if (!doc.findEntity(p.axis) || sideLinesGone(doc, p) || contourGone(doc, p)) {
            editor.warn("  Plato " + std::to_string(id) + ": eixo/contorno apagado, use EDITARPLATAFORMA.");
            continue;
        }
        // Each side is raised on its own: with both limits at 1.55, a cut of 1.00 becomes 1.55
        // while a fill of 2.00 stays.
        const double cut = std::max(cutLimit, p.tCut), fill = std::max(fillLimit, p.tFill);
        editor.print("  Plato NIV-EIXO-" + std::to_string(id) + ": corte " + formatComma(p.tCut, 2) + " -> " +
                     formatComma(cut, 2) + "H:1V, aterro " + formatComma(p.tFill, 2) + " -> " + formatComma(fill, 2) +
                     "H:1V.");
        p.tCut = cut;
        p.tFill = fill;
        // A slope is only ever made gentler; a failed build leaves the platform as it was.
        if (rebuildPlatform(editor, p, id)) ++rebuilt;
        else ++failed;
    }
    // Pads are recognised only by the start of their group's description. They are not rebuilt
    // here, so the user is told which command to run.
    const bool pad = std::any_of(doc.groups.begin(), doc.groups.end(),
                                 [](const auto& g) { return g.second.rfind("Plato com taludes", 0) == 0; });
    if (rebuilt > 0)
        editor.print(std::to_string(rebuilt) + " plataforma(s) refeita(s) com os taludes do perfil.");
    else if (conforming > 0)
        editor.print("As plataformas ja atendem a inclinacao do perfil. Se o alerta continuar: altura sem berma "
                     "(NORMAS > Taludes > altura maxima) ou solo fraco (NORMAS > Solos: coesao/atrito dos ensaios).");
    if (failed > 0)
        editor.warn("  " + std::to_string(failed) +
                     " plataforma(s) nao refeita(s): veja a mensagem acima; os taludes ficaram como estavam.");
    if (withoutSlopes > 0)
        editor.warn("  " + std::to_string(withoutSlopes) +
                     " plataforma(s) sem taludes: CORRIGIRTALUDES nao mexe nelas. Se o alerta for degrau na borda, "
                     "ligue \"Taludes nas bordas\" em EDITARPLATAFORMA (ou preveja contencao); senao, o alerta vem de "
                     "outra superficie.");
    if (pad)
        editor.print("  Plato do TALUDE: rode TALUDE de novo com o H:V acima, ou PLATOPLATAFORMA e depois "
                     "CORRIGIRTALUDES.");
    // With no platform record there is nothing to rebuild, so the limits are given for the user to
    // enter in the other commands.
    if (ids.empty())
        editor.warn("Nenhuma plataforma. Para TALUDE, TALUDELR, NIVELAR ou CORREDOR, refaca com taludes de corte >= " +
                     formatComma(cutLimit, 2) + "H:1V e aterro >= " + formatComma(fillLimit, 2) + "H:1V.");
}

} // namespace kz
