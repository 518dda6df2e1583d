// A text too small to read where a sheet is drawn goes as the text (a PDF page keeps it, however
// small) or is left out: never as a line, a bar or a filled box standing for it. A plot at 1:5000
// drew a table's texts as black bars carrying no text, and PLOTAR's preview showed black blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/view/draw_entity.h"
#include "core/paint/null_painter.h"
#include "core/paint/recording_painter.h"
#include "core/sheets/plot/plot_dialog.h"
#include "core/sheets/plot/plot_pdf.h"
#include "core/sheets/space/sheet_geometry.h"
#include "core/tables/insert_table.h"
#include "support/editor_session.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace {

using Op = kz::RecPainter::Op;
constexpr double kPage = 96.0 / 25.4; // device units per mm of a PDF page

const std::vector<std::vector<std::string>> kRows = {
    {"P1", "500000.000", "7500000.000"}, {"P2", "500100.000", "7500000.000"}, {"P3", "500100.000", "7500080.000"}};

class SmallTextPlot : public kztest::EditorSession {
protected:
    // A table at the drawing's label height (1.5 m) with its upper-left corner at the main plan's
    // centre, and the sheet that shows it.
    void fixture(int32_t scale) {
        kz::insertTable(*ed, {0, 0}, "QUADRO DE COORDENADAS", {"Vertice", "E", "N"}, kRows, {8, 14, 14},
                        ed->doc.labelHeight, "");
        kz::Sheet s;
        s.name = "Planta";
        s.scale = scale;
        s.mainCenter = {0, 0};
        ed->doc.sheets = {s};
    }
    // The paper box (mm) the table takes on the sheet, scaled `scaled` times about its corner.
    kz::Box tablePaper(double scaled = 1) const {
        const kz::Sheet& s = ed->doc.sheets[0];
        const kz::Box plan = kz::mainViewRect(s);
        const double f = 1000.0 / s.scale, cx = (plan.xmin + plan.xmax) / 2, cy = (plan.ymin + plan.ymax) / 2;
        const kz::Box model = kz::tableBox({0, 0}, {8, 14, 14}, kRows.size(), scaled * ed->doc.labelHeight, true);
        return {cx + model.xmin * f - 1, cy - model.ymax * f - 1, cx + model.xmax * f + 1, cy - model.ymin * f + 1};
    }
    kz::NullPainter measure{0.5};
};

bool inside(const Op& op, const kz::Box& device) {
    std::vector<kz::Vec2> at = op.points;
    if (op.kind == kz::RecPainter::kLine) at = {{op.a, op.b}, {op.c, op.d}};
    if (op.kind == kz::RecPainter::kFillRect || op.kind == kz::RecPainter::kText) at = {{op.a, op.b}};
    return !at.empty() && std::all_of(at.begin(), at.end(), [&](kz::Vec2 p) { return device.contains(p); });
}

// Plots the sheet, recording which tables cannot be read, and checks that every rule drawn over
// the table's paper box `mm` is no thicker than a quarter of its rows of `row` device units, or
// than the page's finest line where that is thicker.
void plotRulesThinnerThanRows(kz::Editor& ed, kz::Painter& measure, const kz::Box& mm, double row) {
    const kz::Box device{(mm.xmin - 1) * kPage, (mm.ymin - 1) * kPage, (mm.xmax + 1) * kPage, (mm.ymax + 1) * kPage};
    const double thinnest = 0.1 / 0.75;
    ed.paperSpace.plotFindings = kz::PlotFindings{};
    kz::RecPainter rec(measure);
    kz::plotSheetOnto(ed, rec, ed.doc.sheets[0], kPage, 1);
    double pen = 0;
    int rules = 0;
    for (const Op& op : rec.ops()) {
        if (op.kind == kz::RecPainter::kSetPen) pen = op.a;
        if (op.kind != kz::RecPainter::kLine || !inside(op, device)) continue;
        ++rules;
        EXPECT_LE(pen, std::max(row / 4, thinnest) + 1e-9) << "a rule of " << pen << " over rows of " << row;
    }
    EXPECT_GT(rules, 0);
}

