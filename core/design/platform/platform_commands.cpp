/*
 * Gathers the geometry and options of a platform through step-by-step commands, then hands them to
 * the dialog or straight to runVolAxis. The commands share one parameter record,
 * platformModule().currentVolAxis: a command fills it and claims it for the live drawing, and the
 * dialog and the second stage VOLEIXO2 read it afterwards. Its idx decides between a new platform
 * (0) and a rebuild in place. Steps answer with a step number, kNext, kStay or kFinish, so the
 * numbers returned and those in firstStep depend on the order of the addStep calls. A command that
 * does its whole work in onStart returns false there and asks no step.
 */
#include "core/design/platform/platform_commands.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_dialog.h"
#include "core/design/platform/platform_edits.h"
#include "core/design/platform/platform_pad.h"
#include "core/design/platform/platform_previews.h"
#include "core/design/platform/platform_stakeout.h"
#include "core/design/platform/platform_state.h"
#include "core/design/platform/platform_styles.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/platform_records.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/alignment/alignment.h"

namespace kz {

namespace {

// A line or polyline of two vertices or more.
bool isLine(const Entity* e) { return e && (e->type == EntLine || e->type == EntPolyline) && e->vertices.size() >= 2; }

// Compares p with the two end vertices, not with the nearest point of the line. The test is
// strict, so a click at equal distance counts as the first end: on a line from (0,0) to (10,0), x
// = 6 gives true and x = 5 gives false.
bool nearerLast(const Entity& e, Vec2 p) {
    const Vec2 a = e.vertices.front().xy(), b = e.vertices.back().xy();
    return std::hypot(p.x - b.x, p.y - b.y) < std::hypot(p.x - a.x, p.y - a.y);
}

// The middle of the chord between the end vertices; the vertices between them play no part, so on
// a strongly bent line this point can lie off the line.
Vec2 midpoint(const Entity& e) { return (e.vertices.front().xy() + e.vertices.back().xy()) / 2; }

// A reference to the shared record, not a copy: what a command writes through it stays after the
// command ends, even when the user cancels.
VolAxisParams& current() { return platformModule().currentVolAxis; }

// The current parameters, as the commands fill them, name objects of the live drawing.
void claim(Editor& ed) { setCurrentPlatform(ed, current()); }

// The keys of meta are ordered, so the first key not below the prefix is the only one that needs
// testing: if that one does not begin with the prefix, no key does.
bool hasPlatform(const Document& doc) {
    const auto it = doc.meta.lower_bound(kPlatformRecordPrefix);
    return it != doc.meta.end() && it->first.rfind(kPlatformRecordPrefix, 0) == 0;
}

// Rebuilds with the stored drawings point, or builds a new platform with the point given; an
// empty command line then repeats PLATAFORMA.
int32_t build(Editor& ed, bool hasPt, Vec2 at, bool reportAfresh = false) {
    // The command finishes whether or not the build went through; runVolAxis prints the reason
    // when it stops.
    runVolAxis(ed, hasPt, at, reportAfresh);
    ed.repeatOnEnter("PLATAFORMA");
    return kFinish;
}
// EDITARPLATAFORMA's lines picked again: as its dialog, it draws an out-of-date report afresh.
int32_t rebuild(Editor& ed) { return build(ed, current().hasPt, {current().px, current().py}, true); }

constexpr const char* kNoClosedAxis = "Uma polilinha fechada nao serve de linha de centro: selecione o eixo.";

// PLATAFORMA and TALUDE: object snaps are off while the user clicks the sides of a contour and
// come back however the command ends.
struct PW : W {
    // Stays null until snapsOff runs, so a command that never switched the snaps off has nothing
    // to restore.
    Editor* editor = nullptr;
    bool savedOsnap = false;
    bool osnapSaved = false;
    // The restore sits in the destructor because the command can end in several ways (finish,
    // cancel, replacement by another command), and each of them destroys the object.
    ~PW() override {
        if (osnapSaved && editor) editor->osnap = savedOsnap;
    }
    void snapsOff(Editor& ed) {
        // The user's setting is saved on the first call alone. A second call would otherwise save
        // the value already switched off, and the snaps would stay off after the command.
        if (!osnapSaved) {
            editor = &ed;
            savedOsnap = ed.osnap;
            osnapSaved = true;
        }
        ed.osnap = false;
    }
};

// Steps 0 and 1 of the selection: which selected lines make the axis, the sides or the contour.
int32_t stepFromSelection(Editor& ed, PW& self) {
    // The result is the step platformByAxis starts at: 0 to pick the centre line, 1 to choose its
    // starting end, 2 to click the contour's starting side.
    VolAxisParams& p = current();
    const Document& doc = ed.doc;
    // An id of 0 in lastClosed or lastOpen means that no such line was found.
    int32_t closed = 0, other = 0, lastClosed = 0, lastOpen = 0;
    std::vector<int32_t> lines;
    for (int32_t id : ed.selection) {
        const Entity* e = doc.findEntity(id);
        // An id with no entity behind it also lands here, as isLine refuses null, and so counts as
        // something other than a line.
        if (!isLine(e)) {
            ++other;
            continue;
        }
        lines.push_back(id);
        if (isClosedPolyline(e)) ++closed, lastClosed = id;
        else lastOpen = id;
    }
    // Accepts a closed polyline alone, a closed one with an open one, or two closed ones, of which
    // the last visited is taken. A third object or one that is no line turns this case off.
    if (closed > 0 && ed.selection.size() <= 2 && other == 0) {
        p.rev = false;
        p.contour = true;
        // One contour bounds both sides, so both ids name the same polyline; the second stage and
        // the edit command follow the same rule.
        p.left = p.right = lastClosed;
        ed.selection.clear();
        if (lastOpen != 0) {
            p.axis = lastOpen;
            return 1;
        }
        // With no line to serve as axis, the axis comes from the contour steps that follow, where
        // the user clicks its sides.
        p.axis = 0;
        self.snapsOff(ed);
        return 2;
    }
    // The axis is the line whose midpoint lies nearest the mean of the three midpoints. With
    // midpoints at y = 0, 5 and 12 the mean is 5.67 and the distances are 5.67, 0.67 and 6.33, so
    // the second line is the axis.
    if (lines.size() == 3) {
        Vec2 mean;
        for (int32_t id : lines) mean += midpoint(*doc.findEntity(id)) / 3;
        size_t axis = 0;
        double best = 1e300;
        for (size_t i = 0; i < 3; ++i) {
            const Vec2 m = midpoint(*doc.findEntity(lines[i]));
            const double d = std::hypot(m.x - mean.x, m.y - mean.y);
            if (d < best) best = d, axis = i;
        }
        // A closed outline has no ends to station from: the user picks the axis.
        if (isClosedPolyline(doc.findEntity(lines[axis]))) {
            ed.warn(kNoClosedAxis);
            return 0;
        }
        p.axis = lines[axis];
        // Takes the two indices that are not the axis: axis 0 leaves 1 and 2, axis 1 leaves 0 and
        // 2, axis 2 leaves 0 and 1. They follow the order of the selection; which line lies left
        // or right of the axis is not checked here.
        p.left = lines[axis == 0 ? 1 : 0];
        p.right = lines[axis == 2 ? 1 : 2];
        // The start is provisionally the first vertex; step 1 lets the user click the other end.
        p.rev = false;
        p.lines = true;
        ed.selection.clear();
        ed.print("Eixo e linhas laterais pegos da selecao.");
        return 1;
    }
    if (lines.size() == 1) {
        // A closed polyline selected by itself was already taken as a contour above, so one gets
        // here only when other objects were selected with it.
        if (isClosedPolyline(doc.findEntity(lines[0]))) {
            ed.warn(kNoClosedAxis);
            return 0;
        }
        p.axis = lines[0];
        p.rev = false;
        ed.selection.clear();
        return 1;
    }
    // An empty selection, two open lines or more than three lines do not tell which one is the
    // axis; the selection is left as it is and the user picks.
    return 0;
}

// Builds both PLATAFORMA and TALUDE; they share the steps and differ only in the parameters set at
// the start.
std::unique_ptr<Command> platformByAxis(bool talude) {
    auto c = std::make_unique<PW>();
    // The callbacks are stored inside the command itself, so they hold a plain pointer to it. It
    // stays valid when the unique_ptr is moved, since the object does not change address.
    PW* self = c.get();
    c->onStart = [self, talude](Editor& ed) {
        VolAxisParams& p = current();
        // TALUDE starts as a level pad with side slopes, without a comparison surface. These are
        // starting values: the dialog shows them and the user can change them.
        if (talude) {
            p.talude = true;
            p.slope = 0;
            p.cross = 0;
            p.cmp = false;
        }
        // Assigned for both commands, so that a PLATAFORMA run after a TALUDE does not inherit the
        // compensated start elevation.
        p.bal = talude;
        if (terrainSurfaceIndex(ed) < 0) {
            ed.warn("PLATAFORMA precisa de uma superficie de terreno (SUPERFICIE ou IMPLANDXML).");
            return false;
        }
        // Clears what ties the record to an earlier platform: its sides, its sheet, its own
        // section lists and idx, whose 0 makes the build create a new one. Widths, intervals and
        // drawing options stay and become the defaults of this run.
        p.lines = p.contour = false;
        p.left = p.right = p.idx = p.side = 0;
        p.sheetName.clear();
        p.secDel.clear();
        p.secList.clear();
        platformModule().editingPlatform = false;
        // Has to come after the resets above, since it fills axis, sides and mode from the
        // selection and they would wipe it.
        self->firstStep = stepFromSelection(ed, *self);
        claim(ed);
        return true;
    };
    c->addStep(
        kStepPick,
        [] {
            return std::string("Selecione a linha de centro (clique perto da ponta onde vale a cota inicial)  [ou "
                               "selecione antes 3 linhas: eixo + lados]");
        },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (in.kind != kInputPicked) return kFinish;
            VolAxisParams& p = current();
            const Entity* e = ed.doc.findEntity(in.objectId);
            // Tested before isLine, which does not ask whether a polyline is closed and would let
            // a contour through as a centre line.
            if (isClosedPolyline(e)) {
                p.contour = true;
                p.axis = 0;
                p.left = p.right = in.objectId;
                p.rev = false;
                self->snapsOff(ed);
                claim(ed);
                return 2;
            }
            if (!isLine(e)) {
                ed.print("Selecione uma linha ou polilinha.");
                return kStay;
            }
            p.axis = in.objectId;
            // The end nearest the pick becomes the proposed start; the next step shows it as the
            // Enter default and lets the user change it.
            p.rev = nearerLast(*e, in.point);
            claim(ed);
            return 1;
        });
    c->addStep(
        kStepPoint,
        [] {
            // rev is read when the prompt text is made, so the end named after Enter is the one
            // that a plain Enter keeps.
            return std::string("Clique perto da extremidade de PARTIDA do eixo (estaca 0)  [Enter = ") +
                (current().rev ? "ponta final" : "ponta inicial") + " da linha]";
        },
        [](Editor& ed, const Input& in) -> int32_t {
            // The line is looked up again by id, because it may no longer exist when this step is
            // answered.
            const Entity* axis = ed.doc.findEntity(current().axis);
            if (!axis) return kFinish;
            if (in.kind == kInputPoint && axis->vertices.size() >= 2) current().rev = nearerLast(*axis, in.point);
            claim(ed);
            // This command ends here. Confirming the dialog either stops with a message or goes on
            // to the build through VOLEIXO2.
            openPlatformDialog(ed);
            return kFinish;
        });
    c->addStep(
        kStepPoint,
        [] {
            return std::string("Clique no lado da extremidade de PARTIDA do contorno (estaca 0; vale o meio do lado)  "
                               "[Enter = eixo automatico na maior direcao]");
        },
        [](Editor& ed, const Input& in) { return contourStartStep(ed, in, 1, 3); });
    c->addStep(
        kStepPoint, [] { return std::string("Clique no lado da extremidade FINAL do contorno (vale o meio do lado)"); },
        [](Editor& ed, const Input& in) { return axisThroughContourEnds(ed, in); });
    // The step number tells the preview what to draw, so inserting or reordering steps above
    // changes what it receives.
    c->previewFn = [self](Editor& ed, Painter& painter, Vec2 cursor) {
        previewPlatformEnds(ed, painter, cursor, self->stepIndex);
    };
    return c;
}

std::unique_ptr<Command> cPlatform() { return platformByAxis(false); }
std::unique_ptr<Command> cSlopePad() { return platformByAxis(true); }

// The second stage: the side lines or contour still missing, then the drawings point.
std::unique_ptr<Command> cSecondStage() {
    struct C : W {};
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = [self](Editor&) {
        const VolAxisParams& p = current();
        // Goes to the first thing still missing: step 2 for a contour, step 0 for side lines, step
        // 3 (the drawings point) when nothing is. If just one of the two side lines is known, both
        // are asked again.
        if (p.contour) self->firstStep = p.left == 0 ? 2 : 3;
        else if (p.lines) self->firstStep = p.left != 0 && p.right != 0 ? 3 : 0;
        else self->firstStep = 3;
        return true;
    };
    c->addStep(
        kStepPick, [] { return std::string("Selecione a primeira linha lateral"); },
        [](Editor& ed, const Input& in) -> int32_t {
            if (in.kind != kInputPicked) return kFinish;
            VolAxisParams& p = current();
            const Entity* e = ed.doc.findEntity(in.objectId);
            if (!isLine(e) || in.objectId == p.axis) {
                ed.print("Selecione a linha do lado (linha ou polilinha).");
                return kStay;
            }
            // A closed polyline picked as a side line switches the width mode to contour instead
            // of being refused, and the second side is not asked.
            if (isClosedPolyline(e)) {
                p.lines = false;
                p.contour = true;
                p.left = p.right = in.objectId;
                claim(ed);
                ed.print("Polilinha fechada: as larguras saem do contorno (os dois lados).");
                // An existing platform is rebuilt at its stored drawings point; a new one still
                // needs that point, so it goes to step 3.
                return p.idx > 0 ? rebuild(ed) : 3;
            }
            p.left = in.objectId;
            claim(ed);
            return kNext;
        });
    c->addStep(
        kStepPick, [] { return std::string("Selecione a segunda linha lateral"); },
        [](Editor& ed, const Input& in) -> int32_t {
            if (in.kind != kInputPicked) return kFinish;
            VolAxisParams& p = current();
            // The axis and the first side line are refused, as the same line twice would leave no
            // width between them on that side.
            if (!isLine(ed.doc.findEntity(in.objectId)) || in.objectId == p.axis || in.objectId == p.left) {
                ed.print("Selecione a outra linha do lado.");
                return kStay;
            }
            p.right = in.objectId;
            claim(ed);
            if (p.idx > 0) return rebuild(ed);
            // The point is asked only when a profile, sections or a table will be drawn there.
            // With none of them the platform is built at once without a point.
            if (p.profile || p.sections || p.tSum || p.tVol || p.tCot) return 3;
            return build(ed, false, {0, 0});
        });
    c->addStep(
        kStepPick, [] { return std::string("Selecione a polilinha fechada do contorno"); },
        [](Editor& ed, const Input& in) -> int32_t {
            if (in.kind != kInputPicked) return kFinish;
            if (!isClosedPolyline(ed.doc.findEntity(in.objectId))) {
                ed.print("Selecione uma polilinha fechada.");
                return kStay;
            }
            // Set together, as both sides read the same contour.
            current().left = current().right = in.objectId;
            claim(ed);
            return current().idx > 0 ? rebuild(ed) : kNext;
        });
    c->addStep(
        kStepPoint, [] { return std::string("Ponto dos desenhos: perfil, secoes e tabela (Enter = so calcular)"); },
        [](Editor& ed, const Input& in) {
            // Enter builds without a drawings point; the point passed along is then a mere filler.
            return in.kind == kInputPoint ? build(ed, true, in.point) : build(ed, false, {0, 0});
        });
    return c;
}

// PLATAFORMALADO: the edge line and a click on the platform's side, whose distance is the width.
std::unique_ptr<Command> cOneSide() {
    struct C : W {
        // The picked line and its direction stay in the command until the side click is accepted,
        // so cancelling before then leaves the shared parameters as they were.
        int32_t lineId = 0;
        bool startAtLast = false;
        EdgePreviewCache preview;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = [self](Editor& ed) {
        if (terrainSurfaceIndex(ed) < 0) {
            ed.warn("PLATAFORMALADO precisa de uma superficie de terreno.");
            return false;
        }
        // Takes the first open line of the selection and ignores the rest. There is no pick point
        // in this case, so startAtLast stays false and the first vertex is the start.
        for (int32_t id : ed.selection)
            if (const Entity* e = ed.doc.findEntity(id); isLine(e) && !isClosedPolyline(e)) {
                self->lineId = id;
                self->firstStep = 1;
                prepareEdgePreview(ed, id, self->preview);
                break;
            }
        // Cleared after the loop, which still walks the selection.
        ed.selection.clear();
        return true;
    };
    c->addStep(
        kStepPick,
        [] { return std::string("Selecione a linha da borda (clique perto da ponta onde vale a cota inicial)"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (in.kind != kInputPicked) return kFinish;
            const Entity* e = ed.doc.findEntity(in.objectId);
            if (!isLine(e) || isClosedPolyline(e)) {
                ed.print("Selecione uma linha ou polilinha aberta.");
                return kStay;
            }
            self->lineId = in.objectId;
            self->startAtLast = nearerLast(*e, in.point);
            // Filled when the line is chosen, so that previewFn can work from it while the cursor
            // moves.
            prepareEdgePreview(ed, in.objectId, self->preview);
            return kNext;
        });
    c->addP("Clique no lado da plataforma (a distancia do clique vira a largura)",
            [self](Editor& ed, const Input& in) -> int32_t {
                const Entity* e = ed.doc.findEntity(self->lineId);
                if (in.kind != kInputPoint || !isLine(e)) return kFinish;
                Alignment edge;
                // Straight pieces are enough to measure the click: the vertices become the
                // corners, with one zero radius and one zero spiral length for each, and the
                // elements are rebuilt before the station is asked.
                for (const Vec3& v : e->vertices) edge.pis.push_back(v.xy());
                // Turning the line round also swaps the sign of the offset, so left and right are
                // those seen from the chosen start.
                if (self->startAtLast) std::reverse(edge.pis.begin(), edge.pis.end());
                edge.radii.assign(edge.pis.size(), 0);
                edge.spiralLengths.assign(edge.pis.size(), 0);
                edge.rebuildElements();
                double station = 0, offset = 0;
                // A click less than 1 mm from the line, or one with no station on it, does not
                // tell a side, so the step is asked again.
                if (!edge.stationOffsetOf(in.point, station, offset) || std::fabs(offset) < 0.001) {
                    ed.warn("Clique fora da linha, no lado da plataforma.");
                    return kStay;
                }
                VolAxisParams& p = current();
                p.contour = p.lines = false;
                p.left = p.right = p.idx = 0;
                p.sheetName.clear();
                p.secDel.clear();
                p.secList.clear();
                platformModule().editingPlatform = false;
                p.axis = self->lineId;
                p.rev = self->startAtLast;
                // The width is rounded to the centimetre, and a negative offset is the left side:
                // an offset of -7.346 gives side 1 and wl = 7.35, while wr keeps its earlier
                // value.
                const double width = std::round(std::fabs(offset) * 100) / 100;
                p.side = offset < 0 ? 1 : 2;
                (offset < 0 ? p.wl : p.wr) = width;
                claim(ed);
                openPlatformDialog(ed);
                return kFinish;
            });
    c->previewFn = [self](Editor& ed, Painter& painter, Vec2 cursor) {
        previewSideWidth(ed, painter, cursor, self->stepIndex, self->lineId, self->preview);
    };
    return c;
}

// Loads a stored platform into the shared record and opens the dialog on it. All of it happens in
// onStart, so the command has no steps and returns false on success as well.
std::unique_ptr<Command> cEditPlatform() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& ed) {
        if (terrainSurfaceIndex(ed) < 0) {
            ed.warn("Nao ha superficie de terreno.");
            return false;
        }
        const int id = platformOfSelection(ed.doc, ed.selection, false, 100000);
        const auto record = ed.doc.meta.find(kPlatformRecordPrefix + std::to_string(id));
        if (id == 0 || record == ed.doc.meta.end()) {
            // The message depends on the drawing: with platforms in it the user is asked to select
            // one, otherwise told that there is none.
            ed.warn(hasPlatform(ed.doc) ? "Selecione um objeto do plato (eixo, contorno, perfil, secao ou tabela) e "
                                           "rode EDITARPLATAFORMA."
                                         : "Nenhum plato (PLATAFORMA) neste desenho.");
            return false;
        }
        VolAxisParams p = readVolAxisParams(record->second);
        // Set from the id the record was found under, so that the build replaces this platform
        // instead of adding one.
        p.idx = id;
        if (!ed.doc.findEntity(p.axis)) {
            // Back to 0 before the record becomes current, so a build started from these
            // parameters would not replace the platform that lost its axis.
            p.idx = 0;
            setCurrentPlatform(ed, p);
            ed.warn("A linha de centro do plato foi apagada: rode PLATAFORMA de novo.");
            return false;
        }
        // Lines deleted since: the confirmation sends the user through VOLEIXO2 to pick them again.
        if (p.lines && (!ed.doc.findEntity(p.left) || !ed.doc.findEntity(p.right))) p.left = p.right = 0;
        // A contour that was deleted or is no longer closed is dropped in the same way: left = 0
        // leads from the confirmation to step 2 of VOLEIXO2, which asks for it and then rebuilds
        // because idx is still set.
        if (p.contour && !isClosedPolyline(ed.doc.findEntity(p.left))) p.left = p.right = 0;
        setCurrentPlatform(ed, p);
        ed.selection.clear();
        // Set before the dialog opens, because openPlatformDialog reads it to keep the stored
        // start elevation and to choose the title and button.
        platformModule().editingPlatform = true;
        openPlatformDialog(ed);
        return false;
    };
    return c;
}

// ESTILOPLATAFORMA: the style dialog, or the style asked on the command line without dialogs.
std::unique_ptr<Command> cPlatformStyle() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& ed) {
        if (!ed.dialogsAllowed()) return true;
        openPlatformStyleDialog(ed);
        return false;
    };
    c->addStep(
        kStepText,
        [] {
            std::string prompt = "Estilo dos desenhos [";
            const std::vector<std::string>& names = platformStyleNames();
            for (size_t i = 0; i < names.size(); ++i)
                prompt += (i ? " / " : "") + std::to_string(i + 1) + " " + names[i];
            return prompt + "]";
        },
        [](Editor& ed, const Input& in) -> int32_t {
            if (in.kind != kInputText) return kFinish;
            double n = 0;
            const std::vector<std::string>& names = platformStyleNames();
            // Takes a whole number from 1 to the number of styles, as listed in the prompt; 0 and
            // 2.5 are refused. The later conversion to an index relies on this range.
            if (!parseNum(in.text, n) || n < 1 || n > double(names.size()) || n != std::floor(n)) {
                ed.print("Responda 1 a " + std::to_string(names.size()) + ".");
                return kStay;
            }
            // The typed number is wrapped in a one-field dialog, so that the command line passes
            // through the same function as a dialog choice; style n is names[n - 1].
            Dialog choice;
            choice.fields.push_back(choiceField("Estilo", names, names[size_t(n) - 1]));
            applyStyleToAllPlatforms(ed, choice);
            return kFinish;
        });
    return c;
}

