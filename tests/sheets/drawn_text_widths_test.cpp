// How wide the program takes a drawing text to be is how wide the plotted PDF draws it, as poppler
// reads it back (tests/data/pdf/text_widths/make_table.py): every box the program places by and
// every extent it measures takes its texts' widths from kz::textWidth. An estimate of 0.62 x the
// height per character took a profile title 69.4 m wide where the page drew it 85.9 m wide, and
// the memorial's area table went on top of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/text/text_metrics.h"
#include "core/sheets/plot/plot_pdf.h"
#include "support/drawn_text_widths.h"
#include "support/editor_session.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

class DrawnTextWidths : public EditorSession, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        EditorSession::SetUp();
        // One text to a row, 25 m apart, on the main plan of an A3 sheet at 1:1000.
        double y = 120;
        for (const DrawnTextCase& c : drawnTextCases()) {
            kz::Entity t = kz::makeEntity(kz::EntText, "0");
            t.text = c.text;
            t.height = c.height;
            t.vertices = {{-150, y, 0}};
            ed->doc.addEntity(t);
            y -= 25;
        }
        kz::Sheet s;
        s.name = "Larguras";
        s.paperIndex = 3;
        s.landscape = true;
        s.scale = kDrawnTextScale;
        s.mainCenter = {0, 0};
        s.mainAnnotative = false;
        s.northArrow = s.graphicScale = false;
        ed->doc.sheets = {s};
        std::string error;
        ASSERT_TRUE(kz::plotSheetsToPdf(*ed, folder_ / "text_widths.pdf", {0}, 1, error)) << error;
        const std::string bytes = readWhole(folder_.path() / "text_widths.pdf");
        if (!GetParam()) {
            table_ = readPeerTable(dataPath(kDrawnTextTable));
            ASSERT_TRUE(table_.found);
            ASSERT_TRUE(tableSpeaksOf(table_, bytes, "tests/data/pdf/text_widths/make_table.py"));
            return;
        }
#ifdef _WIN32
        GTEST_SKIP() << "poppler is not reachable under Wine; the committed table stands for it";
#else
        for (const char* t : {"pdftotext", "python3"})
            if (!haveTool(t)) GTEST_SKIP() << t << " not installed";
        const ToolRun made = runTool("python3 " + quoted(dataPath("pdf/text_widths/make_table.py").string()) + " " +
                                     quoted(folder_.text()));
        ASSERT_EQ(made.status, 0) << made.out;
        table_ = readPeerTable(folder_.path() / "text_widths.pdftotext.txt");
        ASSERT_TRUE(tableSpeaksOf(table_, bytes, "make_table.py"));
        keepFreshTable(folder_.path() / "text_widths.pdftotext.txt", kDrawnTextTable);
#endif
    }
    TempFolder folder_;
    PeerTable table_;
};

// Each text as wide as poppler measured it on the page, capitals, accents, figures and the widest
// and narrowest letters alike, to a thousandth; and the extents of the drawing, which a zoom to the
// extents and every placement read, end where the longest text ends.
TEST_P(DrawnTextWidths, EveryTextIsAsWideAsThePageDrawsIt) {
    double widest = 0;
    for (const DrawnTextCase& c : drawnTextCases()) {
        const double drawn = drawnWidthMetres(table_, c.text);
        ASSERT_GT(drawn, 0) << "pdftotext found no line \"" << c.text << "\"";
        EXPECT_NEAR(kz::textWidth(c.text, c.height), drawn, 1e-3 * drawn) << c.text;
        widest = std::max(widest, drawn);
    }
    const kz::Box extents = kz::drawingExtents(ed->doc);
    EXPECT_NEAR(extents.xmax - extents.xmin, widest, 1e-3 * widest);
    // The title of the issue: 85.9 m on the page.
    EXPECT_NEAR(drawnWidthMetres(table_, "PERFIL LONGITUDINAL - EIXO-1"), 85.887, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Tables, DrawnTextWidths, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Installed" : "Committed"; });

} // namespace
} // namespace kztest
