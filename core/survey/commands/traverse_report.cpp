// RELPOLIGONAL: the signed A4 PDF report of a field book's traverse adjustment, checked against
// the drawing's tolerances or those of a survey class. The drawing is not changed.
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/commands/api/step_machine.h"
#include "core/document/text/local_date.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/text/accents.h"
#include "core/document/text/number_text.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/same_path.h"
#include "core/pdf/pdf_report.h"
#include "core/survey/commands/book_control.h"
#include "core/survey/commands/survey_points.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_report.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/fieldbook/field_book_identity.h"
#include "core/survey/fieldbook/field_book_load.h"
#include "core/survey/text/limit_text.h"
#include "core/survey/text/lines_fields.h"
#include "core/survey/traverse/survey_classes.h"
#include "core/survey/traverse/traverse.h"

namespace kz {

// Turns a field book into an adjusted traverse and lays the result out as a PDF, asking on the way
// for whatever the drawing's control leaves open. cTraverseReport builds the steps, whose
// callbacks share one TraverseReportCommand: loadReportBook fills its book, takeReportControl adds
// the control to it, and then the options and the path are chosen. The control has to be in the
// book before writeTraverseReport runs, because the adjustment works on that book. The adjustment
// is done before the PDF is begun, so a traverse that cannot be computed ends in a warning and no
// file.
std::string todayText() { return dateText(localToday()); }

// Builds the proposed path from the drawing's own: "obra/lote.dwg" with "_poligonal" gives
// "obra/lote_poligonal.pdf". A drawing not saved yet has no path, and gets the plain name
// "Desenho" with the suffix.
std::string reportPathBeside(const Document& doc, const std::string& suffix) {
    if (doc.filePath.empty()) return "Desenho" + suffix + ".pdf";
    const size_t slash = doc.filePath.find_last_of("/\\");
    const size_t dot = doc.filePath.rfind('.');
    // A dot counts as an extension only after the last slash. In "a.b/lote" the dot is at 1 and
    // the slash at 3, so nothing is cut and the folder name stays whole.
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExt ? doc.filePath.substr(0, dot) : doc.filePath) + suffix + ".pdf";
}

// The result says whether a dialog was shown, not whether a file was chosen. False sends the
// caller on to ask for the path in another way; a cancelled dialog still returns true, with path
// left empty and then not called.
bool Editor::askReportPath(const std::string& title, const std::string& filter, const std::string& ext,
                           std::string& path, const std::function<void(Editor&)>& then) {
    if (!dialogsAllowed() || !host->hasFileDialogs()) return false;
    std::string proposed;
    if (ext == "pdf") {
        // The suffix is picked by a word in the dialog title, so rewording a caller's title can
        // change the proposed name. "Salvar relatorio da poligonal" gives "_poligonal"; a title
        // with both words takes "_monografia", which is tested first.
        const std::string suffix = title.find("monografia") != std::string::npos ? "_monografia"
                                   : title.find("poligonal") != std::string::npos ? "_poligonal"
                                                                                  : "";
        proposed = reportPathBeside(doc, suffix);
    }
    path = host->saveFileDialog(title, filter, ext, proposed);
    if (!path.empty()) then(*this);
    return true;
}

