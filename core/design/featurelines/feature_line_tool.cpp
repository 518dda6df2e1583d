/*
 * Defines the feature-line commands as step machines and the table that finds them by name. Each
 * factory fills a command with steps; a step's handler reads one answer, stores it in the command
 * or in the shared values, and returns which step comes next. Objects are kept by id and looked up
 * again in later steps, since the document may change between answers. The geometry is left to the
 * helpers for grades, drafts, offsets and surfaces, which the last steps call once the answers are
 * complete.
 */
#include <cctype>
#include <cmath>
#include <memory>
#include <utility>
#include <string>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/design/featurelines/axis_level_command.h"
#include "core/design/featurelines/calculator_commands.h"
#include "core/design/featurelines/constant_grade.h"
#include "core/design/featurelines/feature_line_commands.h"
#include "core/design/featurelines/feature_line_drawing.h"
#include "core/design/featurelines/feature_line_values.h"
#include "core/design/featurelines/line_slope_command.h"
#include "core/design/featurelines/stepped_offset.h"
#include "core/design/featurelines/surface_elevations.h"
#include "core/design/hydrology/hydrology_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/input/picking.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/host/process_state.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"

namespace kz {

// One object for the whole process: a value changed by a command or a dialog is what the next
// command reads, whichever drawing it runs in.
FeatureLineValues& featureLineValues() { return processCache<FeatureLineValues>(processState().featureLineValues); }

namespace {

// A line or polyline of at least two vertices: what the feature-line commands work on.
const Entity* usableLine(const Editor& editor, int32_t id) {
    // Id 0 stands for no object and is not looked up.
    const Entity* e = id != 0 ? editor.doc.findEntity(id) : nullptr;
    if (!e || (e->type != EntLine && e->type != EntPolyline) || e->vertices.size() < 2) return nullptr;
    return e;
}

// A text answer as the grade and drop steps read it: Enter and any other answer are "".
std::string answerText(const Input& in) { return in.kind == kInputText ? in.text : std::string(); }

// Step 0 of LRDECLIV and LROFFSET: the picked usable line becomes the object and is selected.
void addLinePick(W& c, int32_t* objectId) {
    // Added first by both callers, so it has index 0; a caller that already has its line can start
    // at step 1 instead.
    c.addStep(kStepPick, [] { return std::string("Selecione a linha de recurso / polilinha"); },
              [objectId](Editor& ed, const Input& in) -> int32_t {
                  if (in.kind != kInputPicked) return kFinish;
                  // A wrong object keeps the step waiting for another pick, while an answer that
                  // is no pick ends the command.
                  if (!usableLine(ed, in.objectId)) {
                      ed.print("Selecione uma linha ou polilinha.");
                      return kStay;
                  }
                  *objectId = in.objectId;
                  ed.selection.insert(in.objectId);
                  return kNext;
              });
}

std::unique_ptr<Command> cSurfaceElevations() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& ed) {
        if (terrainSurfaceIndex(ed) >= 0) return true;
        ed.warn("Precisa de uma superficie.");
        return false;
    };
    c->addSel();
    // The step is given the address of the shared spacing and the handler reads that same field,
    // so the spacing is offered again on the next run.
    c->addNum("Inserir vertices a cada (m; 0 = so nos vertices existentes)", &featureLineValues().surfaceSpacing,
              false, [](Editor& ed) {
                  featureLinesFromSurface(ed, ed.selection, featureLineValues().surfaceSpacing);
                  return kFinish;
              });
    return c;
}

// The answers of one LRDECLIV run. The line is held by id, not by pointer, and once the second
// vertex is accepted startIndex is below endIndex, as the length and grade helpers need.
struct GradeCommand : W {
    int32_t objectId = 0;
    int startIndex = -1, endIndex = -1;
    double startElevation = 0, gradePercent = 0;
};

