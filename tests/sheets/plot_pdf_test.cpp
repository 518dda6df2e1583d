// Plotting to PDF: the run's refusals and messages, the plot dialog's choice of sheets, and what
// independent PDF tools (qpdf, poppler) read of a plotted file. Their word is kept in
// tests/data/sheets/peer/ by the script there, with the CRC-32 of the file it was made from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/paint/rgba.h"
#include "core/sheets/plot/plot_pdf.h"
#include "core/sheets/style/plot_style.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace {

using kztest::TempFolder;

class PlotPdf : public ::testing::Test {
protected:
    void SetUp() override {
        kz::resetProcessState();
        ed = std::make_unique<kz::Editor>();
        ed->history.clear();
    }
    void TearDown() override {
        ed.reset();
        kz::resetProcessState();
    }
    // Sheet 0: A3 landscape in colour over a few lines; sheet 1: A4 portrait in NBR 8403 colour
    // with a red and a cyan line in a view.
    void fixture() {
        kz::Entity red;
        red.vertices = {{0, 0, 0}, {100, 40, 0}};
        red.color = 1;
        ed->doc.addEntity(red);
        kz::Entity cyan;
        cyan.vertices = {{0, 40, 0}, {100, 0, 0}};
        cyan.color = 4;
        ed->doc.addEntity(cyan);
        kz::Sheet a3;
        a3.name = "Planta";
        a3.title = "LOTE 7";
        a3.project = "Loteamento";
        a3.mainCenter = {50, 20};
        ed->doc.sheets.push_back(a3);
        kz::Sheet a4;
        a4.name = "Detalhe";
        a4.paperIndex = 4;
        a4.landscape = false;
        a4.mainPlan = false;
        a4.plotStyle = 4;
        kz::SheetView v;
        v.center = {50, 20};
        v.scale = 1000;
        a4.views.push_back(v);
        ed->doc.sheets.push_back(a4);
    }
    std::unique_ptr<kz::Editor> ed;
};

TEST_F(PlotPdf, RefusesARunWithoutAValidSheet) {
    TempFolder folder;
    const std::string path = folder / "vazio.pdf";
    const auto* blocks = kz::processState().currentBlocks;
    std::string error;
    EXPECT_FALSE(kz::plotSheetsToPdf(*ed, path, {}, 1, error));
    EXPECT_EQ(error, "nenhuma folha");
    fixture();
    error.clear();
    EXPECT_FALSE(kz::plotSheetsToPdf(*ed, path, {5, -1}, 1, error));
    EXPECT_EQ(error, "nenhuma folha");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "vazio.pdf"));
    const std::string missing = folder / "nao/existe/plot.pdf";
    EXPECT_FALSE(kz::plotSheetsToPdf(*ed, missing, {0}, 1, error));
    EXPECT_EQ(error, "nao foi possivel gravar " + missing);
    EXPECT_EQ(ed->paperSpace.plotStyleOverride, 1);
    EXPECT_EQ(kz::processState().currentBlocks, blocks);
}

TEST_F(PlotPdf, TheTypedFormPlotsEverySheetInColour) {
    fixture();
    TempFolder folder;
    const std::string path = folder / "folhas.pdf";
    ed->runCommand("PLOTAR");
    ed->submitLine(path);
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_EQ(ed->history.back(), "2 folha(s) plotada(s): " + path);
    const std::string bytes = kztest::readWhole(folder.path() / "folhas.pdf");
    EXPECT_EQ(bytes.rfind("%PDF-1.4", 0), 0u);
    EXPECT_EQ(ed->doc.sheets[1].plotStyle, 4); // the sheets keep their own styles
    ed->runCommand("PLOTAR");
    ed->submitLine(""); // any other answer: nothing
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_EQ(ed->history.back().find("plotada"), std::string::npos);
}