// What a sheet draws over a table's cells at a scale that makes its texts tiny: on a page (and in
// the preview, which draws as a page does) each text goes as the text while it keeps 0.5 device
// units, on the screen it is left out below 2 pixels, and nowhere does a line or a fill stand for
// a text. The table's own rules are lines too: only the texts' places are looked at.
TEST_F(SmallTextPlot, TinyTextsGoAsTextsOrAreLeftOutNeverAsBars) {
    struct Case {
        int32_t scale;
        double k;
        bool output;
        bool texts; // the cells come as texts
    } cases[] = {
        {5000, kPage, true, true},   // the plotted PDF of the issue: 0.3 mm letters
        {10000, kPage, true, true},  // 0.15 mm, still kept on the page
        {25000, kPage, true, false}, // 0.06 mm: left out
        {1000, 0.8, true, true},     // the preview: the painter then leaves out what it cannot draw
        {5000, 0.8, true, false},    // the preview of the plot
        {2500, 2, false, false},     // the sheet on the screen: 1.7 pixels, left out
        {1000, 2, false, true},      // 4.2 pixels: drawn
    };
    for (const Case& c : cases) {
        fixture(c.scale);
        kz::RecPainter rec(measure);
        if (c.output) kz::plotSheetOnto(*ed, rec, ed->doc.sheets[0], c.k, 1);
        else ed->drawSheet(rec, ed->doc.sheets[0], {0, 0}, c.k, false);
        const kz::Box mm = tablePaper();
        const double f = 1000.0 / c.scale, h = ed->doc.labelHeight * f, R = 2.2 * h;
        for (size_t r = 0; r < kRows.size(); ++r)
            for (size_t j = 0; j < 3; ++j) {
                const std::string& cell = kRows[r][j];
                const bool asText = std::any_of(rec.ops().begin(), rec.ops().end(), [&](const Op& op) {
                    return op.kind == kz::RecPainter::kText && op.text == cell;
                });
                EXPECT_EQ(asText, c.texts) << cell << " 1:" << c.scale << " k " << c.k;
            }
        // Each cell's text band: from its anchor 0.5 h in, along its column, 0.9 h high.
        const double x0 = (mm.xmin + 1) * c.k, y0 = (mm.ymin + 1) * c.k;
        double left = 0;
        for (double w : {8.0, 14.0, 14.0}) {
            for (size_t r = 0; r < kRows.size() + 1; ++r) {
                const double baseline = 1.2 * R + R * double(r + 1) - 0.6 * h; // mm down from the top
                const kz::Box band{x0 + (left + 0.5 * h) * c.k, y0 + (baseline - 0.3 * h) * c.k,
                                   x0 + (left + w * h - 0.5 * h) * c.k, y0 + (baseline + 0.2 * h) * c.k};
                for (const Op& op : rec.ops()) {
                    const bool marks = op.kind == kz::RecPainter::kLine || op.kind == kz::RecPainter::kPolyline ||
                        op.kind == kz::RecPainter::kFillRect || op.kind == kz::RecPainter::kFillPolygon;
                    EXPECT_FALSE(marks && inside(op, band)) << "kind " << op.kind << " 1:" << c.scale << " k " << c.k;
                }
            }
            left += w * h;
        }
        ed->doc = kz::Document{};
    }
}

