/*
 * Draws chains of lines whose vertices are COGO points, named by number or clicked, or typed
 * coordinates. A handler answers with the index of the step to go to, kStay to ask again or
 * kFinish to end, so returning 0 loops back to the first prompt for the next vertex. Number input
 * goes through TypedPoints: the handler fills it, askQuestions settles numbers that several points
 * share, and a callback then draws from the points taken. Vertices are kept by the Chain, whose
 * points also decide the prompts and previews.
 */
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/cogo/chain.h"
#include "core/commands/cogo/line_commands.h"
#include "core/commands/cogo/line_input.h"
#include "core/commands/shell/point_question.h"
#include "core/commands/snap/dynamic_input.h"
#include "core/coords/crs_def.h"
#include "core/coords/utm_range.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/text/angle_text.h"
#include "core/document/model/typed_point.h"
#include "core/document/text/typed_values.h"

namespace kz {

namespace {

// Easting is x and northing is y, so typed coordinates below are passed as {east, north, 0} in the
// same order.
Vec3 cogoPosition(const CogoPoint& p) { return {p.easting, p.northing, p.elevation}; }

// The points each typed point answers to, by id (kept across the question), and the questions
// for those more than one point answers to, asked before any line is drawn: one question for a
// point typed twice.
struct TypedPoints {
    // The largest size_t can never be the index of a question.
    static constexpr size_t kNone = size_t(-1);
    // texts, answering and questionOf run in parallel: entry i of each belongs to typed point i,
    // while questionOf holds indices into questions.
    std::vector<std::string> texts;              // by typed point, as typed
    std::vector<std::vector<int32_t>> answering; // by typed point, the ids of its points
    std::vector<size_t> questionOf;              // by typed point, its question or kNone
    std::vector<PointQuestion> questions;

