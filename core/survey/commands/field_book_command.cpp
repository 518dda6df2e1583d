// CADERNETA: a total-station field book of any format read, its traverse adjusted with the
// drawing's tolerances and drawn: station and side-shot COGO points, the traverse polyline and
// its coordinate and closure tables, the report on the command line.
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/change_within_memory.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/host/allocation_guard.h"
#include "core/survey/commands/book_control.h"
#include "core/survey/commands/result_tables.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_points.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/fieldbook/field_book_identity.h"
#include "core/survey/fieldbook/field_book_load.h"
#include "core/survey/text/lines_fields.h"
#include "core/survey/traverse/traverse.h"

namespace kz::survey {

namespace {

struct FieldBookCommand : W {
    std::string path;
    SourceFile file; // the book as the points it draws record it: its path, bytes and observations
    FieldBook book;
    BookControl control;
    int compensation = 0;
    TraverseResult result;
    int32_t compensationStep = kNext;
    int32_t confirmStep = kFinish; // the question asked before a traverse outside its tolerance is drawn
};

// The drawing's control added to the book once nothing is left to ask; then the compensation.
int takeControl(FieldBookCommand& c, Editor& ed) {
    std::vector<LineKind> kinds;
    const std::vector<std::string> said = c.control.apply(ed.doc, c.book, &kinds);
    for (size_t k = 0; k < said.size(); ++k) ed.print(said[k], kinds[k]);
    std::string line = c.path + ": " + std::to_string(c.book.observations.size()) + " observacoes, " +
                       std::to_string(c.book.knownPoints.size()) +
                       " pontos de coordenada conhecida (caderneta + desenho).";
    if (c.book.skipped > 0) {
        line += ' ';
        line += std::to_string(c.book.skipped);
        line += " linha(s) ignorada(s).";
    }
    ed.print(line, c.book.skipped > 0 ? LineKind::Warning : LineKind::Plain); // lines left out warn
    if (c.book.cutLine > 0) ed.warn("Aviso: " + c.path + ": " + cutLineText(c.book.cutLine) + ".");
    return c.compensationStep;
}

// Once the questions of one stage are settled: those of the next, else the control taken.
int afterQuestions(FieldBookCommand& c, Editor& ed) {
    return c.control.askMore(ed.doc, c.book) ? kStay : takeControl(c, ed);
}

int loadBook(FieldBookCommand& c, Editor& ed) {
    c.book = FieldBook{};
    c.file = SourceFile{c.path};
    std::string error;
    if (!loadFieldBook(c.path, c.book, error, &c.file.digest)) {
        ed.warn("Erro: " + error);
        return kFinish;
    }
    c.file.observed = observedIdentity(c.book);
    c.file.sights = observationDigests(c.book);
    c.control.begin(ed.doc, c.book, c.file, ed.traverseParams(0));
    // What the drawing cannot tell is asked first (step 1).
    return askQuestions(ed, c.control.questions(), 1, [&c](Editor& e) { return afterQuestions(c, e); });
}

std::string heightText(bool has, double h) { return has ? formatComma(h, 3) : "-"; }

bool withinTolerance(const TraverseResult& r) { return r.angularOk && r.linearOk && r.heightOk; }

// The points, the traverse and its tables as one undo step inside the memory guard: a book of
// millions of side shots draws as many points and rows, and memory running out anywhere in it
// leaves the drawing as it was, said as a message.
int drawTraverse(FieldBookCommand& c, Editor& ed) {
    const TraverseResult& r = c.result;
    std::vector<std::pair<std::string, LineKind>> said; // printed once the change stands
    std::string error;
    const bool done = changeWithinMemory(
        ed, error, c.path + ": ",
        "memória insuficiente para criar os pontos e desenhar a poligonal e as tabelas: o desenho ficou como estava",
        [&] {
            Document& doc = ed.doc;
            doc.ensureLayer("LEV-POLIGONAL", 1);
            doc.ensureLayer("LEV-TABELAS", 7);
            const std::string stem = fileStem(c.path);
            const int32_t group = doc.addGroup("Poligonal " + stem, true);
            const size_t firstEntity = doc.entities.size();

            // Every station the book surveys or fixes, the first included, and every side shot is a
            // point of the drawing, unless the drawing holds it already (BookControl::holding): the
            // point this book drew under that name, wherever the user moved it since, or the control it
            // was fixed on. A point of another job that shares its name or stands next to it is not it.
            std::vector<std::string> held;
            const std::vector<bool> inDrawing = c.control.holding(doc, c.book, r, held);
            // What the user said of the drawing's points, recorded on them.
            c.control.recordAnswers(doc, c.book);
            std::vector<NamedPoint> made;
            made.reserve(inDrawing.size());
            Box box;
            std::vector<Vec2> vertices;
            for (size_t i = 0; i < r.points.size(); ++i) {
                const TraversePoint& s = r.points[i];
                vertices.push_back({s.east, s.north});
                box.add(Vec2{s.east, s.north});
                if (!inDrawing[i]) made.push_back({s.name, s.east, s.north, s.hasHeight ? s.height : 0, "EST " + s.name});
            }
            for (size_t i = 0; i < r.radiated.size(); ++i) {
                const RadiatedPoint& p = r.radiated[i];
                box.add(Vec2{p.east, p.north});
                if (!inDrawing[r.points.size() + i])
                    made.push_back({p.name, p.east, p.north, p.hasHeight ? p.height : 0, p.description});
            }
            ed.addPolyline("LEV-POLIGONAL", vertices, r.kind == 1, 256);
            PointNumbers numbers(doc);
            size_t created = 0;
            for (int32_t number : addNamedPoints(doc, made, numbers, &c.file)) created += number != 0 ? 1 : 0;

            std::vector<std::vector<std::string>> rows;
            rows.reserve(r.points.size());
            for (size_t i = 0; i < r.points.size(); ++i) {
                const TraversePoint& s = r.points[i];
                rows.push_back({s.name, i == 0 ? std::string() : dmsText(s.azimuth, 0),
                                i == 0 ? std::string() : formatComma(s.distance, 3), formatComma(s.east, 3),
                                formatComma(s.north, 3), heightText(s.hasHeight, s.height)});
            }
            const double h = doc.labelTextHeight();
            insertResultAndClosure(ed, box.valid() ? Vec2{box.xmax + 8 * h, box.ymax} : Vec2{0, 0}, box,
                                   OwnText("POLIGONAL - {}", {stem}),
                                   {"Estacao", "Azimute", "Distancia (m)", "E (m)", "N (m)", "Cota (m)"}, rows,
                                   {12, 12, 11, 13, 14, 10}, "FECHAMENTO", r.report);

            said.emplace_back(std::to_string(created) +
                                  " ponto(s) COGO criados (estacoes e irradiacoes); poligonal na camada LEV-POLIGONAL.",
                              LineKind::Plain);
            for (const std::string& why : held) said.emplace_back(why, LineKind::Plain);
            if (numbers.renumbered() > 0)
                said.emplace_back("Aviso: " + renumberedText(numbers.renumbered()) + ".", LineKind::Warning);
            doc.meta["LEV:ULTIMA"] = r.report.empty() ? std::string() : r.report.front();
            // The entities of this command without a group of their own join the traverse's group.
            for (size_t i = firstEntity; i < doc.entities.size(); ++i)
                if (doc.entities[i].group == 0) doc.entities[i].group = group;
            ed.markChanged(Change::Drawing);
        });
    if (!done) {
        ed.warn("Erro: " + error);
        return kFinish;
    }
    for (const auto& [line, kind] : said) ed.print(line, kind);
    ed.zoomExtents();
    return kFinish;
}

// The traverse computed and reported; drawn at once when it closes within its tolerances, else
// only once the user says so.
int computeTraverse(FieldBookCommand& c, Editor& ed) {
    // A book of millions of observations may not fit beside the drawing: said like a reader's failure.
    std::string memory;
    if (!readWithinMemory(
            memory, [&] { return c.path + ": "; },
            [&] {
                c.result = adjustTraverse(c.book, ed.traverseParams(c.compensation));
                return true;
            })) {
        c.result = TraverseResult{};
        ed.warn("Erro: " + memory);
        return kFinish;
    }
    if (!c.result.ok) {
        ed.warn("Poligonal nao calculada: " + c.result.error + ".");
        return kFinish;
    }
    if (const std::string bad = firstPointOutOfRange(c.result); !bad.empty()) {
        ed.warn("Poligonal nao calculada: coordenada calculada fora do alcance do programa (ponto " + bad + ").");
        return kFinish;
    }
    for (size_t i = 0; i < c.result.report.size(); ++i) ed.print(c.result.report[i], c.result.reportKinds[i]);
    if (withinTolerance(c.result)) return drawTraverse(c, ed);
    ed.print("ATENCAO: fechamento fora da tolerancia (CONFIGLEVANTAMENTO ajusta os limites conforme a classe da "
             "NBR 13133).",
             LineKind::Warning);
    return c.confirmStep;
}

} // namespace

std::unique_ptr<Command> cFieldBook() {
    auto c = std::make_unique<FieldBookCommand>();
    FieldBookCommand* self = c.get();
    fileFirst(self, "Abrir caderneta de estacao total",
              "Caderneta (*.gsi;*.jxl;*.sdr;*.raw;*.rw5;*.csv;*.txt)|*.gsi;*.jxl;*.jobxml;*.sdr;*.raw;*.rw5;*.csv;*.txt",
              &self->path, [self](Editor& ed) { return loadBook(*self, ed); });
    addQuestions(self, &self->control.questions(), [self](Editor& ed) { return afterQuestions(*self, ed); });
    self->compensationStep = int32_t(self->steps.size());
    addOpt(self, "Compensacao", {"Bowditch", "Transito"}, &self->compensation,
           [self](Editor& ed) { return computeTraverse(*self, ed); });
    self->confirmStep =
        addOutOfToleranceStep(self, "Fechamento fora da tolerancia: criar os pontos e a poligonal mesmo assim?",
                              [self](Editor& ed) { return drawTraverse(*self, ed); });
    return c;
}

} // namespace kz::survey