// A table's rules on a page are no wider than a quarter of its rows at the plot's scale, so that
// they leave its texts clear: at 1:10000 rules of 0.25 mm over rows of 0.33 mm made each row a
// black bar. Where even the page's finest line (0.1 pt) is wider than that, the plot records the
// table as one that cannot be read, and PLOTAR says so.
TEST_F(SmallTextPlot, TableRulesStayThinnerThanItsRows) {
    for (int32_t scale : {1000, 5000, 10000, 25000}) {
        SCOPED_TRACE("1:" + std::to_string(scale));
        fixture(scale);
        plotRulesThinnerThanRows(*ed, measure, tablePaper(), 2.2 * ed->doc.labelHeight * 1000.0 / scale * kPage);
        const bool unreadable = !ed->paperSpace.plotFindings.coveredByRules.empty();
        EXPECT_EQ(unreadable, scale == 25000);
        // PLOTAR says it of the table.
        kztest::TempFolder folder;
        kz::Dialog d;
        kz::DialogField sheets;
        sheets.kind = kz::DialogField::kChoice;
        sheets.label = "Folhas";
        sheets.options = kz::plotSheetOptions(*ed);
        sheets.value = sheets.options[0];
        kz::DialogField file;
        file.kind = kz::DialogField::kFile;
        file.label = "Arquivo PDF";
        file.value = folder / "planta.pdf";
        d.fields = {sheets, file};
        ed->plotToPdf(d);
        // Said as a table that does not print readable: at 1:25000 its texts do not print at all.
        bool said = false;
        for (const std::string& l : ed->history)
            said = said || l.find("tabela \"QUADRO DE COORDENADAS\" n\xC3\xA3o s") != std::string::npos;
        EXPECT_TRUE(said || !unreadable);
        ed->doc = kz::Document{};
    }
}

// PLOTAR and the PDF pages name every table and text that prints too small to read or not at all,
// by the rule the painters draw by: at 1:20000 the coordinate table at the drawing's 1,5 m text
// printed as an empty grid (its letters fall under the page's em of 0,5 units and are left out)
// and at 1:10000 as a smudge of 0,15 mm letters, while PLOTAR named only a table whose rules would
// cover its rows. What is expected is worked out here from the paper's sizes: a letter 1,5 m high
// is 1500 / scale mm on the paper, its em 1,4 times that; the page leaves out an em under 0,5 of
// its 96 units an inch, and a letter under 1 mm reads as a smudge. The PDF, read back by poppler,
// holds the texts of a table said to be unreadable and none of one said not to print.
TEST_F(SmallTextPlot, EveryTableAndTextThatDoesNotPrintReadableIsNamed) {
    for (int32_t scale : {500, 1000, 2000, 5000, 10000, 20000}) {
        SCOPED_TRACE("1:" + std::to_string(scale));
        fixture(scale);
        kz::Entity label = kz::makeEntity(kz::EntText, "COTAS");
        label.text = "RN-1 812,50";
        label.height = ed->doc.labelHeight;
        label.vertices = {{0, 20, 0}};
        ed->doc.addEntity(label);
        const double mm = ed->doc.labelHeight * 1000 / scale, em = 1.4 * mm * 96 / 25.4;
        const bool leftOut = em < 0.5, unreadable = !leftOut && mm < 1;
        kztest::TempFolder folder;
        const std::string path = folder / "planta.pdf";
        ed->history.clear();
        ed->runCommand("PLOTAR");
        ed->submitLine(path);
        auto said = [this](const std::string& what) {
            return std::any_of(ed->history.begin(), ed->history.end(),
                               [&](const std::string& l) { return l.find(what) != std::string::npos; });
        };
        EXPECT_TRUE(said("1 folha(s) plotada(s): " + path));
        EXPECT_EQ(said("a tabela \"QUADRO DE COORDENADAS\" n\xC3\xA3o sai na plotagem"), leftOut);
        EXPECT_EQ(said("a tabela \"QUADRO DE COORDENADAS\" n\xC3\xA3o se l\xC3\xAA na plotagem"), unreadable);
        EXPECT_EQ(said("texto(s) n\xC3\xA3o saem na plotagem") && said("\"RN-1 812,50\""), leftOut);
        EXPECT_EQ(said("texto(s) n\xC3\xA3o se leem na plotagem") && said("\"RN-1 812,50\""), unreadable);
        if (leftOut || unreadable) {
            // The height measured, to the hundredth either side of a half.
            EXPECT_TRUE(said(kz::formatComma(mm * (1 - 1e-9), 2) + " mm de altura no papel") ||
                        said(kz::formatComma(mm * (1 + 1e-9), 2) + " mm de altura no papel"));
        }
#ifndef _WIN32
        if (kztest::haveTool("pdftotext")) {
            const kztest::ToolRun text = kztest::runTool("pdftotext '" + path + "' -");
            ASSERT_EQ(text.status, 0);
            for (const char* cell : {"P1", "500100.000", "RN-1"})
                EXPECT_EQ(text.out.find(cell) != std::string::npos, !leftOut) << cell;
        }
#endif
        ed->doc = kz::Document{};
    }
}