    // The four lists are emptied together, since a questionOf entry left behind would index a
    // question that is gone.
    void clear() {
        texts.clear();
        answering.clear();
        questionOf.clear();
        questions.clear();
    }
    // Reads one typed point; a question where several points answer to it.
    void add(const Document& doc, const std::string& typed) {
        // Ids are stored rather than the pointers, because the command waits for user input
        // between this lookup and taken(), which looks the point up again.
        const std::vector<const CogoPoint*> points = pointsAnsweringTyped(doc, typed);
        std::vector<int32_t> ids;
        for (const CogoPoint* p : points) ids.push_back(p->id);
        size_t question = kNone;
        if (points.size() >= 2) {
            // The same text reuses its earlier question. With 5, 7, 5 typed and two points
            // numbered 5, the first 5 opens question 0, 7 gets kNone and the last 5 finds texts[0]
            // and takes question 0 too. The comparison is on the exact text.
            for (size_t i = 0; i < texts.size() && question == kNone; ++i)
                if (texts[i] == typed) question = questionOf[i];
            if (question == kNone) {
                question = questions.size();
                questions.push_back(typedPointQuestion(doc, typed, points, "qual é o ponto?"));
            }
        }
        // Appended after the search above, so it sees earlier entries alone, and appended even
        // when no point answers, so that the indices stay aligned.
        texts.push_back(typed);
        answering.push_back(std::move(ids));
        questionOf.push_back(question);
    }
    // The point taken for typed point i, once its question (if any) is settled; null for none.
    const CogoPoint* taken(const Document& doc, size_t i) const {
        // A single id needs no question. With no ids questionOf is kNone, and an unanswered
        // question has a chosen value that fails the range test; both give null. chosen indexes
        // ids directly, so the question must offer its points in the order they were found.
        const std::vector<int32_t>& ids = answering[i];
        if (ids.size() == 1) return doc.findPoint(ids.front());
        if (questionOf[i] == kNone) return nullptr;
        const int chosen = questions[questionOf[i]].chosen;
        return chosen >= 0 && size_t(chosen) < ids.size() ? doc.findPoint(ids[size_t(chosen)]) : nullptr;
    }
};

// An empty text counts as Enter, so handlers test this before they read the text.
bool isEnter(const Input& in) { return in.kind == kInputEnter || (in.kind == kInputText && in.text.empty()); }

// Undo is offered only once the chain has a point to take back.
std::string undoSuffix(const Chain& c) { return c.points.empty() ? std::string() : " [Desfazer]"; }

} // namespace

std::unique_ptr<Command> cLinePointRange() {
    struct C : Chain {
        TypedPoints typed;
    };
    auto c = std::make_unique<C>();
    // An empty drawing is turned down here, before any number is asked for.
    c->onStart = [](Editor& e) {
        if (!e.doc.points.empty()) return true;
        e.warn("Nao ha pontos COGO.");
        return false;
    };
    // The handlers stored in the command hold this raw pointer. It stays valid when the unique_ptr
    // is moved to the caller, because the object itself does not move.
    C* self = c.get();
    // The lines through the points taken, once every question is settled; back to the list.
    const auto draw = [self](Editor& e) -> int {
        // A missing number does not break the chain, since previous keeps the last point found.
        // For 1, 2, 3 with no point 2, the result is one line from 1 to 3, with created 1 and
        // missing 1.
        const CogoPoint* previous = nullptr;
        int32_t created = 0, missing = 0;
        for (size_t i = 0; i < self->typed.answering.size(); ++i) {
            const CogoPoint* p = self->typed.taken(e.doc, i);
            if (!p) {
                ++missing;
                continue;
            }
            // Positions copied first: a new line may not move the points, but the copy costs nothing.
            if (previous && self->addLeg(e, cogoPosition(*previous), cogoPosition(*p))) ++created;
            previous = p;
        }
        e.print(std::to_string(created) + " linha(s) criada(s)" +
                    (missing > 0 ? ", " + std::to_string(missing) + " numero(s) inexistente(s)." : std::string(".")),
                missing > 0 ? LineKind::Warning : LineKind::Plain);
        return 0;
    };
    c->addStep(
        kStepText, [] { return std::string("Numeros de pontos (ex.: 1-10,15,20-18)"); },
        [self, draw](Editor& e, const Input& in) -> int32_t {
            // Enter needs its own test: an empty text has the kind kInputText and would pass the
            // second condition.
            if (isEnter(in) || in.kind != kInputText) return kFinish;
            std::vector<int32_t> numbers;
            std::string error;
            if (!readPointNumberList(in.text, numbers, error)) {
                e.warn(error);
                return kStay;
            }
            // Cleared only after the list was read, so that entries of the previous list do not
            // mix with the new ones.
            self->typed.clear();
            // The numbers are added in list order, which is the order the lines follow. Turning
            // each into text again makes equal numbers compare equal in add().
            for (int32_t n : numbers) self->typed.add(e.doc, std::to_string(n));
            // Where two points answer to a number, which one is asked before any line is drawn.
            const int next = askQuestions(e, self->typed.questions, 1, draw);
            // draw returns 0, the index of this very step, so 0 becomes kStay. Other values, such
            // as the step of a question, pass through unchanged.
            return next == 0 ? kStay : next;
        });
    // Registered after the list step, so the questions come at step 1, the index given to
    // askQuestions. The vector goes in by address because it is filled only when a list is typed.
    addQuestions(self, &self->typed.questions, draw);
    return c;
}

std::unique_ptr<Command> cLinePointObject() {
    auto c = std::make_unique<Chain>();
    Chain* self = c.get();
    c->addStep(
        kStepPoint,
        [self] {
            return std::string(self->points.empty() ? "Clique o primeiro ponto COGO" : "Proximo ponto COGO [Desfazer]");
        },
        [self](Editor& e, const Input& in) -> int32_t {
            // Tested before the point check, which ends the command on anything that is not a
            // click.
            if (in.kind == kInputText && isUndoWord(in.text)) {
                self->undoLeg(e);
                return kStay;
            }
            if (in.kind != kInputPoint) return kFinish;
            // The reach is 20 screen units turned into drawing units: at a viewScale of 4, a point
            // must lie less than 5 units from the click.
            const double radius = 20 / e.viewScale;
            const CogoPoint* best = nullptr;
            // Starting from the radius makes one comparison serve both as the limit and as the
            // search for the nearest. At equal distances the earlier point in the document wins.
            double bestDistance = radius;
            for (const CogoPoint& p : e.doc.points) {
                const double d = std::hypot(p.easting - in.point.x, p.northing - in.point.y);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = &p;
                }
            }
            if (!best) {
                e.warn("Nenhum ponto COGO aqui.");
                return kStay;
            }
            e.print("Ponto " + std::to_string(best->number) +
                    (best->description.empty() ? std::string() : " (" + best->description + ")"));
            // The leg goes to the stored position of the point, elevation included, and not to the
            // click.
            self->addCogoLeg(e, cogoPosition(*best));
            return kStay;
        });
    c->previewFn = [self](Editor& e, Painter& painter, Vec2 cursor) {
        // Before the first vertex there is no last point to stretch from, and back() on an empty
        // vector is undefined.
        if (self->points.empty()) return;
        drawRubberBand(e, painter, self->points.back().xy(), cursor);
        self->drawCurrentMark(e, painter);
    };
    return c;
}

