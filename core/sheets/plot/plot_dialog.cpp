// The plot dialog: which sheets, the PDF file, the paper, orientation and scale of a single
// sheet, the plot style, and a live preview of the chosen sheet as the choices stand.
#include "core/sheets/plot/plot_dialog.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/paper_size.h"
#include "core/document/text/text.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"
#include "core/paint/text_fit.h"
#include "core/sheets/draw/view_borrow.h"
#include "core/sheets/plot/plot_pdf.h"
#include "core/sheets/style/plot_style.h"

namespace kz {

namespace {

// Names the positions of the dialog's fields, by which the preview reads the choices, so the
// enumerators and the add calls of openPlotDialog must keep the same order. The panel draws a copy
// of the previewed sheet with the chosen paper, orientation and style, which leaves the document
// alone until OK hands the dialog to plotToPdf. That method looks most of its fields up by label,
// so renaming a label here means renaming it there too.
enum PlotField : size_t { fSheets, fFile, fOutput, fPaper, fOrientation, fScale, fFit, fStyle, fPens };

// In model space currentSheet is negative and lastSheet stands in. The clamp brings back an index
// left over after sheets were removed. It needs at least one sheet, which both callers check
// first, as std::clamp is undefined with a top of -1.
int32_t startingSheet(const Editor& ed) {
    const int32_t n = int32_t(ed.doc.sheets.size());
    const int32_t s = ed.paperSpace.currentSheet >= 0 ? ed.paperSpace.currentSheet : ed.paperSpace.lastSheet;
    return std::clamp(s, 0, n - 1);
}

// The caption on its band, cut with kCutMark to the panel's width, never inside a character.
void drawCaption(Painter& p, const std::string& caption, double x, double y, double w) {
    // 16 leaves 8 pixels on either side. The baseline lands at 4 + 13.75 = 17.75 pixels, within a
    // band of 27.25.
    const std::string shown = shortenToWidth(p, caption, w - 16, kPreviewCaptionSize, kCutMark, 1, 0);
    p.text(x + 8, y + 4 + 1.25 * kPreviewCaptionSize, shown, kPreviewCaptionSize, 0, rgba(200, 205, 215));
}

void drawPreview(Editor& ed, Painter& p, Dialog& d, double x, double y, double w, double h) {
    const int32_t index = previewedSheet(ed, d);
    p.fillRect(x, y, w, h, rgba(44, 48, 56));
    // The choices below are read by position up to fStyle, so a dialog with fewer fields gets the
    // plain background.
    if (index < 0 || d.fields.size() <= fStyle) return;
    // A copy takes the choices, so looking at another paper or style does not edit the sheet or
    // need an undo step.
    Sheet copy = ed.doc.sheets[size_t(index)];
    copy.paperIndex = d.choiceAt(fPaper);
    copy.landscape = d.choiceAt(fOrientation) == 0;
    copy.plotStyle = d.choiceAt(fStyle);
    drawCaption(p, copy.name + "  -  " + paperName(copy.paperIndex) + (copy.landscape ? " paisagem" : " retrato"), x, y,
                w);
    const PreviewPage page = previewPage(x, y, w, h, paperWidthMm(copy), paperHeightMm(copy));
    // Written as a negation so that NaN ends here as well.
    if (!(page.k > 0)) return;
    // Choices count from 0 and the override from 1, the same shift plotToPdf makes for its mode.
    // Both holders put the old values back when the preview returns, even by an exception.
    Held<int32_t> style(ed.paperSpace.plotStyleOverride, copy.plotStyle + 1);
    Held<const std::vector<BlockDef>*> blocks(processState().currentBlocks, &ed.doc.blocks);
    ed.drawSheet(p, copy, page.origin, page.k, true);
}

} // namespace

PreviewPage previewPage(double x, double y, double w, double h, double paperWidth, double paperHeight) {
    const double top = y + kPreviewCaptionBand, room = h - kPreviewCaptionBand;
    // The tighter direction decides. For an A3 landscape page in a panel of 700 x 260, room is
    // 232.75, so the height allows 212.75 / 297 = 0.716 and the width 680 / 420 = 1.619. At 0.716
    // the page is about 301 pixels wide and starts about 200 from the left and 10 below the band.
    const double k = std::min((room - 20) / paperHeight, (w - 20) / paperWidth);
    if (!(k > 0)) return {};
    return {{x + (w - paperWidth * k) / 2, top + (room - paperHeight * k) / 2}, k};
}

int32_t previewedSheet(const Editor& ed, const Dialog& d) {
    if (ed.doc.sheets.empty()) return -1;
    const std::vector<int32_t> chosen = chosenSheets(ed, d.choiceAt(fSheets));
    // One sheet chosen: that very sheet, even when another has the same name.
    if (d.choiceAt(fSheets) > 0 && chosen.size() == 1) return chosen[0];
    // Reached for the option of all sheets, and for an option that names no sheet any more.
    return startingSheet(ed);
}

void Editor::openPlotDialog() {
    if (doc.sheets.empty()) {
        warn("Nenhuma folha. Use FOLHA para criar uma folha de plotagem.");
        openSheetDialog(-1, true);
        return;
    }
    const int32_t start = startingSheet(*this);
    const Sheet& s = doc.sheets[size_t(start)];
    auto d = std::make_unique<Dialog>();
    d->title = "Plotar";
    d->command = "PLOTAR";
    d->width = 720;
    d->subtitle = std::to_string(doc.sheets.size()) + " folha(s) no desenho. Ctrl+P abre esta janela na aba da folha.";
    d->okLabel = "Plotar";
    d->tabs = {"Saida", "Folha, papel e escala", "Estilo de plotagem"};
    // Appends in call order, and that order gives the fields their PlotField positions.
    auto add = [&d](DialogField f, int32_t tab) {
        f.tab = tab;
        d->fields.push_back(std::move(f));
    };
    const std::vector<std::string> sheets = plotSheetOptions(*this);
    // Entry 0 stands for all sheets, so sheet i is entry i + 1.
    add(choiceField("Folhas", sheets, sheets[size_t(start) + 1]), 0);
    // A drawing without a file has no folder to propose, so the field starts empty.
    DialogField file = textField("Arquivo PDF", doc.filePath.empty() ? std::string() : outputPathBeside("pdf", ""));
    file.kind = DialogField::kFile;
    file.saveFile = true;
    file.options = {"PDF (*.pdf)|*.pdf"};
    add(file, 0);
    add(infoField("Saida", "PDF vetorial, uma pagina por folha, no tamanho real do papel"), 0);
    add(choiceField("Formato do papel", {"A0", "A1", "A2", "A3", "A4"}, paperName(s.paperIndex)), 1);
    add(choiceField("Orientacao", {"Paisagem", "Retrato"}, s.landscape ? "Paisagem" : "Retrato"), 1);
    std::vector<std::string> scales;
    // A scale outside the annotation list goes in front of it, so the field's value is among its
    // options: a sheet at 1:750 with a list of 500 and 1000 offers 750, 500, 1000.
    if (std::find(doc.annotationScales.begin(), doc.annotationScales.end(), s.scale) == doc.annotationScales.end())
        scales.push_back("1:" + std::to_string(s.scale));
    for (int32_t n : doc.annotationScales) scales.push_back("1:" + std::to_string(n));
    add(choiceField("Escala da vista principal", scales, "1:" + std::to_string(s.scale)), 1);
    add(checkField("Ajustar a escala a extensao do desenho", false), 1);
    const std::vector<std::string> styles = plotStyleNames();
    // The stored style is clamped, since it indexes the list of names and may lie outside it.
    add(choiceField("Estilo de plotagem", styles, styles[size_t(std::clamp(s.plotStyle, 0, int32_t(styles.size()) - 1))]),
        2);
    add(infoField("Penas", "NBR 8403: espessura pela cor (0,13 a 0,50 mm); monocromatico imprime tudo em preto"), 2);
    d->panelHeight = 260;
    // The window shows at once: its first frame says the preview is on its way, and asks for the
    // next, which draws it (a large drawing takes seconds).
    auto framesShown = std::make_shared<int>(0);
    d->panel = [framesShown](Editor& ed, Painter& p, Dialog& dlg, double x, double y, double w, double h, bool) {
        if ((*framesShown)++ == 0) {
            p.fillRect(x, y, w, h, rgba(44, 48, 56));
            drawCaption(p, "Preparando a pré-visualização...", x, y, w);
            // Without this request the notice would stay until something else caused a repaint.
            if (ed.host) ed.host->repaint();
            return;
        }
        drawPreview(ed, p, dlg, x, y, w, h);
    };
    d->onOk = [](Editor& ed, Dialog& dlg) { ed.plotToPdf(dlg); };
    pushDialog(std::move(d));
}

} // namespace kz
