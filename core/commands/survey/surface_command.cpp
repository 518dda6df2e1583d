/*
 * Builds a triangulated surface from COGO points and the lines the user selects, then puts it at
 * the front of the document's surface list. The command gathers a name, a maximum edge and a
 * selection. The build prepares a separate record from these, triangulates it, and replaces
 * surfaces of the same name once triangles exist. The edge limit and the point group come from
 * process-wide state, while the name belongs to the running command. The text functions here also
 * word the reports of other surface commands.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/survey/survey_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"
#include "core/host/progress_meter.h"

namespace kz {

namespace {

// The vertex list a selected object adds to a surface's sources; empty for other objects.
std::vector<Vec3> sourceLineOf(const Entity& x) {
    std::vector<Vec3> line;
    if (x.type == EntPoint && !x.vertices.empty()) {
        line.push_back(x.vertices.front());
    } else if (x.type == EntLine || x.type == EntPolyline) {
        line = x.vertices;
        // A closed polyline does not repeat its first vertex, so the closing side is added here:
        // A, B, C becomes A, B, C, A.
        if (x.type == EntPolyline && x.closed && !line.empty()) line.push_back(line.front());
    }
    return line;
}

// The record a build starts from. A surface of the same name gives its breaklines, boundaries,
// build options and filters (a rebuild must not lose them), its style and its id; a new name
// starts from the record's defaults and the new-surface settings.
Surface startRecord(const Editor& e, const std::string& name, double sharedMaxEdge) {
    const Surface* old = nullptr;
    for (const Surface& s : e.doc.surfaces)
        if (s.name == name) old = &s; // the last of them
    Surface s;
    if (old) {
        s.definition() = old->definition();
        s.options() = old->options();
    } else {
        s.maxEdge = e.newMaxEdge;
        s.minAngle = e.newMinAngle;
        s.dupTolerance = e.newDupTol;
        s.constrainedBreaklines = e.newConstrained;
        s.excludeDescriptions = e.newExclude;
        if (e.doc.findSurfaceStyle(e.newSurfStyle)) s.styleName = e.newSurfStyle;
    }
    s.name = name;
    if (sharedMaxEdge > 0) s.maxEdge = sharedMaxEdge;
    s.fromPoints = true;
    // Lines come from the current selection alone; keeping the old ones would add them again at
    // each rebuild.
    s.sourceLines.clear();
    return s;
}

int32_t buildSurface(Editor& e, const std::string& name) {
    Surface s = startRecord(e, name, processState().surveyCommand.surfaceMaxEdge);
    if (!processState().surveyCommand.surfaceFormGroup.empty())
        s.pointGroup = processState().surveyCommand.surfaceFormGroup;
    // The group serves a single build. It is cleared before anything can fail, so a cancelled
    // build does not pass it on to the next.
    processState().surveyCommand.surfaceFormGroup.clear();
    for (int32_t id : e.selection) // ascending
        if (const Entity* x = std::as_const(e.doc).findEntity(id)) {
            std::vector<Vec3> line = sourceLineOf(*x);
            if (!line.empty()) s.sourceLines.push_back(std::move(line));
        }
    // The style is applied before the build, while the record is still outside the document.
    e.doc.applySurfaceStyle(s);

    // Built beside the drawing: too few points leave it and the undo history as they were.
    ProgressMeter progress(e.host, kSurfaceProgressText);
    if (!e.rebuildSurface(s, [&](double done) { return progress.updateAndPoll(done); })) {
        e.print(kSurfaceCancelledText);
        return kFinish;
    }
    if (s.triangles.empty()) {
        e.warn("Pontos insuficientes (minimo 3).");
        if (!withoutHeightText(s).empty()) e.warn(withoutHeightText(s));
        return kFinish;
    }

    // From here on the document changes, so the undo step is taken after both the cancel and the
    // no-triangles exits.
    e.pushUndo();
    std::vector<Surface>& list = e.doc.surfaces;
    // The change count must be carried over before the erase below destroys the surfaces it is
    // read from.
    for (const Surface& x : list)
        if (x.name == name) continueChangeCount(s, x);
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Surface& x) { return x.name == name; }), list.end());
    // The new surface becomes the first one, which the other surface commands act on. The record
    // is moved from here, so later lines read list.front() instead.
    list.insert(list.begin(), std::move(s));
    e.doc.assignIds();
    e.print("Superficie " + surfaceSummary(list.front()));
    if (const std::string left = withoutHeightText(list.front()); !left.empty()) e.warn(left);
    e.selection.clear();
    return kFinish;
}

} // namespace

std::string heightRangeText(const Surface& s) {
    double lo = 0, hi = 0;
    if (!s.vertices.empty()) {
        // Seeding both ends with a real height keeps 0 out of the range: heights 812.5, 790 and
        // 805 give 790 to 812.5, not 0 to 812.5.
        lo = hi = s.vertices.front().z;
        for (const Vec3& v : s.vertices) {
            lo = std::min(lo, v.z);
            hi = std::max(hi, v.z);
        }
    }
    return "cotas " + formatComma(lo, 3) + " a " + formatComma(hi, 3);
}

std::string withoutHeightText(const Surface& s) {
    if (s.withoutHeight <= 0) return {};
    return "Aviso: " + std::to_string(s.withoutHeight) +
        " ponto(s) sem cota (cota 0) deixados de fora da superfície; para incluí-los, desmarque \"Ignorar pontos com "
        "cota 0\" em PROPSUP.";
}

std::string surfaceSummary(const Surface& s) {
    return s.name + ": " + std::to_string(s.vertices.size()) + " pontos, " + std::to_string(s.triangles.size() / 3) +
        " triangulos, " + heightRangeText(s);
}

std::unique_ptr<Command> cSurface() {
    struct C : W {
        std::string name = "TN";
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = [](Editor& e) {
        // Starting from an empty selection keeps objects picked before the command out of the
        // source lines.
        e.selection.clear();
        return true;
    };
    c->addTextLine("Nome da superficie", &self->name);
    // The typed value is written straight into process state, so it is still there when the
    // command runs again.
    c->addNum("Comprimento maximo de aresta (0 = sem limite)", &processState().surveyCommand.surfaceMaxEdge);
    c->addStep(
        kStepSelect,
        [] { return std::string("Selecione pontos/polilinhas 3D/linhas adicionais (Enter = so pontos COGO)"); },
        [self](Editor& e, const Input& in) -> int32_t {
            // Picks keep the step open; the build waits for one of the two Enter inputs.
            if (in.kind != kInputEnter && in.kind != kInputSelectEnter) return kStay;
            return buildSurface(e, self->name);
        });
    return c;
}

} // namespace kz