// The rules follow the table as the user left it: scaled down to a quarter (ESCALA) its rows at
// 1:10000 are thinner than four of the page's finest lines, and PLOTAR says so; scaled up four
// times at 1:25000 they read, and it says nothing. The rows are measured as drawn, not from the
// text height the table was made with.
TEST_F(SmallTextPlot, TableRulesFollowTheTableAsTheUserScaledIt) {
    struct Case {
        int32_t scale;
        const char* factor;
        double f;
        bool unreadable;
    } cases[] = {{10000, "0,25", 0.25, true}, {25000, "4", 4, false}, {10000, "1", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("1:" + std::to_string(c.scale) + " scaled " + c.factor);
        fixture(c.scale);
        ed->selection.clear();
        for (const kz::Entity& e : std::as_const(ed->doc).entities) ed->selection.insert(e.id);
        line("ESCALA");
        line("0,0");
        line(c.factor);
        plotRulesThinnerThanRows(*ed, measure, tablePaper(c.f),
                                 2.2 * ed->doc.labelHeight * c.f * 1000.0 / c.scale * kPage);
        EXPECT_EQ(!ed->paperSpace.plotFindings.coveredByRules.empty(), c.unreadable);
        ed->doc = kz::Document{};
    }
}

// PLOTAR's preview draws the sheet at the dialog's scale as a page is drawn: no fill and no line
// stands for the texts of the table (at 1:5000 their letters are a third of a pixel and are left
// out; at 1:1000, 1.7 pixels, they go to the painter as texts, which a screen leaves out).
TEST_F(SmallTextPlot, ThePlotPreviewDrawsNoBlocksForTexts) {
    for (int32_t scale : {5000, 1000}) {
        ed->doc = kz::Document{};
        ed->dialogs.clear();
        fixture(scale);
        ed->openPlotDialog();
        ASSERT_FALSE(ed->dialogs.empty());
        kz::Dialog& d = *ed->dialogs.back();
        ASSERT_TRUE(d.panel);
        kz::RecPainter first(measure), rec(measure);
        d.panel(*ed, first, d, 0, 0, 680, 260, false); // "Preparando a pré-visualização..."
        d.panel(*ed, rec, d, 0, 0, 680, 260, false);
        // Where the table's cells stand in the preview: the paper below the caption's band.
        const kz::PreviewPage page = kz::previewPage(0, 0, 680, 260, 420, 297);
        const double k = page.k;
        const kz::Vec2 origin = page.origin;
        const kz::Box mm = tablePaper();
        const double band = 1.2 * 2.2 * ed->doc.labelHeight * 1000.0 / scale; // the title's band, mm
        const kz::Box device{origin.x + (mm.xmin + 1) * k, origin.y + (mm.ymin + 1 + band) * k,
                             origin.x + (mm.xmax - 1) * k, origin.y + (mm.ymax - 1) * k};
        int standIns = 0, texts = 0;
        for (const Op& op : rec.ops()) {
            if (op.kind == kz::RecPainter::kText && inside(op, device)) ++texts;
            if ((op.kind != kz::RecPainter::kFillRect && op.kind != kz::RecPainter::kFillPolygon &&
                 op.kind != kz::RecPainter::kLine) ||
                !inside(op, device))
                continue;
            // The table's rules run across or down the whole table; a bar for a text is shorter.
            const bool rule = op.kind == kz::RecPainter::kLine &&
                (std::abs(op.c - op.a) > 0.9 * (device.xmax - device.xmin) || std::abs(op.c - op.a) < 1e-9);
            if (!rule) ++standIns;
        }
        EXPECT_EQ(standIns, 0) << "1:" << scale;
        EXPECT_EQ(texts, scale == 1000 ? 12 : 0) << "1:" << scale; // the header and three rows of three
    }
}

#ifndef _WIN32
// The plotted PDF, read back by poppler: the table's texts are there as texts.
TEST_F(SmallTextPlot, ThePdfAt5000HoldsTheTablesTexts) {
    if (!kztest::haveTool("pdftotext")) GTEST_SKIP() << "pdftotext not installed";
    fixture(5000);
    kztest::TempFolder folder;
    const std::string path = folder / "planta.pdf";
    std::string error;
    ASSERT_TRUE(kz::plotSheetsToPdf(*ed, path, {0}, 1, error)) << error;
    const kztest::ToolRun text = kztest::runTool("pdftotext '" + path + "' -");
    ASSERT_EQ(text.status, 0);
    for (const std::string& word : {std::string("QUADRO DE COORDENADAS"), std::string("V\xC3\xA9rtice"),
                                    std::string("P1"), std::string("500100.000"), std::string("7500080.000")})
        EXPECT_NE(text.out.find(word), std::string::npos) << word << " in\n" << text.out;
}
#endif

// In model space too a text never becomes a square: one smaller than a pixel is left out.
TEST_F(SmallTextPlot, ATextIsNeverADot) {
    kz::Entity t = kz::makeEntity(kz::EntText, "0");
    t.text = "P1";
    t.height = 0.001;
    t.vertices = {{0, 0, 0}};
    kz::Vec2 corner;
    double side = 0;
    EXPECT_FALSE(kz::entityDot(*ed, t, corner, side));
    kz::RecPainter rec(measure);
    kz::drawEntity(*ed, rec, t, 0xFF000000u, 1);
    for (const Op& op : rec.ops()) EXPECT_EQ(op.kind, kz::RecPainter::kSetPen);
}

// At the limit itself and a hair below it, straight and turned, on a page and on the screen: the
// text goes as the text at the limit and is left out below it, with nothing standing for it.
TEST_F(SmallTextPlot, ATextAtTheLimitIsTheTextAndBelowItNothing) {
    struct Case {
        bool page;
        double limit;
    } cases[] = {{true, 0.5}, {false, 2.0}};
    for (const Case& c : cases)
        for (double rotation : {0.0, 1.1, -2.7})
            for (bool below : {false, true}) {
                SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(rotation) + " " + std::to_string(below));
                ed->paperSpace.plotOutput = c.page;
                ed->viewScale = 1;
                kz::Entity t = kz::makeEntity(kz::EntText, "0");
                t.text = "P1";
                t.rotation = rotation;
                t.vertices = {{0, 0, 0}};
                // The height whose em is the limit as the entity drawing works it out, or the next below.
                t.height = c.limit / 1.4;
                while (t.height * ed->paperSpace.annotationFactor * ed->viewScale * 1.4 < c.limit)
                    t.height = std::nextafter(t.height, 1.0);
                if (below) t.height = std::nextafter(t.height, 0.0);
                kz::RecPainter rec(measure);
                kz::drawEntity(*ed, rec, t, 0xFF000000u, 1);
                int texts = 0;
                for (const Op& op : rec.ops()) {
                    if (op.kind == kz::RecPainter::kText) ++texts;
                    else EXPECT_EQ(op.kind, kz::RecPainter::kSetPen);
                }
                EXPECT_EQ(texts, below ? 0 : 1);
                EXPECT_EQ(kz::textLeftOut(*ed, t), below);
            }
    ed->paperSpace.plotOutput = false;
}

} // namespace
