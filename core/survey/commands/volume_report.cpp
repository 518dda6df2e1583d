// RELVOLUMES: every volume definition computed again and written as an A4 PDF (summary table,
// totals, balance and one cut/fill map page per volume) with the same table as a CSV beside it.
// The drawing keeps only the refreshed results of its definitions.
#include <algorithm>
#include <cmath>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/record_names.h"
#include "core/document/records/volume_row.h"
#include "core/document/text/accents.h"
#include "core/document/text/csv_text.h"
#include "core/document/text/number_text.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/pdf/pdf_report.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_report.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/earthwork/cut_fill_map.h"

namespace kz {

// Both ways of giving a path, dialog or typed, end in the one handler made by addSaveStep, which
// runs writeVolumeReport. That recomputes the drawing's volume rows in place, turns them into text
// rows once and uses these twice: a reworded copy for the PDF table and the originals for the CSV.
// The map pages come after the table and read the results just stored in the same volume rows. The
// CSV is written once the PDF has been saved, under its name with the extension replaced, so
// "a.b/vol" gives "a.b/vol.csv".
std::string volumeCsvPath(const std::string& pdfPath) {
    const size_t dot = pdfPath.rfind('.');
    const size_t slash = pdfPath.find_last_of("/\\");
    const bool inName = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (inName ? pdfPath.substr(0, dot) : pdfPath) + ".csv";
}

// Expects rows of eight cells in the order of this header; writeVolumeReport builds each one so,
// failed ones and the total included.
std::string volumeReportCsv(const std::vector<std::vector<std::string>>& rows) {
    std::string out = "Nome;Terreno;Projeto;Area (m2);Corte (m3);Aterro (m3);Liquido (m3);Fatores\n";
    for (const std::vector<std::string>& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            // Fields are parted by semicolons because the numbers carry a decimal comma: 12,5
            // stays in one cell.
            if (i) out += ';';
            // Names are typed texts; the numbers (a negative net too) and the dashes stay numbers.
            out += csvField(i < 3 ? neutraliseFormula(row[i]) : row[i]);
        }
        out += '\n';
    }
    return out;
}

namespace survey {

namespace {

struct VolumeReportCommand : W {
    std::string pdfPath;
};

std::string factorsText(const VolumeRow& v) { return formatComma(v.cutFactor, 2) + " / " + formatComma(v.fillFactor, 2); }

// The map page of one computed definition; nothing when no triangle has both heights.
void addMapPage(Editor& ed, PdfReport& pdf, const VolumeRow& v) {
    // An empty comparison means the volume is measured against the level v.level, and is passed on
    // as a null surface. A name that finds no surface is a different case, and gives no page.
    Surface* base = ed.doc.findSurfaceByName(v.base);
    Surface* comparison = v.comparison.empty() ? nullptr : ed.doc.findSurfaceByName(v.comparison);
    if (!base || (!v.comparison.empty() && !comparison)) return;
    // The comparison may be null here, hence the test. Borders are built before the map for
    // surfaces without grid columns.
    for (Surface* s : {base, comparison})
        if (s && s->gridColumns == 0) s->buildBorder();
    const CutFillMap map = buildCutFillMap(*base, comparison, v.level);
    // Tested before newPage, so a volume with nothing to draw does not leave a blank page.
    if (map.empty() || !map.box.valid()) return;
    pdf.newPage();
    pdf.section(accentuate("MAPA DE CORTE E ATERRO - ") + shownName(v.name));
    pdf.keyValue("Corte / aterro",
                 formatComma(v.cut, 1) + " m3  /  " + formatComma(v.fill, 1) + " m3   (" + accentuate("area ") + formatComma(v.area, 1) +
                     " m2)",
                 46);
    pdf.keyValue(
        "Maior corte / aterro",
        formatComma(map.extremes.deepestCut(), 2) + " m  /  " + formatComma(map.extremes.highestFill(), 2) + " m", 46);
    const double greatest = map.greatestAbs();
    // The callback holds map and greatest by reference, so figure has to call it before this
    // function returns.
    pdf.figure(150, [&](pdfw::PdfPainter& painter, double x, double y, double w, double h) {
        drawCutFillMap(painter, x, y, w, h, map, greatest);
    });
    pdf.paragraph(accentuate("Azul = corte (projeto abaixo do terreno); vermelho = aterro (projeto acima do "
                             "terreno). Cores em 5 classes iguais ate a maior altura."),
                  2.8, false, true, 0xFF464646u);
}

void writeVolumeReport(Editor& ed, const std::string& path) {
    const MemorialSettings& m = ed.doc.memorial;
    // The report's own words are shown accented; names and the user's texts as they are (the CSV
    // beside keeps its plain header for the spreadsheets that read it).
    PdfReport pdf(accentuate("Gardelmoran 3D - Relatorio de volumes de corte e aterro"));
    pdf.ownText = accentuate;
    pdf.title(accentuate("RELATORIO DE VOLUMES DE CORTE E ATERRO"), 5);
    if (!m.propertyName.empty()) pdf.keyValue(accentuate("Obra / imovel"), m.propertyName, 46);
    pdf.keyValue("Data", m.placeAndDate.empty() ? todayText() : m.placeAndDate, 46);
    pdf.keyValue(accentuate("Calculo"),
                 accentuate("prismas entre as superficies (TIN x TIN ou TIN x cota), fatores de empolamento/contracao "
                            "aplicados"),
                 46);

    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> failed;
    double area = 0, cut = 0, fill = 0;
    int32_t counted = 0;
    // Taken by reference and not as a copy: computeVolume refreshes the drawing's own row, which
    // the table and the map pages read again below.
    for (VolumeRow& v : ed.doc.volumeRows) {
        std::string error;
        const bool ok = ed.computeVolume(v, &error);
        std::vector<std::string> row = {v.name, v.base,
                                        v.comparison.empty() ? "cota " + formatComma(v.level, 2) : v.comparison};
        if (ok) {
            // Same order as the headers: area, cut, fill, net.
            for (double x : {v.area, v.cut, v.fill, netVolume(v.cut, v.fill)}) row.push_back(formatComma(x, 1));
            area += v.area;
            cut += v.cut;
            fill += v.fill;
            ++counted;
        } else {
            // A failed volume keeps its row, with three dashes and the reason in the net column,
            // so the cells still number eight. It adds nothing to the totals.
            row.insert(row.end(), {"-", "-", "-", error});
            failed.push_back(v.name + ": " + error);
        }
        row.push_back(factorsText(v));
        rows.push_back(std::move(row));
    }
    // The totals are summed from full values, not from the rounded texts: two areas of 0.04 each
    // show 0,0 while their total shows 0,1.
    rows.push_back({"TOTAL", "", "", formatComma(area, 1), formatComma(cut, 1), formatComma(fill, 1),
                    formatComma(netVolume(cut, fill), 1), ""});
    pdf.section(accentuate("RESUMO POR PLATAFORMA / AREA"));
    // The PDF shows a platform's volume ("Plato " + its name) in the program's words, other names as
    // typed, and every number with the decimal comma; the CSV beside keeps its texts as they were.
    std::vector<std::vector<std::string>> shown = rows;
    // Row i was made from volumeRows[i], so the two are walked together. The loop stops before the
    // last row, the total, which has no definition behind it.
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        const VolumeRow& v = ed.doc.volumeRows[i];
        shown[i][0] = shownName(v.name);
        if (v.comparison.empty()) shown[i][2] = "cota " + formatComma(v.level, 2);
        shown[i].back() = formatComma(v.cutFactor, 2) + " / " + formatComma(v.fillFactor, 2);
    }
    pdf.table({"Nome", "Terreno", "Projeto", accentuate("Area (m2)"), "Corte (m3)", "Aterro (m3)",
               accentuate("Liquido (m3)"), "Fatores C/A"},
              shown, {30, 18, 22, 18, 18, 18, 20, 16}, 2.6);
    const double net = netVolume(cut, fill);
    // A net of exactly zero takes the positive wording.
    pdf.paragraph(accentuate(std::string("Liquido ") + kNetVolumeSign) + " = " + formatComma(net, 1) + " m3: " +
                      accentuate(net >= 0 ? "saldo positivo, sobra material (bota-fora)."
                                          : "saldo negativo, falta material (emprestimo)."),
                  3.2, true, false, 0xFF000000u);
    // Goes by the row's own valid flag, and addMapPage may still skip a volume whose surfaces give
    // no map.
    for (const VolumeRow& v : ed.doc.volumeRows)
        if (v.valid) addMapPage(ed, pdf, v);