// PLATOPLATAFORMA (dialog) and PLATOCAIMENTO (built at once, then CAIMENTOPLATAFORMA).
std::unique_ptr<Command> padToPlatform(bool thenFall) {
    auto c = std::make_unique<W>();
    c->onStart = [thenFall](Editor& ed) {
        if (!convertSlopePad(ed)) return false;
        PlatformModuleState& m = platformModule();
        if (!thenFall) {
            // True only while the dialog is being opened, which keeps it from replacing the start
            // elevation with the terrain's. Reset right away so that the next platform starts
            // normally.
            m.convertingPad = true;
            m.editingPlatform = false;
            openPlatformDialog(ed);
            m.convertingPad = false;
            return false;
        }
        runVolAxis(ed, false, {0, 0});
        // The pad is built before this, as CAIMENTOPLATAFORMA refuses to start in a drawing
        // without a platform. The stage is left to the deferred call instead of being started
        // while this command is still in onStart.
        ed.deferredCall = [&ed] { ed.runStage("CAIMENTOPLATAFORMA"); };
        return false;
    };
    return c;
}
std::unique_ptr<Command> cPadToPlatform() { return padToPlatform(false); }
std::unique_ptr<Command> cPadWithFall() { return padToPlatform(true); }

std::unique_ptr<Command> cFallByTwoPoints() {
    struct C : W {
        int32_t platformId = 0;
        Vec2 highPoint, lowPoint;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = [self](Editor& ed) {
        if (terrainSurfaceIndex(ed) < 0) {
            ed.warn("Nao ha superficie de terreno.");
            return false;
        }
        if (!hasPlatform(ed.doc)) {
            ed.warn("Nenhum plato (PLATAFORMA) neste desenho.");
            return false;
        }
        // 0 when the selection names no platform; the first click then chooses it.
        self->platformId = platformOfSelection(ed.doc, ed.selection, false, 100000);
        ed.selection.clear();
        return true;
    };
    c->addP("Primeiro ponto do caimento (lado ALTO), sobre o plato", [self](Editor& ed, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        if (self->platformId == 0) {
            double station = 0;
            // Only the platform id is wanted here; the station is an unused output.
            self->platformId = nearestPlatformStation(ed.doc, in.point, station);
            if (self->platformId == 0) {
                ed.print("Clique sobre o plato (perto do eixo).");
                return kStay;
            }
        }
        // The high point is also given as the command's base point, which holds until the low
        // point is accepted.
        self->highPoint = in.point;
        self->hasBase = true;
        self->base = in.point;
        return kNext;
    });
    c->addP("Segundo ponto (lado BAIXO): ao longo do eixo = caimento longitudinal; atravessando = transversal",
            [self](Editor&, const Input& in) -> int32_t {
                if (in.kind != kInputPoint) return kFinish;
                // Two clicks on the same spot give no direction, so the second is asked again
                // without a message.
                if (std::hypot(in.point.x - self->highPoint.x, in.point.y - self->highPoint.y) < 1e-6) return kStay;
                self->lowPoint = in.point;
                self->hasBase = false;
                return kNext;
            });
    // The percentage lives in the module's state and not in this command, so it outlasts the
    // command and is not among the arguments of the call below.
    c->addNum("Caimento nessa direcao (%)", &platformModule().twoPointFallPercent, false, [self](Editor& ed) {
        setFallByTwoPoints(ed, self->platformId, self->highPoint, self->lowPoint);
        return kFinish;
    });
    c->previewFn = [self](Editor& ed, Painter& painter, Vec2 cursor) {
        previewFallDirection(ed, painter, cursor, self->stepIndex, self->highPoint);
    };
    return c;
}

// The second lookup, by the platform's geometry, runs only when the first finds none.
int platformOf(const Document& doc, const std::set<int32_t>& ids) {
    const int id = selectedPlatformId(doc, ids);
    return id != 0 ? id : platformOfSelectedGeometry(doc, ids);
}

std::unique_ptr<Command> cMovePlatform() {
    struct C : W {
        int32_t platformId = 0;
        char direction = 'F';
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = [self](Editor& ed) {
        self->platformId = platformOf(ed.doc, ed.selection);
        ed.selection.clear();
        // With a platform already selected, the pick is skipped and the direction is asked first.
        self->firstStep = self->platformId != 0 ? 1 : 0;
        return true;
    };
    c->addStep(
        kStepPick, [] { return std::string("Selecione a plataforma (qualquer peca do plato)"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (in.kind != kInputPicked) return kFinish;
            self->platformId = in.objectId != 0 ? platformOf(ed.doc, {in.objectId}) : 0;
            if (self->platformId == 0) {
                ed.warn("Isso nao e de uma plataforma.");
                return kStay;
            }
            return kNext;
        });
    c->addStep(
        kStepText,
        [] {
            return std::string("Para que lado mover [Frente/Tras/Esquerda/Direita] (frente = sentido das estacas; "
                               "esquerda/direita = olhando para a frente)");
        },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (in.kind != kInputText || in.text.empty()) return kFinish;
            // Only the first letter counts, in either case, so "frente" gives F. The cast is
            // needed because toupper is undefined for a negative char, as an accented letter can
            // be.
            const char letter = char(std::toupper(static_cast<unsigned char>(in.text[0])));
            if (letter != 'F' && letter != 'T' && letter != 'E' && letter != 'D') {
                ed.print("Responda F, T, E ou D.");
                return kStay;
            }
            self->direction = letter;
            return kNext;
        });
    c->addStep(
         kStepNumber, [] { return std::string("Distancia (m)"); },
         [self](Editor& ed, const Input& in) -> int32_t {
             // The distance goes on as typed text; an Enter becomes an empty string, and reading
             // it is left to movePlatform.
             movePlatform(ed, self->platformId, self->direction, in.kind == kInputText ? in.text : std::string());
             return kFinish;
         })
        .acceptsNumber = true;
    return c;
}

std::unique_ptr<Command> cCorrectSlopes() {
    return cOneShot([](Editor& ed) { correctPlatformSlopes(ed); });
}

// One row per command of the module.
constexpr CommandRow kPlatformCommands[] = {
    {"VOLEIXO2", cSecondStage},
    {"EDITARPLATAFORMA", cEditPlatform},
    {"ESTILOPLATAFORMA", cPlatformStyle},
    {"CAIMENTOPLATAFORMA", cFallByTwoPoints},
    {"PLATAFORMALADO", cOneSide},
    {"LOCARPLATAFORMA", cLocarPlataforma},
    {"MOVERPLATAFORMA", cMovePlatform},
    {"PLATOPLATAFORMA", cPadToPlatform},
    {"PLATOCAIMENTO", cPadWithFall},
    {"CORRIGIRTALUDES", cCorrectSlopes},
    {"TALUDE", cSlopePad},
    {"PLATAFORMA", cPlatform},
};

} // namespace

// A command is reached by name through its row in kPlatformCommands, so a new one needs a row
// there, including inner stages such as VOLEIXO2.
std::unique_ptr<Command> makeVolAxisTool(const std::string& name) { return buildFromTable(kPlatformCommands, name); }

} // namespace kz