std::unique_ptr<Command> cLinePointNumber() {
    struct C : Chain {
        TypedPoints typed;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    // The leg to the point taken, once its question (if any) is settled; back to the next point.
    const auto take = [self](Editor& e) -> int {
        // Index 0 is the one entry, since the handler clears the list and adds a single text each
        // time. Null adds no leg.
        if (const CogoPoint* p = self->typed.taken(e.doc, 0)) self->addCogoLeg(e, cogoPosition(*p));
        return 0;
    };
    c->addStep(
        kStepNumber,
        [self] {
            return std::string(self->points.empty() ? "Numero do primeiro ponto"
                                                    : "Numero do proximo ponto [Desfazer]");
        },
        [self, take](Editor& e, const Input& in) -> int32_t {
            if (isEnter(in) || in.kind != kInputText) return kFinish;
            if (isUndoWord(in.text)) {
                self->undoLeg(e);
                return kStay;
            }
            self->typed.clear();
            self->typed.add(e.doc, in.text);
            // front() is valid because add() appends an entry even for an unknown number. Refusing
            // here keeps an unknown number from reaching take, which would skip it without a word.
            if (self->typed.answering.front().empty()) {
                e.warn("Ponto " + in.text + " nao encontrado.", {in.text});
                return kStay;
            }
            // Where two points answer to it, which one is asked.
            const int next = askQuestions(e, self->typed.questions, 1, take);
            return next == 0 ? kStay : next;
        });
    addQuestions(self, &self->typed.questions, take);
    c->previewFn = [self](Editor& e, Painter& painter, Vec2) { self->drawCurrentMark(e, painter); };
    return c;
}

std::unique_ptr<Command> cLineNorthEast(bool grid) {
    // north carries the first answer over to the second step; grid only changes the wording of the
    // prompts.
    struct C : Chain {
        double north = 0;
        bool grid = false;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    self->grid = grid;
    c->addStep(
        kStepNumber,
        [self] { return std::string(self->grid ? "Norte da malha" : "Norte (N)") + undoSuffix(*self) + "  (ou N,E)"; },
        [self](Editor& e, const Input& in) -> int32_t {
            if (isEnter(in) || in.kind != kInputText) return kFinish;
            if (isUndoWord(in.text)) {
                self->undoLeg(e);
                return kStay;
            }
            double n = 0, east = 0;
            // The pair is tried before the single number: when both coordinates are typed at once,
            // the leg is added here and the east step is skipped.
            if (readNorthEast(in.text, n, east)) {
                self->addCogoLeg(e, {east, n, 0});
                return kStay;
            }
            if (!parseNum(in.text, n)) {
                e.warn("Valor invalido.");
                return kStay;
            }
            self->north = n;
            return 1;
        });
    c->addStep(
        kStepNumber, [self] { return std::string(self->grid ? "Leste da malha" : "Leste (E)"); },
        [self](Editor& e, const Input& in) -> int32_t {
            double east = 0;
            // Enter does not end the command here: a kInputEnter input gets the warning and the
            // east is asked again, since a north alone makes no vertex.
            if (in.kind != kInputText || !parseNum(in.text, east)) {
                e.warn("Valor invalido.");
                return kStay;
            }
            self->addCogoLeg(e, {east, self->north, 0});
            return 0;
        });
    c->previewFn = [self](Editor& e, Painter& painter, Vec2) { self->drawCurrentMark(e, painter); };
    return c;
}

std::unique_ptr<Command> cLineLatLon() {
    // The latitude waits here until the longitude is typed, because the conversion needs both.
    struct C : Chain {
        double latitude = 0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addStep(
        kStepNumber, [self] { return "Latitude (ex.: -1.75 ou 1d45'00S)" + undoSuffix(*self); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (isEnter(in) || in.kind != kInputText) return kFinish;
            if (isUndoWord(in.text)) {
                self->undoLeg(e);
                return kStay;
            }
            double lat = 0;
            if (!parseLatLon(in.text, false, lat)) {
                e.warn("Latitude invalida.");
                return kStay;
            }
            self->latitude = lat;
            return 1;
        });
    c->addStep(
        kStepNumber, [] { return std::string("Longitude (ex.: -55.9 ou 55d54'00W)"); },
        [self](Editor& e, const Input& in) -> int32_t {
            double lon = 0;
            if (in.kind != kInputText || !parseLatLon(in.text, true, lon)) {
                e.warn("Longitude invalida.");
                return kStay;
            }
            // Zone 0 stands for no zone yet, and the first longitude fixes it before the
            // conversion below uses the document. With latitude -1.75 and longitude -55.9 the
            // message reads 21S; a latitude of exactly 0 counts as north.
            if (e.doc.utmZone == 0) {
                // The zone is part of the drawing: setting it is an undo step of its own.
                e.pushUndo();
                e.doc.utmZone = utmZoneOf(lon);
                e.doc.utmSouth = self->latitude < 0;
                e.print("Fuso UTM definido: " + std::to_string(e.doc.utmZone) + (e.doc.utmSouth ? "S" : "N"));
            }
            double east = 0, north = 0;
            // A failed conversion goes back to the latitude, as both values have to be typed
            // again.
            if (!geoToDrawing(e.doc, self->latitude, lon, east, north)) {
                e.warn("O sistema de coordenadas do desenho nao aceita latitude/longitude.");
                return 0;
            }
            // The UTM range applies only while drawingCrs reports kind 0; with other kinds the
            // converted point is taken without this test.
            if (drawingCrs(e.doc).kind == 0 && !withinUtmRange(east, north, e.doc.utmSouth)) {
                e.warn("Ponto fora da faixa util do fuso " + std::to_string(e.doc.utmZone) +
                        (e.doc.utmSouth ? "S" : "N") + " (" + utmRangeText(e.doc.utmSouth) +
                        "): confira a latitude e a longitude.");
                return 0;
            }
            self->addCogoLeg(e, {east, north, 0});
            return 0;
        });
    c->previewFn = [self](Editor& e, Painter& painter, Vec2) { self->drawCurrentMark(e, painter); };
    return c;
}

} // namespace kz
