// What ANALISE records of its rows: notes at the objects, a table, or a CSV file.
#include <cmath>
#include <numbers>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/csv_text.h"
#include "core/document/text/number_text.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/struct/analysis_tool.h"
#include "core/tables/insert_table.h"

namespace kz {

namespace {

constexpr const char* kLayer = "ANALISE";
constexpr double kDeg = 180 / std::numbers::pi;

// A figure of a note or of the table, as a person reads it; the CSV keeps the point.
std::string f3(double v) { return formatComma(v, 3); }

// Adds one line at z 0. The caller must have ensured the layer and opened the undo step.
void addNoteLine(Editor& e, Vec2 a, Vec2 b, int32_t color) {
    Entity line = makeEntity(EntLine, kLayer);
    line.vertices = {{a.x, a.y, 0}, {b.x, b.y, 0}};
    line.color = color;
    e.doc.addEntity(std::move(line));
}

} // namespace

// Adds a single text at z 0 and does not create the layer; addAnalysisNotes ensures it before its
// first call.
void addAnalysisNote(Editor& editor, Vec2 at, const std::string& text, double height) {
    Entity t = makeEntity(EntText, kLayer);
    t.vertices = {{at.x, at.y, 0}};
    t.text = text;
    t.height = height;
    editor.doc.addEntity(std::move(t));
}

// Numbers and annotates each row in the order given. The table, the CSV and the printed report
// count the same rows in the same way, so note 3 is their row 3. Sizes and shifts are multiples of
// the label height, so the layout scales with it.
void addAnalysisNotes(Editor& e, bool axis, const std::vector<AnalysisRow>& rows) {
    e.doc.ensureLayer(kLayer, 4);
    const double h = e.doc.labelTextHeight();
    int32_t k = 0;
    for (const AnalysisRow& row : rows) {
        const AnalyzedObject& o = row.object;
        const AnalysisRelation& r = row.relation;
        ++k;
        // An object centred on the reference line gets no connecting line, which would have no
        // length.
        if (length(o.centre - r.footPoint) > 1e-9) addNoteLine(e, o.centre, r.footPoint, 256);
        if (!o.circular)
            addNoteLine(e, o.centre - o.direction * (0.6 * o.length), o.centre + o.direction * (0.6 * o.length), 256);
        addAnalysisNote(e, o.centre + Vec2{0.4 * h, 0.4 * h}, std::to_string(k), 1.2 * h);
        std::string detail = "af " + f3(r.offset);
        if (!o.circular)
            detail += "  ang " + analysisAngleText(r.angle) + " (" + inclinationText(r.angle) + ")";
        addAnalysisNote(e, {o.centre.x + 0.4 * h, o.centre.y - 1.2 * h}, detail, 0.8 * h);
        // An axis has no outline to be clear of, and touching or overlapping objects would give a
        // line of no length.
        if (r.hasClearance && !axis && r.clearance > 1e-9) {
            addNoteLine(e, r.objectPoint, r.referencePoint, 1);
            addAnalysisNote(e, (r.objectPoint + r.referencePoint) * 0.5 + Vec2{0.3 * h, 0.3 * h},
                            "folga " + f3(r.clearance), 0.75 * h);
        }
    }
}

// Builds the text that exportAnalysisCsv writes. A row has the thirteen fields of the heading even
// when there is no clearance, whose field is then left empty so that the later columns keep their
// place. The slope is the tangent in percent without sign: 45 degrees gives 100.
std::string analysisCsv(const std::vector<AnalysisRow>& rows) {
    std::string out = "N;Tipo;Centro E;Centro N;Comprimento;Largura;Angulo (graus);Inclinacao (%);Afastamento;Ao "
                      "longo;Folga minima;Dist. centros;Desnivel\n";
    auto f4 = [](double v) { return formatFixed(v, 4); };
    int32_t k = 0;
    for (const AnalysisRow& row : rows) {
        const AnalyzedObject& o = row.object;
        const AnalysisRelation& r = row.relation;
        // A type carries a block or alignment name typed by someone: it must neither split the
        // row nor be run as a formula.
        out += std::to_string(++k) + ";" + csvField(neutraliseFormula(o.typeName)) + ";" + f4(o.centre.x) + ";" +
            f4(o.centre.y) + ";" + f4(o.length) + ";" + f4(o.width) + ";" + f4(r.angle * kDeg) + ";" +
            f4(std::fabs(std::tan(r.angle)) * 100) + ";" + f4(r.offset) + ";" + f4(r.along) + ";" +
            (r.hasClearance ? f4(r.clearance) : std::string()) + ";" + f4(r.centreDistance) + ";" +
            f4(r.elevationDifference) + "\n";
    }
    return out;
}

void exportAnalysisCsv(Editor& e, const std::vector<AnalysisRow>& rows) {
    // Without a host there is no file dialog to ask for a path, so nothing is exported.
    if (!e.host) return;
    const std::string path = e.host->saveFileDialog("Exportar analise (CSV)", "CSV (*.csv)|*.csv", "csv");
    // An empty path means that no file was chosen; the export ends without a message.
    if (path.empty()) return;
    std::string error;
    if (writeFileAtomically(path, analysisCsv(rows), error)) e.print("Analise exportada: " + path);
    else e.warn("Erro: " + error);
}

// Fills a table with the rows and hands it to insertTable. The undo step and the change mark are
// left to the command's steps.
void insertAnalysisTable(Editor& e, Vec2 corner, const AnalyzedObject& reference, bool axis,
                         const std::vector<AnalysisRow>& rows) {
    e.doc.ensureLayer(kLayer, 4);
    const std::vector<std::string> headers = {"N.",          "Tipo",     "Centro E",   "Centro N",
                                              "Compr. x larg.", "Angulo (graus)", "Inclinacao", "Afastamento",
                                              "Ao longo",    "Folga min.", "Dist. centros"};
    // Headers, widths and the cells of a row match by position, eleven of each, so a column must
    // be added or removed in the three lists together.
    const std::vector<double> widths = {4, 14, 11, 12, 13, 10, 9, 9, 9, 8, 10};
    std::vector<std::vector<std::string>> cells;
    int32_t k = 0;
    for (const AnalysisRow& row : rows) {
        const AnalyzedObject& o = row.object;
        const AnalysisRelation& r = row.relation;
        // A dash marks a figure that does not exist: angle and slope of a circle, or the clearance
        // to an axis. A zero there would read as a measured value.
        cells.push_back({std::to_string(++k), shownTypeName(o), f3(o.centre.x), f3(o.centre.y),
                         f3(o.length) + " x " + f3(o.width), o.circular ? "-" : f3(r.angle * kDeg),
                         o.circular ? "-" : inclinationText(r.angle), f3(r.offset), f3(r.along),
                         r.hasClearance && !axis ? f3(r.clearance) : "-", f3(r.centreDistance)});
    }
    insertTable(e, corner, OwnText("ANALISE - referencia: {}", {shownTypeName(reference)}), headers, cells, widths, e.doc.labelTextHeight(),
                kLayer);
}

} // namespace kz