std::unique_ptr<Command> cConstantGrade() {
    auto c = std::make_unique<GradeCommand>();
    // The handlers are stored inside the command and use this plain pointer to reach its fields;
    // it stays valid because they live no longer than the command does.
    GradeCommand* self = c.get();
    c->onStart = [self](Editor& ed) {
        // With exactly one usable line selected beforehand the pick is skipped and the command
        // opens at the first vertex.
        if (ed.selection.size() == 1 && usableLine(ed, *ed.selection.begin())) {
            self->objectId = *ed.selection.begin();
            self->firstStep = 1;
        }
        return true;
    };
    addLinePick(*c, &self->objectId);
    c->addP("Clique no vertice inicial", [self](Editor& ed, const Input& in) -> int32_t {
        const Entity* e = usableLine(ed, self->objectId);
        if (in.kind != kInputPoint || !e) return kFinish;
        self->startIndex = nearestVertex(*e, in.point);
        // The vertex's present elevation becomes the default of the elevation step further down.
        self->startElevation = e->vertices[size_t(self->startIndex)].z;
        return kNext;
    });
    c->addP("Clique no vertice final", [self](Editor& ed, const Input& in) -> int32_t {
        const Entity* e = usableLine(ed, self->objectId);
        if (in.kind != kInputPoint || !e) return kFinish;
        self->endIndex = nearestVertex(*e, in.point);
        // A grade needs some length between its ends, so the same vertex twice is refused and the
        // step asks again.
        if (self->endIndex == self->startIndex) {
            ed.print("Escolha um vertice diferente.");
            return kStay;
        }
        // The ends are put in index order: clicking vertex 7 and then 3 gives start 3 and end 7.
        // The start elevation is read again for the new start, and the sign of the grade follows
        // the line's direction, not the order of the clicks.
        if (self->endIndex < self->startIndex) {
            std::swap(self->startIndex, self->endIndex);
            self->startElevation = e->vertices[size_t(self->startIndex)].z;
        }
        const double length = planLengthBetween(*e, self->startIndex, self->endIndex);
        const double rise = e->vertices[size_t(self->endIndex)].z - e->vertices[size_t(self->startIndex)].z;
        // The grade offered is the one between the two ends now: 100.0 to 102.5 over 50 m gives
        // 5%. Vertices lying on each other in plan give 0 instead of a division by zero.
        self->gradePercent = length > 0 ? rise / length * 100.0 : 0;
        return kNext;
    });
    // The grade offered next was computed from the elevations as they were, so after a new start
    // elevation here, Enter keeps that grade and the end elevation moves along with the start.
    c->addNum("Cota no vertice inicial", &self->startElevation);
    c->addStep(kStepNumber,
               [self] {
                   return "Rampa em % (+ sobe, - desce) ou cota final com = (ex.: =102.5) <" +
                          formatFixed(self->gradePercent, 3) + "%>";
               },
               [self](Editor& ed, const Input& in) -> int32_t {
                   Entity* e = ed.doc.findEntity(self->objectId);
                   // The line is tested again, because it may have been erased or changed since it
                   // was picked.
                   if (!e || !usableLine(ed, self->objectId)) return kFinish;
                   const double length = planLengthBetween(*e, self->startIndex, self->endIndex);
                   double grade = 0;
                   if (!gradeFromAnswer(answerText(in), self->startElevation, length, self->gradePercent, grade)) {
                       ed.warn("Valor invalido.");
                       return kStay;
                   }
                   // Taken only after the answer has been read, so that an invalid text leaves no
                   // empty undo step behind.
                   ed.pushUndo();
                   // The pointer from before the undo step is not relied on; the line is fetched
                   // again before it is written to.
                   e = ed.doc.findEntity(self->objectId);
                   const double endZ = applyConstantGrade(*e, self->startIndex, self->endIndex, self->startElevation, grade);
                   ed.print(constantGradeReport(grade, length, self->startElevation, endZ));
                   return kFinish;
               });
    return c;
}

struct OffsetCommand : W {
    int32_t objectId = 0;
};

std::unique_ptr<Command> cSteppedOffset() {
    auto c = std::make_unique<OffsetCommand>();
    OffsetCommand* self = c.get();
    // Takes index 0, and there is no start check here that skips it, so the line is picked on each
    // run.
    addLinePick(*c, &self->objectId);
    c->addNum("Distancia do offset (m)", &featureLineValues().offsetDistance);
    c->addStep(kStepNumber,
               [] {
                   return "Desnivel em m (ex.: -0.5) ou rampa transversal com % (ex.: -2%) <" +
                          formatFixed(featureLineValues().offsetDrop, 3) + ">";
               },
               [](Editor& ed, const Input& in) -> int32_t {
                   FeatureLineValues& v = featureLineValues();
                   // The shared drop is both the value kept on an empty answer and the place the
                   // new one goes. The distance step comes before this one because the answer is
                   // read together with the offset distance.
                   if (!dropFromAnswer(answerText(in), v.offsetDistance, v.offsetDrop, v.offsetDrop)) {
                       ed.warn("Valor invalido.");
                       return kStay;
                   }
                   return kNext;
               });
    c->addP("Clique no lado do offset", [self](Editor& ed, const Input& in) -> int32_t {
        // Any answer but a point ends the command without an offset; the distance and drop already
        // given stay in the shared values for the next run.
        if (in.kind == kInputPoint && usableLine(ed, self->objectId)) {
            const FeatureLineValues& v = featureLineValues();
            offsetFeatureLine(ed, self->objectId, v.offsetDistance, in.point, v.offsetDrop);
        }
        return kFinish;
    });
    return c;
}


