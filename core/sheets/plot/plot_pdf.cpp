// Plotting: each chosen sheet drawn by the one sheet routine on a PDF page at 96/25.4 device
// units per mm, the pages handed to the PDF writer in one file.
#include "core/sheets/plot/plot_pdf.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/extents.h"
#include "core/document/records/paper_size.h"
#include "core/document/text/listed_names.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/document/text/typed_values.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/paint/null_painter.h"
#include "core/paint/small_text.h"
#include "core/pdf/pdf_painter.h"
#include "core/pdf/pdf_writer.h"
#include "core/sheets/draw/view_borrow.h"
#include "core/sheets/space/sheet_geometry.h"
#include "core/sheets/style/plot_style.h"
#include "core/tables/insert_table.h"

namespace kz {

namespace {

// Carries a plot from the dialog's choices to the file: plotToPdf stores them in the sheet when
// just one is plotted, plotSheetsToPdf draws page after page, and the texts of plotFindingsText
// become warnings once the file is saved. Drawing reports back through ed.paperSpace, where
// plotFindings and the plottedIds list are shared state, so findings are emptied before a sheet is
// drawn and again after they are read. At this factor the 210 mm of an A4 page are 793.7 units.
constexpr double kPageUnitsPerMm = 96.0 / 25.4;

// The match is on the exact label. Null lets plotToPdf leave that property of the sheet as it is
// when a form lacks the field.
const DialogField* fieldLabelled(const Dialog& d, const std::string& label) {
    for (const DialogField& f : d.fields)
        if (f.label == label) return &f;
    return nullptr;
}

// A missing field or a value that is not among the options counts as the first option, which for
// the sheets means all of them. The match is by text, so of two equal options the first wins.
int32_t optionIndex(const DialogField* f) {
    if (!f) return 0;
    for (size_t i = 0; i < f->options.size(); ++i)
        if (f->options[i] == f->value) return int32_t(i);
    return 0;
}

// The plot style choice is the one whose options are the style names.
const DialogField* styleField(const Dialog& d) {
    // Comparing the whole list of options finds the field whatever its label is.
    const std::vector<std::string> names = plotStyleNames();
    for (const DialogField& f : d.fields)
        if (f.kind == DialogField::kChoice && f.options == names) return &f;
    return nullptr;
}

} // namespace

// Sets the style override, the block table and the id list for the length of one drawing, and puts
// the old ones back on return or exception. The ids are added to the caller's list, so one list
// can gather several sheets.
void plotSheetOnto(Editor& ed, Painter& painter, const Sheet& sheet, double k, int32_t mode,
                   std::vector<int32_t>* drawn) {
    Held<int32_t> style(ed.paperSpace.plotStyleOverride, mode);
    Held<const std::vector<BlockDef>*> blocks(processState().currentBlocks, &ed.doc.blocks);
    Held<std::vector<int32_t>*> noted(ed.paperSpace.plottedIds, drawn);
    ed.drawSheet(painter, sheet, {0, 0}, k, true);
}

namespace {

// Under 1 mm a second decimal is kept, because 0.14 and 0.11 would otherwise both read as 0.1.
std::string mmText(double mm) { return formatComma(mm, mm < 1 ? 2 : 1); }

std::string tableTitle(const Editor& ed, int32_t id) {
    TableSpec table;
    return storedTable(ed, id, table) && !table.title.empty() ? table.title : "sem título";
}

} // namespace

// Only builds the lines, so the caller decides whether and when they become warnings. unitsPerMm
// must be the scale the sheet was drawn at, since the page's limit is worked out from it.
std::vector<std::string> plotFindingsText(const Editor& ed, const Sheet& sheet, const PlotFindings& f,
                                          double unitsPerMm) {
    std::vector<std::string> out;
    const std::string on = "Aviso: folha \"" + sheet.name + "\" (1:" + std::to_string(sheet.scale) + "): ";
    // The page's limits, on the paper: what it leaves out, what a reader reads.
    const double pageMm = unitsPerMm > 0 ? kSmallestPageText / kTextEmPerHeight / unitsPerMm : 0;
    // This limit is set in device units and turned into mm, so it follows the drawing scale; the
    // reading limit is fixed on paper. A unitsPerMm of 0 gives 0 instead of a division by zero.
    const std::string leftOutLimit = "a página deixa de fora os textos de menos de " + mmText(pageMm) + " mm";
    const std::string readLimit = "o menor que se lê impresso é " + mmText(kSmallestReadablePrintMm) + " mm";
    const std::string mend = "; aumente o texto ou a escala da vista.";
    for (const auto& [id, t] : f.tables) {
        // Decides both the verb and the limit quoted, so a table that is left out is measured
        // against the page and one that is too small against the reader.
        const bool gone = t.printed == PrintedText::LeftOut;
        out.push_back(on + "a tabela \"" + tableTitle(ed, id) +
                      (gone ? "\" não sai na plotagem" : "\" não se lê na plotagem") + ": seus textos ficam com " +
                      mmText(t.heightMm) + " mm de altura no papel e " + (gone ? leftOutLimit : readLimit) + mend);
    }
    // Rows so thin at their view's scale that even the page's finest rules (0.1 pt) would cover
    // their texts.
    for (int32_t id : f.coveredByRules) {
        // A table already reported for its text height is not reported a second time.
        if (f.tables.count(id)) continue;
        out.push_back(on + "a tabela \"" + tableTitle(ed, id) +
                      "\" não se lê nesta plotagem: suas linhas ficam com menos de 0,14 mm (4 vezes o traço mais fino "
                      "da página, 0,1 pt) e os traços cobririam os textos; aumente o texto da tabela ou a escala da "
                      "vista.");
    }
    auto texts = [&](const PlotFindings::Texts& t, bool leftOut) {
        if (t.count == 0) return;
        std::vector<std::string> quoted;
        for (const std::string& text : t.first) quoted.push_back("\"" + text + "\"");
        std::string list = listedNames(quoted, quoted.size());
        // count covers all the texts while first may hold just some of them: 12 texts with 5 kept
        // end in "e mais 7". The comparison also keeps the unsigned subtraction from wrapping.
        if (t.count > t.first.size()) list += " e mais " + std::to_string(t.count - t.first.size());
        out.push_back(on + std::to_string(t.count) +
                      (leftOut ? " texto(s) não saem na plotagem" : " texto(s) não se leem na plotagem") + " (de " +
                      mmText(t.smallestMm) + " a " + mmText(t.largestMm) + " mm de altura no papel; " +
                      (leftOut ? leftOutLimit : readLimit) + "): " + list + mend);
    };
    texts(f.leftOut, true);
    texts(f.unreadable, false);
    if (!f.placedOver.empty()) {
        std::vector<std::string> named;
        for (const PlacedOver& o : f.placedOver)
            named.push_back("\"" + o.what + "\" (a " + formatComma(o.box.xmin, 0) + " mm da esquerda e " +
                            formatComma(o.box.ymin, 0) + " mm do topo)");
        out.push_back(on + std::to_string(f.placedOver.size()) +
                      " rótulo(s) e símbolo(s) sem lugar livre, postos sobre o que a folha desenha (medido pelas caixas "
                      "do que cada objeto desenha: linhas, textos, pontos, tabelas, superfícies e vistas): " +
                      listedNames(named, kPlacedOverNamed) + ". Mude de lugar o que precisar, ou a vista.");
    }
    return out;
}

void plotSheetSaying(Editor& ed, Painter& painter, const Sheet& sheet, double k, int32_t mode,
                     std::vector<int32_t>* drawn) {
    // Emptied first, or findings of an earlier drawing would be told as this sheet's.
    ed.paperSpace.plotFindings = PlotFindings{};
    plotSheetOnto(ed, painter, sheet, k, mode, drawn);
    // Moved out and the slot emptied before the warnings go out, so nothing is left for the next
    // drawing to add to.
    const PlotFindings found = std::move(ed.paperSpace.plotFindings);
    ed.paperSpace.plotFindings = PlotFindings{};
    for (const std::string& line : plotFindingsText(ed, sheet, found, k)) ed.warn(line);
}

std::vector<std::string> sheetPrintCheck(Editor& ed, const Sheet& sheet) {
    // The sheet is drawn in full onto a painter that keeps nothing, at the PDF page's scale, so
    // sizes are judged as they would be in the file.
    NullPainter nothing;
    ed.paperSpace.plotFindings = PlotFindings{};
    plotSheetOnto(ed, nothing, sheet, kPageUnitsPerMm, 1);
    PlotFindings found = std::move(ed.paperSpace.plotFindings);
    ed.paperSpace.plotFindings = PlotFindings{};
    // Labels without a free place are dropped, which leaves the findings on tables and texts.
    found.placedOver.clear();
    return plotFindingsText(ed, sheet, found, kPageUnitsPerMm);
}

void warnOutOfDatePlotted(Editor& ed, std::vector<int32_t> drawn, const std::string& plot) {
    // std::unique removes only neighbours, so the ids are sorted first; an object drawn on three
    // sheets is then looked up once. The list is taken by value, so the caller's order stays.
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    for (const OutOfDateDrawing& d : outOfDateDrawingsOf(ed.doc, drawn))
        ed.warn("Aviso: " + plot + " mostra um desenho desatualizado: " + outOfDateText(d) + ".");
}

bool plotSheetsToPdf(Editor& ed, const std::string& path, const std::vector<int32_t>& sheets, int32_t mode,
                     std::string& error) {
    // Indexes outside the sheets are skipped; a repeated index stays and gives a repeated page.
    std::vector<int32_t> valid;
    for (int32_t i : sheets)
        if (i >= 0 && size_t(i) < ed.doc.sheets.size()) valid.push_back(i);
    if (valid.empty()) {
        error = "nenhuma folha";
        return false;
    }
    std::vector<pdfw::PdfPage> pages;
    // One list for all the pages, so the out-of-date check runs once for the whole file.
    std::vector<int32_t> drawn;
    // Held back until the file is saved, so a failed save reports its error without warnings about
    // a PDF that was not written.
    std::vector<std::string> said;
    for (int32_t i : valid) {
        const Sheet& sheet = ed.doc.sheets[size_t(i)];
        const double w = paperWidthMm(sheet), h = paperHeightMm(sheet);
        pdfw::PdfPainter page(w * kPageUnitsPerMm, h * kPageUnitsPerMm);
        // Emptied for each page, so that a finding is told under the name of its own sheet.
        ed.paperSpace.plotFindings = PlotFindings{};
        plotSheetOnto(ed, page, sheet, kPageUnitsPerMm, mode, &drawn);
        for (std::string& line : plotFindingsText(ed, sheet, ed.paperSpace.plotFindings, kPageUnitsPerMm))
            said.push_back(std::move(line));
        ed.paperSpace.plotFindings = PlotFindings{};
        pages.push_back(page.takePage());
    }
    if (!pdfw::savePdf(path, pages, &error)) return false;
    for (const std::string& line : said) ed.warn(line);
    warnOutOfDatePlotted(ed, std::move(drawn), "o PDF " + path);
    return true;
}

std::vector<int32_t> chosenSheets(const Editor& ed, int32_t option) {
    std::vector<int32_t> out;
    const int32_t n = int32_t(ed.doc.sheets.size());
    // The option numbers follow plotSheetOptions: 0 is all, 3 is the sheet at index 2. A number
    // past the last sheet gives an empty list.
    if (option <= 0) {
        for (int32_t i = 0; i < n; ++i) out.push_back(i);
    } else if (option - 1 < n) {
        out.push_back(option - 1);
    }
    return out;
}

std::vector<std::string> plotSheetOptions(const Editor& ed) {
    std::vector<std::string> out{"Todas as folhas"};
    for (size_t i = 0; i < ed.doc.sheets.size(); ++i) {
        std::string name = ed.doc.sheets[i].name;
        // A name already in the list gets its position: two sheets called "Planta" become "Planta"
        // and "Planta (2)". A sheet named like the first entry is numbered too, since that entry
        // is in the list from the start.
        if (std::find(out.begin(), out.end(), name) != out.end()) name += " (" + std::to_string(i + 1) + ")";
        out.push_back(name);
    }
    return out;
}

int32_t fittingScale(const std::vector<int32_t>& standard, double w, double h, double fw, double fh) {
    // Width may fill 90 % of the frame and height 85 %. A drawing of 100 x 50 m in a frame of 390
    // x 277 mm needs 100000 / 351 = 284.9 and 50000 / 235.45 = 212.4, so 284.9 decides.
    const double wanted = std::max(h * 1000 / (0.85 * fh), w * 1000 / (0.9 * fw));
    // Takes the first entry that is large enough, which is the tightest one when the list ascends:
    // 284.9 with 200, 250, 500 gives 500.
    for (int32_t s : standard)
        if (s >= wanted) return s;
    // No entry is large enough, so the exact need is rounded up, 284.9 to 285, and capped before
    // the cast to int32_t.
    return int32_t(std::min(std::ceil(wanted), 10000000.0));
}

std::string Editor::outputPathBeside(const std::string& ext, const std::string& suffix) const {
    const std::string& path = doc.filePath;
    if (path.empty()) return "Desenho" + suffix + "." + ext;
    const size_t slash = path.find_last_of("/\\"), dot = path.rfind('.');
    // A dot counts as an extension only after the last slash. "obra/v1.2/planta" keeps its whole
    // path and becomes "obra/v1.2/planta.pdf", while "obra/planta.dwg" loses its ending first.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + suffix + "." + ext;
}

void Editor::plotToPdf(const Dialog& d) {
    const DialogField* file = fieldLabelled(d, "Arquivo PDF");
    const std::string path = formOutputPath(host, file, "Plotar em PDF - escolha a pasta e o nome", "PDF (*.pdf)|*.pdf",
                                            "pdf", outputPathBeside("pdf", ""));
    if (path.empty()) {
        // Cancelled by the user it is plain; with no file dialog to ask, nothing could be plotted.
        if (host && host->hasFileDialogs()) print("Plotagem cancelada.");
        else warn("Informe o arquivo PDF.");
        return;
    }
    const std::vector<int32_t> sheets = chosenSheets(*this, optionIndex(fieldLabelled(d, "Folhas")));
    const DialogField* style = styleField(d);
    // The override counts from 1; a form without a style field plots with mode 1, the first style.
    const int32_t mode = optionIndex(style) + 1;
    // The paper, orientation, scale and style are stored when exactly one sheet is plotted, also
    // when "all" means one. With several, each keeps its own paper and scale, and the chosen style
    // reaches them through mode alone.
    if (sheets.size() == 1) {
        // Pushed before the first write, so one undo takes back all the choices together.
        pushUndo();
        Sheet& s = doc.sheets[size_t(sheets[0])];
        if (const DialogField* format = fieldLabelled(d, "Formato do papel")) s.paperIndex = optionIndex(format);
        if (style) s.plotStyle = optionIndex(style);
        if (const DialogField* o = fieldLabelled(d, "Orientacao")) s.landscape = optionIndex(o) == 0;
        // More than two characters means something follows "1:". A number that cannot be read or
        // lies outside 1 to 10000000 leaves the sheet's scale as it was.
        if (const DialogField* sc = fieldLabelled(d, "Escala da vista principal"); sc && sc->value.size() > 2) {
            double n = 0;
            if (parseNum(sc->value.substr(2), n) && n >= 1 && n <= 10000000) s.scale = int32_t(std::lround(n));
        }
        const DialogField* fit = fieldLabelled(d, "Ajustar a escala a extensao do desenho");
        const Box e = drawingExtents(doc);
        // Comes after paper and orientation, because the frame is measured on the sheet as just
        // changed, and after the scale field, whose value the fit replaces. A drawing without
        // valid extents skips it.
        if (fit && fit->value == "1" && e.valid()) {
            const Box f = frameRect(s);
            s.mainCenter = {(e.xmin + e.xmax) / 2, (e.ymin + e.ymax) / 2};
            s.scale = fittingScale(doc.annotationScales, e.xmax - e.xmin, e.ymax - e.ymin, f.xmax - f.xmin,
                                   f.ymax - f.ymin);
        }
        markChanged(Change::Drawing);
    }
    std::string error;
    if (!plotSheetsToPdf(*this, path, sheets, mode, error)) {
        warn("Erro ao plotar: " + error);
        return;
    }
    print(std::to_string(sheets.size()) + " folha(s) plotada(s): " + path);
}

} // namespace kz
