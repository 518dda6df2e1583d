// Point markers on a sheet keep their paper size whatever the view's scale: the sheet PLOTAR
// builds on a new drawing (1:2500, the drawing never given an annotation scale) draws each
// marker at its size on paper, and its PDF shows the points apart, not a block of colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/paint/null_painter.h"
#include "core/paint/painter.h"
#include "core/paint/recording_painter.h"
#include "support/editor_session.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace {

class SheetMarkers : public kztest::EditorSession {
protected:
    // 2,000 points, 50 x 40 at 16 x 12.5 m: 784 x 487.5 m, which an A3 sheet holds at 1:2500.
    void SetUp() override {
        EditorSession::SetUp();
        for (int32_t i = 0; i < 2000; ++i)
            ed->doc.points.push_back({i + 1, 1000 + (i % 50) * 16.0, 5000 + (i / 50) * 12.5, 10, "", 0});
    }
    // PLOTAR's window on a drawing without sheets: its sheet dialog confirmed as offered.
    void plotarBuildsTheSheet() {
        ed->openPlotDialog();
        ASSERT_FALSE(ed->dialogs.empty());
        kz::Dialog& d = *ed->dialogs.back();
        d.onOk(*ed, d);
        ASSERT_EQ(ed->doc.sheets.size(), 1u);
    }
    // The half-widths of the X markers (the diagonal lines) the sheet draws at k pixels per mm.
    std::vector<double> markerSizes(double k) {
        kz::NullPainter measure{0.5};
        kz::RecPainter rec(measure);
        ed->drawSheet(rec, ed->doc.sheets[0], {0, 0}, k, true);
        std::vector<double> sizes;
        for (const kz::RecPainter::Op& op : rec.ops()) {
            if (op.kind != kz::RecPainter::kLine) continue;
            const double dx = std::fabs(op.c - op.a), dy = std::fabs(op.d - op.b);
            if (dx > 1e-9 && std::fabs(dx - dy) < 1e-9) sizes.push_back(dx);
        }
        return sizes;
    }
};

TEST_F(SheetMarkers, PlotarsSheetDrawsMarkersAtTheirPaperSize) {
    plotarBuildsTheSheet();
    EXPECT_EQ(ed->doc.sheets[0].scale, 2500);
    EXPECT_EQ(ed->doc.annotationScale, 1);
    struct Case {
        int32_t unit;
        double size, paperMm;
    };
    // Pixels count a quarter millimetre each on paper, millimetres are paper millimetres, and
    // drawing units follow the view's scale like the geometry (1 m at 1:2500 is 0.4 mm). At 10
    // pixels a millimetre the labels (1.5 m, 0.6 mm on paper) are big enough for markers to show.
    const double k = 10.0;
    for (const Case& c : {Case{0, 7, 1.75}, Case{1, 2, 2}, Case{2, 1, 0.4}}) {
        for (kz::PointStyle& st : ed->doc.pointStyles) {
            st.marker = 1;
            st.sizeUnit = c.unit;
            st.size = c.size;
        }
        const std::vector<double> sizes = markerSizes(k);
        ASSERT_GE(sizes.size(), 2000u) << c.unit;
        const auto [lo, hi] = std::minmax_element(sizes.begin(), sizes.end());
        EXPECT_NEAR(*lo, c.paperMm * k, 1e-9) << c.unit;
        EXPECT_NEAR(*hi, c.paperMm * k, 1e-9) << c.unit;
    }
}

#ifndef _WIN32
// The page rendered by poppler: the points are ink on white paper, apart from one another.
TEST_F(SheetMarkers, PlotarsPdfShowsThePointsApart) {
    plotarBuildsTheSheet();
    kztest::TempFolder folder;
    const std::string pdf = folder / "pontos.pdf";
    ed->runCommand("PLOTAR");
    ed->submitLine(pdf);
    ASSERT_EQ(ed->history.back(), "1 folha(s) plotada(s): " + pdf);
    if (!kztest::haveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm not installed";
    const std::string prefix = folder / "pagina";
    const kztest::ToolRun run =
        kztest::runTool("pdftoppm -r 50 -singlefile " + kztest::quoted(pdf) + " " + kztest::quoted(prefix));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string ppm = kztest::readWhole(prefix + ".ppm");
    // "P6\nW H\n255\n" then RGB bytes.
    size_t at = 0;
    std::vector<long> header;
    while (header.size() < 4 && at < ppm.size()) {
        while (at < ppm.size() && std::isspace(static_cast<unsigned char>(ppm[at]))) ++at;
        const size_t start = at;
        while (at < ppm.size() && !std::isspace(static_cast<unsigned char>(ppm[at]))) ++at;
        const std::string word = ppm.substr(start, at - start);
        header.push_back(header.empty() ? 0 : std::strtol(word.c_str(), nullptr, 10));
    }
    ++at;
    ASSERT_EQ(header.size(), 4u);
    const size_t w = size_t(header[1]), h = size_t(header[2]);
    ASSERT_EQ(ppm.size() - at, w * h * 3);
    size_t inked = 0;
    for (size_t i = at; i + 2 < ppm.size(); i += 3)
        if (static_cast<unsigned char>(ppm[i]) < 200 || static_cast<unsigned char>(ppm[i + 1]) < 200 ||
            static_cast<unsigned char>(ppm[i + 2]) < 200)
            ++inked;
    const double share = double(inked) / double(w * h);
    EXPECT_GT(share, 0.002); // the frame, the title block and the points show
    EXPECT_LT(share, 0.35);  // and the plan is not one block of colour
}
#endif

} // namespace