namespace survey {

namespace {

// Alpha is in the top byte and red in the lowest, so 0xBE at the end is the red of kRed and 0x5A
// in the middle the green of kGreen.
constexpr uint32_t kBlack = 0xFF000000u, kRed = 0xFF0000BEu, kGreen = 0xFF005A00u;

// State kept between the steps. The step callbacks point into this object, so its fields must stay
// where they are while the command lives.
struct TraverseReportCommand : W {
    std::string bookPath, pdfPath, format;
    FieldBook book;
    BookControl control;
    int compensation = 0;
    // 0 takes the drawing's tolerances; from 1 on it is the position in surveyClasses() plus one.
    int klass = 0;
    // Index of the compensation question, set by cTraverseReport once the steps before it exist.
    // takeReportControl returns it to jump there from whichever step settled the last question.
    int32_t compensationStep = kNext;
};

// The drawing's control added to the book once nothing is left to ask; then the compensation.
int takeReportControl(TraverseReportCommand& c, Editor& ed) {
    std::vector<LineKind> kinds;
    const std::vector<std::string> said = c.control.apply(ed.doc, c.book, &kinds);
    // Messages and kinds are read in parallel, so apply must give one kind for each message.
    for (size_t k = 0; k < said.size(); ++k) ed.print(said[k], kinds[k]);
    return c.compensationStep;
}

// Once the questions of one stage are settled: those of the next, else the control taken.
int afterReportQuestions(TraverseReportCommand& c, Editor& ed) {
    // Called after the load and again after each round of answers. While askMore finds something
    // further to ask the command stays on the question step; the control is applied once, when it
    // finds nothing.
    return c.control.askMore(ed.doc, c.book) ? kStay : takeReportControl(c, ed);
}

int loadReportBook(TraverseReportCommand& c, Editor& ed) {
    // Starts from an empty book, so nothing of an earlier load mixes with this one.
    c.book = FieldBook{};
    std::string text, error;
    readWholeFile(c.bookPath, text, error, size_t(1) << 30);
    // The format is found from the path and the content together, and is kept just to be shown
    // beside the book's name in the report.
    c.format = std::string(detectFieldBookFormat(c.bookPath, text));
    text.clear();
    // What the read for the format left here is dropped, so the message shown below is the one
    // loadFieldBook gives.
    error.clear();
    SourceFile file{c.bookPath};
    if (!loadFieldBook(c.bookPath, c.book, error, &file.digest)) {
        ed.warn("Erro: " + error);
        return kFinish;
    }
    // A cut line is a warning and not a refusal: the report goes on with what was read.
    if (c.book.cutLine > 0) ed.warn("Aviso: " + c.bookPath + ": " + cutLineText(c.book.cutLine) + ".");
    // Identity and digests are taken from the book as loaded, before takeReportControl adds the
    // drawing's points. Taken later, they would describe more than the file holds.
    file.observed = observedIdentity(c.book);
    file.sights = observationDigests(c.book);
    // The compensation has not been asked at this point, so the parameters are those of option 0,
    // Bowditch; writeTraverseReport fetches them again with the real choice.
    c.control.begin(ed.doc, c.book, file, ed.traverseParams(0));
    // What the drawing cannot tell is asked first (step 1).
    return askQuestions(ed, c.control.questions(), 1, [&c](Editor& e) { return afterReportQuestions(c, e); });
}

// A point without a height shows a dash, so it cannot be read as a height of 0,000.
std::string orDash(bool has, double v) { return has ? formatComma(v, 3) : "-"; }

} // namespace

void writeTraverseReport(Editor& ed, const FieldBook& book, const std::string& bookPath, const std::string& format,
                         int compensation, int klass, const std::string& pdfPath) {
    TraverseOptions params = ed.traverseParams(compensation);
    std::string toleranceText = accentuate("valores do desenho (CONFIGLEVANTAMENTO)");
    const auto& classes = surveyClasses();
    // A klass outside 1 to the number of classes keeps the drawing's values and their label. With
    // klass 2 the entry taken is classes[1].
    if (klass >= 1 && size_t(klass) <= classes.size()) {
        const SurveyClass& k = classes[size_t(klass) - 1];
        // A class replaces the angular and linear limits alone; the trigonometric levelling limit,
        // trigK, stays the drawing's and is printed as such.
        params.angularK = k.angularSeconds;
        params.linearRatio = k.linearRatio;
        toleranceText = k.name;
    }
    const TraverseResult r = adjustTraverse(book, params);
    if (!r.ok) {
        ed.warn("Poligonal nao calculada: " + r.error + ".");
        return;
    }
    // The adjustment can succeed and still give coordinates beyond the program's range. The text
    // returned names the first such point, and an empty one means that all passed.
    if (const std::string bad = firstPointOutOfRange(r); !bad.empty()) {
        ed.warn("Poligonal nao calculada: coordenada calculada fora do alcance do programa (ponto " + bad + ").");
        return;
    }
    const Document& doc = ed.doc;
    const MemorialSettings& m = doc.memorial;
    const std::string stem = fileStem(bookPath);
    // The report's own words are shown accented; names, codes and the user's texts as they are.
    PdfReport pdf(accentuate("Gardelmoran 3D - Relatorio da poligonal - ") + stem);
    pdf.ownText = accentuate;
    pdf.title(accentuate("RELATORIO DE AJUSTAMENTO DA POLIGONAL"), 5);
    const double col = 46;
    pdf.keyValue("Caderneta", stem + "  (" + format + ")", col);
    if (!m.propertyName.empty()) pdf.keyValue(accentuate("Imovel / obra"), m.propertyName, col);
    if (!m.owner.empty()) pdf.keyValue(accentuate("Proprietario"), m.owner, col);
    pdf.keyValue("Sistema", isGeoreferenced(doc) ? drawingCrsText(doc) : accentuate("coordenadas do desenho"), col);
    // Kind 1 is closed, 2 is tied to known points, and the rest are reported as open. The same
    // value decides below whether closures are expected and how the stations' table is titled.
    pdf.keyValue("Tipo de poligonal",
                 accentuate(r.kind == 1   ? "Fechada (retorna à partida)"
                            : r.kind == 2 ? "Enquadrada (apoiada em pontos conhecidos)"
                                          : "Aberta (sem verificacao de fechamento)"),
                 col);
    // An open traverse closes on nothing: nothing is compensated.
    pdf.keyValue(accentuate("Compensacao"),
                 accentuate(r.kind == 0             ? "nao aplicada (poligonal aberta)"
                                : compensation != 0 ? "Transito (proporcional às coordenadas)"
                                                    : "Bowditch (proporcional às distancias)"),
                 col);
    pdf.keyValue(accentuate("Classe / tolerancias"), toleranceText, col);
    // A limit of zero or less means none was set, so the words "nao definida" stand in place of a
    // figure such as "1:0", which would read as a real demand.
    const auto limit = [](double value, const std::string& text) {
        return value > 0 ? text : accentuate("nao definida");
    };
    pdf.keyValue("",
                 "angular " + limit(params.angularK, withDecimalComma(limitText(params.angularK)) + "\" x raiz(n)") +
                     ";  linear " + limit(params.linearRatio, "1:" + withDecimalComma(limitText(params.linearRatio))) +
                     ";  " + accentuate("nivelamento trigonometrico ") +
                     limit(params.trigK, withDecimalComma(limitText(params.trigK)) + " mm x raiz(km)"),
                 col);
    pdf.keyValue("Data", m.placeAndDate.empty() ? todayText() : m.placeAndDate, col);

    pdf.section(accentuate("RESULTADO DO FECHAMENTO"));
    std::vector<std::vector<std::string>> closure;
    // The situation of a closure: the verdict of a check made, else that it was not made.
    const auto situation = [](ClosureCheck check) {
        return check == ClosureCheck::Within ? std::string("DENTRO")
            : check == ClosureCheck::Outside ? std::string("FORA")
                                             : accentuate("nao verificada");
    };
    // Without a tolerance the value passed in is ignored, as a printed zero would look like a
    // limit that any error exceeds.
    const auto tolerance = [](ClosureCheck check, const std::string& value) {
        return check == ClosureCheck::NoTolerance ? accentuate("nao definida") : value;
    };
    const bool tied = r.kind != 0;
    // A closure checked against a tolerance reads beside it with the digits its verdict needs.
    const auto checked = [](ClosureCheck check) {
        return check == ClosureCheck::Within || check == ClosureCheck::Outside;
    };
    if (r.angularTested) {
        // The sign is dropped: errors of -8 and +8 seconds are equally far from closing. The last
        // argument tells which side of the limit the verdict fell on, so the two texts can agree
        // with it.
        const ClosureTexts angular =
            angleClosureTexts(std::fabs(r.angularError), r.angularTolerance, r.angularCheck != ClosureCheck::Outside);
        // Each closure row needs four cells, the fourth being the situation, because the table's
        // colour callback reads index 3.
        closure.push_back(
            {accentuate("Erro angular"),
             withDecimalComma(checked(r.angularCheck) ? angular.closure : dmsText(std::fabs(r.angularError), 1)),
             tolerance(r.angularCheck, withDecimalComma(angular.tolerance)), situation(r.angularCheck)});
    }
    // A tied traverse whose azimuth closure was not observed still gets a row, so the reader sees
    // that the check is absent and does not take it as passed.
    if (!r.angularTested && tied)
        closure.push_back(
            {accentuate("Erro angular (sem visada de fechamento do azimute)"), "-", "-", situation(r.angularCheck)});
    if (r.linearTested) {
        // The linear error has no limit of its own, hence the dash and the empty situation; it is
        // judged in the next row, through the relative precision.
        closure.push_back(
            {"Erro linear (fE " + formatComma(r.closureE, 3) + " / fN " + formatComma(r.closureN, 3) + ")",
             formatComma(r.closureTotal, 3) + " m", "-", ""});
        // "sem erro" where the closure is below what the table shows, never beside a FORA: a limit
        // above the precision (LEV:LINREL 1e9 against 1:20000000) is said as missed by its figure.
        const bool noError =
            (r.closureTotal < 1e-6 || r.precision > 10000000) && r.linearCheck != ClosureCheck::Outside;
        // A precision of 12000000 that is within its tolerance reads "sem erro"; the same figure
        // judged Outside is printed, so the reader can see what missed the limit.
        closure.push_back({accentuate("Precisao relativa (perimetro ") + formatComma(r.perimeter, 2) + " m)",
                           noError ? accentuate("sem erro") : "1:" + formatComma(r.precision, 0),
                           tolerance(r.linearCheck, "1:" + withDecimalComma(limitText(params.linearRatio))),
                           situation(r.linearCheck)});
    }
    // Without a tolerance (LEV:TRIGK 0) the height closure is measured but checked against nothing.
    if (r.heightTested) {
        // Heights are held in metres and shown in millimetres: an error of 0.0123 reads as 12,3
        // mm. Error and tolerance are scaled alike, so the comparison does not change.
        const ClosureTexts height =
            closureTexts(r.heightError * 1000, r.heightTolerance * 1000, r.heightCheck != ClosureCheck::Outside, 1);
        closure.push_back(
            {accentuate("Erro de nivelamento trigonometrico"),
             (checked(r.heightCheck) ? withDecimalComma(height.closure) : formatComma(r.heightError * 1000, 1)) + " mm",
             tolerance(r.heightCheck, withDecimalComma(height.tolerance) + " mm"), situation(r.heightCheck)});
    } else if (tied && !r.heightNotMeasured.empty())
        closure.push_back({accentuate("Nivelamento trigonometrico (" + r.heightNotMeasured + ")"), "-", "-",
                           situation(r.heightCheck)});
    // Reached when no check was made and none was expected, so the table never comes out without
    // rows.
    if (closure.empty()) closure.push_back({accentuate("Poligonal aberta: sem verificacao"), "-", "-", "-"});
    pdf.table({accentuate("Verificacao"), "Obtido", accentuate("Tolerancia"), accentuate("Situacao")}, closure, {80, 32, 32, 22}, 3.0,
              [&closure](int32_t row) {
                  // The colour depends on the exact word given by the situation lambda above;
                  // changing "FORA" there alone would leave failed rows black. The bounds test
                  // keeps a row number outside the data from indexing closure.
                  return row >= 0 && size_t(row) < closure.size() && closure[size_t(row)][3] == "FORA" ? kRed : kBlack;
              });
    const TraverseVerdict verdict = traverseVerdict(r);
    // Green needs both a pass and nothing left unchecked. A traverse that passed some checks but
    // missed others is written in black, and any failure in red.
    const bool complete = verdict.passed() && verdict.notChecked.empty();
    pdf.paragraph(accentuate(traverseConclusion(r)), 3.4, true, false,
                  verdict.failed() ? kRed
                      : complete   ? kGreen
                                   : kBlack);
    for (const std::string& line : r.report) pdf.paragraph(line, 3.0, false, false, 0xFF3C3C3Cu);

    pdf.section(accentuate("OBSERVACOES DE CAMPO"));
    std::vector<std::vector<std::string>> obs;
    obs.reserve(book.observations.size());
    for (const Observation& o : book.observations)
        obs.push_back({o.station, o.target, std::string(1, o.kind), dmsText(o.hz, 0),
                       o.distanceIsHorizontal ? std::string("-") : dmsText(o.zenith, 0), formatComma(o.distance, 3),
                       formatComma(o.instrumentHeight, 3), formatComma(o.targetHeight, 3), o.description});
    // Headers, widths and the cells of each row are matched by position, nine of each; a new
    // column has to be added to all three.
    pdf.table({accentuate("Estacao"), "Visado", "Tipo", "Hz", "Zenital", "Dist. (m)", "AI", "AP", accentuate("Codigo")}, obs,
              {16, 16, 8, 22, 22, 18, 11, 11, 20}, 2.6);

    pdf.section(
        accentuate(tied ? "COORDENADAS COMPENSADAS DAS ESTACOES" : "COORDENADAS DAS ESTACOES (SEM COMPENSACAO)"));
    std::vector<std::vector<std::string>> stations;
    for (size_t i = 0; i < r.points.size(); ++i) {
        const TraversePoint& s = r.points[i];
        // The first point is where the traverse starts, with no leg leading to it, so its azimuth
        // and distance are left blank.
        stations.push_back({s.name, i == 0 ? std::string() : dmsText(s.azimuth, 0),
                            i == 0 ? std::string() : formatComma(s.distance, 3), formatComma(s.east, 3),
                            formatComma(s.north, 3), orDash(s.hasHeight, s.height)});
    }
    pdf.table({accentuate("Estacao"), "Azimute", accentuate("Distancia (m)"), "E (m)", "N (m)", "Cota (m)"}, stations, {18, 26, 22, 30, 32, 20},
              2.8);
    if (!r.radiated.empty()) {
        pdf.section("PONTOS IRRADIADOS");
        std::vector<std::vector<std::string>> shots;
        for (const RadiatedPoint& p : r.radiated)
            shots.push_back({p.name, p.station, p.description, formatComma(p.east, 3), formatComma(p.north, 3),
                             orDash(p.hasHeight, p.height)});
        pdf.table({"Ponto", accentuate("Estacao"), accentuate("Codigo"), "E (m)", "N (m)", "Cota (m)"}, shots, {18, 18, 30, 30, 32, 20}, 2.8);
    }
    pdf.paragraph(accentuate("Tolerancias conforme a classe adotada da ABNT NBR 13133 (confira os valores na edicao "
                             "vigente da norma). Calculos no plano de projecao do desenho."),
                  2.8, false, true, 0xFF505050u);
    pdf.signature(m.technician.empty() ? accentuate("Responsavel tecnico") : m.technician, m.councilNumber,
                  m.artTrt.empty() ? std::string() : "ART/TRT " + m.artTrt);
    std::string error;
    // The success message comes after this test, so it is never printed for a file that could not
    // be saved.
    if (!pdf.save(pdfPath, &error)) {
        ed.warn("Erro: " + error);
        return;
    }
    // A report on a traverse that failed its tolerances is written all the same, but its message
    // is shown as a warning.
    ed.print("Relatorio da poligonal gravado: " + pdfPath + traverseVerdictNote(r),
             verdict.failed() ? LineKind::Warning : LineKind::Plain);
}

std::unique_ptr<Command> cTraverseReport() {
    auto c = std::make_unique<TraverseReportCommand>();
    TraverseReportCommand* self = c.get();
    fileFirst(self, "Abrir caderneta para o relatorio da poligonal",
              "Caderneta (*.gsi;*.jxl;*.sdr;*.raw;*.rw5;*.csv;*.txt)|*.gsi;*.jxl;*.jobxml;*.sdr;*.raw;*.rw5;*.csv;*.txt",
              &self->bookPath, [self](Editor& ed) { return loadReportBook(*self, ed); });
    addQuestions(self, &self->control.questions(), [self](Editor& ed) { return afterReportQuestions(*self, ed); });
    // Must stay between addQuestions and the compensation's addOpt: the number of steps so far is
    // the index the next one gets. With the file at step 0 and the questions at 1, it is 2.
    self->compensationStep = int32_t(self->steps.size());
    addOpt(self, "Compensacao", {"Bowditch", "Transito"}, &self->compensation, {});
    // "Desenho" holds place 0, so the chosen index is the klass that writeTraverseReport expects.
    // The classes must follow in the order of surveyClasses().
    std::vector<std::string> classes = {"Desenho"};
    for (const SurveyClass& k : surveyClasses()) {
        const std::string name = k.name;
        // The option is the name up to its first space, since an option is typed: "X1 abc" is
        // offered as "X1". A name without spaces is kept whole.
        classes.push_back(name.substr(0, name.find(' ')));
    }
    auto write = [self](Editor& ed) {
        writeTraverseReport(ed, self->book, self->bookPath, self->format, self->compensation, self->klass, self->pdfPath);
    };
    addOpt(self, "Classe de tolerancia (Desenho = valores do CONFIGLEVANTAMENTO)", classes, &self->klass,
           [self, write](Editor& ed) {
               // When no dialog can be shown, kNext leads to the typed path step added below.
               // After a dialog the command ends, even if it was cancelled.
               if (!ed.askReportPath("Salvar relatorio da poligonal", "PDF (*.pdf)|*.pdf", "pdf", self->pdfPath,
                                     [self, write](Editor& e) {
                                         // The path chosen must be neither the open drawing nor
                                         // the field book just read, as saving would replace it
                                         // with the PDF. A refusal writes nothing and still ends
                                         // the command.
                                         if (samePath(self->pdfPath, e.doc.filePath) ||
                                             samePath(self->pdfPath, self->bookPath)) {
                                             e.warn("Erro ao gravar " + self->pdfPath +
                                                     " (e o desenho aberto ou o arquivo lido)");
                                             return;
                                         }
                                         write(e);
                                     }))
                   return kNext;
               return kFinish;
           });
    addSaveStep(self, "Arquivo PDF do relatorio", &self->pdfPath, write, &self->bookPath);
    // Returning hands over ownership without moving the object, so the self pointers held by the
    // steps remain valid.
    return c;
}

} // namespace survey

} // namespace kz