    // Given before the save, so the failed volumes are named even when the PDF cannot be written.
    for (const std::string& f : failed) ed.warn("Volume nao calculado: " + f + ".");
    std::string error;
    if (!pdf.save(path, &error)) {
        ed.warn("Erro: " + error);
        return;
    }
    const std::string csvPath = volumeCsvPath(path);
    // Takes rows and not shown, the copy reworded for the PDF. A failure here does not undo the
    // report: the message tells why and turns into a warning.
    const bool csv = writeFileAtomically(csvPath, volumeReportCsv(rows), error);
    ed.print("Relatorio de volumes gravado: " + path + " (" + std::to_string(counted) + " volume(s); corte " +
             formatComma(cut, 1) + " m3, aterro " + formatComma(fill, 1) + " m3)" +
                 (csv ? " e planilha .csv ao lado." : "; planilha ao lado: " + error + "."),
             csv ? LineKind::Plain : LineKind::Warning); // the spreadsheet not written warns
}

} // namespace

std::unique_ptr<Command> cVolumeReport() {
    auto c = std::make_unique<VolumeReportCommand>();
    VolumeReportCommand* self = c.get();
    auto write = [self](Editor& ed) { writeVolumeReport(ed, self->pdfPath); };
    addSaveStep(self, "Arquivo PDF do relatorio de volumes", &self->pdfPath, write);
    // Copied right after addSaveStep, while the save step is still the last one; a step added in
    // between would be taken instead.
    const W::Handler step = self->steps.back().handler;
    // Returns true to let the typed path question follow, and false when the work is done or there
    // is nothing to do.
    self->onStart = [self, step](Editor& ed) {
        if (ed.doc.volumeRows.empty()) {
            ed.warn("Nenhum volume no desenho (crie com PLATAFORMA, NIVELAR, MAPACORTE ou no painel VOLUMES).");
            return false;
        }
        if (!ed.dialogsAllowed() || !ed.host->hasFileDialogs()) return true;
        self->pdfPath = ed.host->saveFileDialog("Salvar relatorio de volumes", "PDF (*.pdf)|*.pdf", "pdf",
                                                ed.outputPathBeside("pdf", "_volumes"));
        if (!self->pdfPath.empty()) {
            // The dialog's choice is handed to the save step as if it had been typed, so both ways
            // go through the same handler. A cancelled dialog leaves the path empty and nothing is
            // written.
            Input typedPath;
            typedPath.kind = kInputText;
            typedPath.text = self->pdfPath;
            step(ed, typedPath);
        }
        return false;
    };
    return c;
}

} // namespace survey

} // namespace kz