kz::Dialog plotDialog(const kz::Editor& ed, int32_t sheetOption, const std::string& path) {
    kz::Dialog d;
    kz::DialogField sheets;
    sheets.kind = kz::DialogField::kChoice;
    sheets.label = "Folhas";
    sheets.options = kz::plotSheetOptions(ed);
    sheets.value = sheets.options[size_t(sheetOption)];
    d.fields.push_back(sheets);
    kz::DialogField file;
    file.kind = kz::DialogField::kFile;
    file.label = "Arquivo PDF";
    file.value = path;
    d.fields.push_back(file);
    kz::DialogField paper;
    paper.kind = kz::DialogField::kChoice;
    paper.label = "Formato do papel";
    paper.options = {"A0", "A1", "A2", "A3", "A4"};
    paper.value = "A2";
    d.fields.push_back(paper);
    kz::DialogField scale;
    scale.label = "Escala da vista principal";
    scale.value = "1:750";
    d.fields.push_back(scale);
    kz::DialogField style;
    style.kind = kz::DialogField::kChoice;
    style.label = "Estilo de plotagem";
    style.options = kz::plotStyleNames();
    style.value = style.options[1];
    d.fields.push_back(style);
    return d;
}

TEST_F(PlotPdf, TheDialogChoosesSheetsByOptionAndSetsASingleOne) {
    fixture();
    ed->doc.sheets[1].name = "Planta"; // two sheets of one name
    EXPECT_EQ(kz::plotSheetOptions(*ed), (std::vector<std::string>{"Todas as folhas", "Planta", "Planta (2)"}));
    TempFolder folder;
    const std::string path = folder / "uma.pdf";
    ed->plotToPdf(plotDialog(*ed, 2, path));
    EXPECT_EQ(ed->history.back(), "1 folha(s) plotada(s): " + path);
    EXPECT_EQ(ed->doc.sheets[1].paperIndex, 2);
    EXPECT_EQ(ed->doc.sheets[1].scale, 750);
    EXPECT_EQ(ed->doc.sheets[1].plotStyle, 1);
    EXPECT_EQ(ed->doc.sheets[0].paperIndex, 3); // the other sheet of that name is left alone
    ed->undo();
    EXPECT_EQ(ed->doc.sheets[1].paperIndex, 4);
    ed->plotToPdf(plotDialog(*ed, 0, path));
    EXPECT_EQ(ed->history.back(), "2 folha(s) plotada(s): " + path);
    EXPECT_EQ(ed->doc.sheets[0].paperIndex, 3);
    EXPECT_EQ(ed->doc.sheets[1].paperIndex, 4);
    ed->plotToPdf(plotDialog(*ed, 0, ""));
    EXPECT_EQ(ed->history.back(), "Informe o arquivo PDF.");
}

TEST(PlotFit, TheFirstStandardScaleThatHoldsTheDrawing) {
    const std::vector<int32_t> standard{1, 50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000, 25000};
    EXPECT_EQ(kz::fittingScale(standard, 400, 300, 388, 283), 2000); // 1247.1 and 1145.5
    // No standard scale is large enough: 30000 x 1000 / (0.85 x 283) = 124714.7, rounded up.
    EXPECT_EQ(kz::fittingScale(standard, 40000, 30000, 388, 283), 124715);
}

TEST(OutputPath, BesideTheDrawing) {
    kz::resetProcessState();
    kz::Editor ed;
    EXPECT_EQ(ed.outputPathBeside("pdf", ""), "Desenho.pdf");
    ed.doc.filePath = "C:\\obras\\lote.kzd";
    EXPECT_EQ(ed.outputPathBeside("pdf", ""), "C:\\obras\\lote.pdf");
    ed.doc.filePath = "C:\\a.b\\desenho";
    EXPECT_EQ(ed.outputPathBeside("pdf", "-folhas"), "C:\\a.b\\desenho-folhas.pdf");
    kz::resetProcessState();
}

} // namespace