// The draft lives in the command, so the steps, the Esc handler and the preview all work on the
// same vertices.
struct DrawCommand : W {
    FeatureLineDraft draft;
};

std::string upper(std::string s) {
    // The cast matters for accented letters: toupper is undefined for a negative char.
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// The steps are numbered in the order they are added: 0 first point, 1 elevation of the pending
// point, 2 next point, 3 selection to convert, 4 ramp. The handlers return these numbers to jump,
// so a step inserted between them means changing the returns here, those of
// placeFeatureLineVertex, and the step tests in the preview.
std::unique_ptr<Command> cDrawFeatureLine() {
    auto c = std::make_unique<DrawCommand>();
    DrawCommand* self = c.get();
    // A vertex accepted: the command's last point and its list of given points follow it.
    auto placedAt = [self](Vec2 p) {
        self->placed.push_back(p);
        self->base = p;
        self->hasBase = true;
    };
    // The draft's own result is the next step: 2 when the ramp has already made the vertex, 1 when
    // its elevation is still to be asked. In the second case the point is recorded by the
    // elevation step, so that a point without a vertex is not listed.
    auto place = [self, placedAt](Editor& ed, Vec2 p) -> int32_t {
        const int32_t next = placeFeatureLineVertex(self->draft, ed, p);
        if (next == 2) placedAt(p);
        return next;
    };
    c->addP("Primeiro ponto da linha de recurso [Objeto = converter polilinhas]",
            [place](Editor& ed, const Input& in) -> int32_t {
                if (in.kind == kInputPoint) return place(ed, in.point);
                if (in.kind == kInputText) {
                    const std::string t = upper(in.text);
                    // The object option leaves drawing for the conversion step; any other text
                    // asks for the first point again.
                    return t == "O" || t == "OBJETO" ? 3 : kStay;
                }
                return kFinish;
            });
    c->addStep(kStepNumber, [self] { return "Cota do vertice <" + W::defaultText(self->draft.proposedElevation, false) + ">"; },
               [self, placedAt](Editor& ed, const Input& in) -> int32_t {
                   // The proposal is set before the answer is parsed, so an answer without typed
                   // text accepts it.
                   double z = self->draft.proposedElevation;
                   // The finite test keeps an infinity or a NaN out of the vertices, where later
                   // ramps would carry it on.
                   if (typedText(in) && !(parseNum(in.text, z) && std::isfinite(z))) {
                       ed.warn("Cota invalida.");
                       return kStay;
                   }
                   const Vec2 p = self->draft.pendingPoint;
                   self->draft.vertices.push_back({p.x, p.y, z});
                   // Called after the push, so that the list of given points grows together with
                   // the draft's vertices.
                   placedAt(p);
                   return 2;
               });
    c->addStep(kStepPoint,
               [self] {
                   std::string text = self->draft.vertices.size() >= 3 ? "Proximo ponto [Fechar/Desfazer/Rampa]"
                                                                       : "Proximo ponto [Desfazer/Rampa]";
                   if (self->draft.rampMode) text += " (rampa " + formatFixed(self->draft.rampPercent, 2) + "%)";
                   return text;
               },
               [self, place](Editor& ed, const Input& in) -> int32_t {
                   FeatureLineDraft& d = self->draft;
                   if (in.kind == kInputPoint) {
                       const int32_t next = place(ed, in.point);
                       // Result 2 is this very step, so it becomes a stay; result 1 goes on to the
                       // elevation step.
                       return next == 2 ? kStay : next;
                   }
                   // Enter, an empty text and any input that is neither point nor text end the
                   // line open; with fewer than two vertices nothing is created.
                   if (in.kind != kInputText || in.text.empty()) {
                       finishFeatureLine(d, ed, false);
                       return kFinish;
                   }
                   const std::string t = upper(in.text);
                   // With fewer than three vertices the close letters fall through to the
                   // invalid-option warning, in line with the prompt, which does not offer closing
                   // then.
                   if ((t == "F" || t == "C") && d.vertices.size() >= 3) {
                       finishFeatureLine(d, ed, true);
                       return kFinish;
                   }
                   // At least one vertex has to remain, since the base point is read from the last
                   // one just below; the first vertex therefore cannot be undone here.
                   if ((t == "D" || t == "U") && d.vertices.size() >= 2) {
                       d.vertices.pop_back();
                       if (!self->placed.empty()) self->placed.pop_back();
                       self->base = d.vertices.back().xy();
                       return kStay;
                   }
                   if (t == "R" || t == "RAMPA") return 4;
                   ed.warn("Opcao invalida.");
                   return kStay;
               });
    c->addStep(kStepSelect,
               [] { return std::string("Selecione linhas/polilinhas para converter em linha de recurso (Enter)"); },
               [](Editor& ed, const Input& in) -> int32_t {
                   // The handler converts the editor's selection, so other inputs leave the step
                   // open while objects are still being selected.
                   if (in.kind != kInputEnter && in.kind != kInputSelectEnter) return kStay;
                   convertToFeatureLines(ed);
                   return kFinish;
               });
    c->addStep(kStepNumber,
               [] { return std::string("Rampa ate o proximo ponto em % (+ sobe, - desce; Enter = pedir cota em cada ponto)"); },
               [self](Editor&, const Input& in) -> int32_t {
                   double g = 0;
                   // Only a finite number switches the ramp on. Enter or a text that is no number
                   // switches it off, and the next points ask for their elevations again.
                   self->draft.rampMode = in.kind == kInputText && parseNum(in.text, g) && std::isfinite(g);
                   if (self->draft.rampMode) self->draft.rampPercent = g;
                   return 2;
               });
    // Esc keeps what has been drawn: two or more accepted vertices become an open line, while a
    // point still waiting for its elevation is left out.
    c->onEsc = [self](Editor& ed) { finishFeatureLine(self->draft, ed, false); };
    c->previewFn = [self](Editor& ed, Painter& painter, Vec2 cursor) {
        const std::vector<Vec3>& v = self->draft.vertices;
        if (v.empty()) return;
        painter.setPen(rgba(235, 120, 235), 1.2, false);
        for (size_t i = 1; i < v.size(); ++i) ed.drawWorldLine(painter, v[i - 1].xy(), v[i].xy());
        // The loose end follows the cursor while a point is awaited, and is held at the clicked
        // point while its elevation is being asked.
        if (self->stepIndex == 2) ed.drawWorldLine(painter, v.back().xy(), cursor);
        if (self->stepIndex == 1) ed.drawWorldLine(painter, v.back().xy(), self->draft.pendingPoint);
    };
    return c;
}

// A usable line, or an alignment: what LRELEV hands to the grade table.
bool usableAxis(const Editor& editor, int32_t id) {
    return usableLine(editor, id) || (id != 0 && editor.doc.findAlignment(id));
}

// Opens the grade table for the id once the command is gone.
int32_t openGradeTableLater(Editor& ed, int32_t id) {
    // The call keeps the editor by reference and the id by value, and nothing of the command,
    // which no longer exists when the call runs.
    ed.deferredCall = [&ed, id] { ed.openGradeTable(id); };
    return kFinish;
}

std::unique_ptr<Command> cGradeTable() {
    auto c = std::make_unique<W>();
    W* self = c.get();
    c->onStart = [self](Editor& ed) {
        // Anything but a single usable object lets the command start and ask for a pick.
        if (ed.selection.size() != 1 || !usableAxis(ed, *ed.selection.begin())) return true;
        openGradeTableLater(ed, *ed.selection.begin());
        // The table has already been scheduled, so the command is marked done and its start
        // refused; no pick is asked for.
        self->done = true;
        return false;
    };
    c->addStep(kStepPick, [] { return std::string("Selecione a linha de recurso, polilinha ou alinhamento"); },
               [](Editor& ed, const Input& in) -> int32_t {
                   if (in.kind != kInputPicked && in.kind != kInputPoint) return kFinish;
                   // The picked object comes first. Failing that, the objects within the pick box
                   // around the point are tried in the order pickAt gives them, and the first line
                   // or alignment is taken.
                   if (in.kind == kInputPicked && usableLine(ed, in.objectId)) return openGradeTableLater(ed, in.objectId);
                   for (int32_t id : pickAt(ed, in.point, ed.pickbox2))
                       if (usableAxis(ed, id)) return openGradeTableLater(ed, id);
                   ed.print("Selecione uma linha, polilinha ou alinhamento.");
                   return kStay;
               });
    return c;
}

// Pairs each typed name with the factory that builds its command; a new feature-line command is
// reachable by name once it has a row here.
constexpr CommandRow kFeatureCommands[] = {
    {"LINHARECURSO", cDrawFeatureLine},
    {"LRELEV", cGradeTable},
    {"LRSUP", cSurfaceElevations},
    {"LRDECLIV", cConstantGrade},
    {"LROFFSET", cSteppedOffset},
    {"TALUDELR", lineSlopeCommand},
    {"GOTA", cWaterDrop},
    {"SETASDECLIV", cSlopeArrows},
    {"BACIA", cCatchment},
    {"NIVELAREIXO", cAxisLevelling},
    {"MANNING", cManning},
    {"RACIONAL", cRational},
    {"ESCREVERESULTADO", cWriteResult},
};

} // namespace

// A fresh command is built for each request, so its answers start empty; only the values held in
// featureLineValues carry over.
std::unique_ptr<Command> makeFeatureTool(const std::string& name) { return buildFromTable(kFeatureCommands, name); }

} // namespace kz
