#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/design/grading/surfedit/surf_edit.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"

namespace kz {

namespace {

// The surface the lines go to: the selected surface of highest id, else the first one; -1 none.
int32_t targetSurface(const Editor& e) {
    int32_t index = e.doc.surfaces.empty() ? -1 : 0;
    for (int32_t id : e.selection) // ascending
        for (size_t i = 0; i < e.doc.surfaces.size(); ++i)
            if (id != 0 && e.doc.surfaces[i].id == id) index = int32_t(i);
    return index;
}

bool opensOnItself(const Entity& x) {
    return x.closed || distance(x.vertices.front().xy(), x.vertices.back().xy()) <= 1e-6;
}

// A surface holding its own vertices keeps the vertices its stored breaklines added at the last
// build; they go before the next one, which adds every breakline again, so that rebuilding
// never piles up copies of them.
void dropBreaklineVertices(Surface& s) {
    auto key = [](const Vec3& v) { return std::make_tuple(v.x, v.y, v.z); };
    std::vector<std::tuple<double, double, double>> keys;
    for (const auto& line : s.breaklines)
        for (const Vec3& v : line) keys.push_back(key(v));
    std::sort(keys.begin(), keys.end());
    std::erase_if(s.vertices, [&](const Vec3& v) { return std::binary_search(keys.begin(), keys.end(), key(v)); });
}

// Styled first: the build draws the contours with the style's settings.
void rebuild(Editor& e, Surface& s) {
    e.doc.applySurfaceStyle(s);
    if (s.fromPoints) {
        e.rebuildSurface(s);
    } else {
        dropBreaklineVertices(s);
        s.build(s.breaklines, 0);
    }
}

struct SurfEditCommand : W {
    bool hide = false; // LIMITESUPERFICIE: hide boundaries instead of outer ones
};

bool needSurface(Editor& e) {
    if (!e.doc.surfaces.empty()) return true;
    e.warn("Nao ha superficie.");
    return false;
}

std::unique_ptr<Command> cBreaklines() {
    auto c = std::make_unique<SurfEditCommand>();
    c->onStart = needSurface;
    c->addSel([](Editor& e) { return applySurfEdit(e, false, false); });
    return c;
}

std::unique_ptr<Command> cBoundary() {
    auto c = std::make_unique<SurfEditCommand>();
    SurfEditCommand* self = c.get();
    c->onStart = needSurface;
    c->addStep(
        kStepNumber, [] { return std::string("Tipo de limite [Externo/Ocultar] <Externo>"); },
        [self](Editor&, const Input& in) -> int32_t {
            const std::string answer = in.kind == kInputText ? upperAscii(in.text) : std::string();
            self->hide = !answer.empty() && answer.front() == 'O';
            return kNext;
        });
    c->addSel([self](Editor& e) { return applySurfEdit(e, true, self->hide); });
    return c;
}

constexpr CommandRow kSurfEditCommands[] = {
    {"LINHAQUEBRA", cBreaklines},
    {"LIMITESUPERFICIE", cBoundary},
};

} // namespace

int32_t applySurfEdit(Editor& e, bool boundaryMode, bool hide) {
    const int32_t index = targetSurface(e);
    if (index < 0) {
        e.warn("Nao ha superficie.");
        return kFinish;
    }
    RunCheckpoint checkpoint(e);
    Surface& s = e.doc.surfaces[size_t(index)];
    const double breakStep = std::max(s.gridCell, 1.0), ringStep = std::max(0.5 * s.gridCell, 0.5);
    int32_t added = 0;
    for (int32_t id : e.selection) {
        const Entity* x = std::as_const(e.doc).findEntity(id);
        if (!x || (x->type != EntLine && x->type != EntPolyline) || x->vertices.size() < 2) continue;
        if (boundaryMode) {
            if (!opensOnItself(*x)) {
                e.warn("Limite precisa ser polilinha fechada (ignorada uma linha aberta).");
                continue;
            }
            std::vector<Vec2> ring;
            for (const Vec3& v : x->vertices) ring.push_back(v.xy());
            s.boundaries.push_back(std::move(ring));
            s.boundaryKinds.push_back(hide ? 1 : 0);
            std::vector<Vec3> line = lineOnSurface(*x, s, ringStep, true);
            if (line.size() >= 2) s.breaklines.push_back(std::move(line));
            ++added; // counted also when the ring lies off the surface
        } else {
            std::vector<Vec3> line = lineOnSurface(*x, s, breakStep, false);
            if (line.size() < 2) continue;
            s.breaklines.push_back(std::move(line));
            ++added;
        }
    }
    if (added == 0) {
        checkpoint.drop();
        e.print(boundaryMode ? "Selecione polilinhas fechadas." : "Selecione linhas ou polilinhas.");
        return kFinish;
    }
    // Every breakline the surface stores is enforced again, not only this run's.
    rebuild(e, s);
    e.selection.clear();
    e.markChanged();
    checkpoint.keep();
    const std::string label = !boundaryMode ? "Linha(s) de quebra"
        : hide                              ? "Limite(s) de ocultar"
                                            : "Limite(s) externo(s)";
    e.print(label + ": " + std::to_string(added) + " adicionada(s) a " + s.name + " (" +
            std::to_string(s.triangles.size() / 3) + " triangulos)." +
            (boundaryMode ? "" : " Linhas sem cota acompanham a superficie."));
    return kFinish;
}

std::unique_ptr<Command> makeSurfEditTool(const std::string& name) { return buildFromTable(kSurfEditCommands, name); }

} // namespace kz
