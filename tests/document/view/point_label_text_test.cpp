// A point's label reads its elevation with the decimal comma wherever it is drawn (the screen, a
// sheet, a PDF), while the files that carry the elevation as a number keep writing the number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/view/drawn_boxes.h"
#include "core/exchange/exchange_writers.h"
#include "core/lots/gis_export.h"
#include "core/io/dxf/dxf_write_flatten.h"
#include "core/paint/recording_painter.h"
#include "core/pdf/pdf_painter.h"
#include "document/draw_test_support.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::string> textsOf(const kz::RecPainter& rec) {
    std::vector<std::string> out;
    for (const kz::RecPainter::Op& op : rec.ops())
        if (op.kind == kz::RecPainter::kText) out.push_back(op.text);
    return out;
}

bool holds(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}

// A point at 728.463 m with the default style, its label drawn at 10 pixels at scale 1.
struct PointLabelText : ::testing::Test {
    kz::Editor ed;
    void SetUp() override {
        kz::test::plainLayout(ed);
        ed.doc.labelHeight = 10;
        ed.doc.points.push_back({7, 0, 0, 728.463, "MARCO", 0});
        ed.markChanged();
    }
};

TEST_F(PointLabelText, TheElevationReadsWithTheDecimalComma) {
    struct Case {
        double elevation;
        int32_t decimals;
        const char* shown;
    } cases[] = {
        {728.463, 3, "728,463"},  {728.4629, 3, "728,463"}, {728.463, 1, "728,5"},
        {-12.5, 2, "-12,50"},     {-0.0001, 3, "0,000"},    {728.463, 0, "728"},
        {1234567.891, 3, "1234567,891"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        kz::CogoPoint pt = ed.doc.points[0];
        pt.elevation = c.elevation;
        kz::PointStyle st = ed.doc.pointStyleOf(pt);
        st.showElevation = true;
        st.elevationDecimals = c.decimals;
        EXPECT_EQ(kz::pointLabelLines(pt, st, 10).elevation, c.shown);
    }
}

// The screen and a PDF drawn by the same scene show the comma.
TEST_F(PointLabelText, TheScreenAndThePdfShowTheComma) {
    kz::test::MeasurePainter measure;
    kz::RecPainter screen(measure);
    ed.drawScene(screen);
    const std::vector<std::string> shown = textsOf(screen);
    EXPECT_TRUE(holds(shown, "728,463"));
    EXPECT_FALSE(holds(shown, "728.463"));

    kz::pdfw::PdfPainter pdf(ed.windowWidth, ed.windowHeight);
    ed.drawScene(pdf);
    EXPECT_NE(pdf.content.find("(728,463) Tj"), std::string::npos) << pdf.content;
    EXPECT_EQ(pdf.content.find("728.463"), std::string::npos);
}

// Each file that carries the elevation as a number writes it from the point, as it did: the
// label's comma reaches none of its fields.
TEST(PointLabelFiles, TheFilesKeepTheNumber) {
    kz::Editor ed;
    ed.doc.utmZone = 23;
    ed.doc.utmSouth = true;
    ed.doc.points.push_back({7, 190000, 8250000, 728.463, "MARCO", 0});
    ed.doc.assignIds();
    ed.markChanged();
    const kztest::TempFolder folder;
    std::string error;
    ASSERT_TRUE(kz::writeKML(ed.doc, folder.text() + "/a.kml", error)) << error;
    const std::string kml = kztest::readWhole(folder.path() / "a.kml");
    int32_t polygons = 0, lines = 0, points = 0;
    ASSERT_TRUE(kz::writeShapefiles(ed, folder.text() + "/a.shp", polygons, lines, points, error, nullptr)) << error;
    const std::string dbf = kztest::readWhole(folder.path() / "a_pontos.dbf");
    std::string dxfPoint, dxfLabel;
    for (const kz::Entity& e : kz::flattenSurveyObjectsForDxf(ed.doc)) {
        if (e.type == kz::EntPoint) dxfPoint = kz::formatFixed(e.vertices[0].z, 6);
        if (e.layer == "C-PONTOS-COTA") dxfLabel = e.text;
    }
    struct Export {
        const char* what;
        std::string written, number;
    } exports[] = {
        {"KML coordinates", kml, ",728.463</coordinates>"},
        {"KML elevation field", kml, "<Data name=\"Z\"><value>728.463</value>"},
        {"shapefile elevation field", dbf, "728.463"},
        {"DXF point", dxfPoint, "728.463000"},
    };
    for (const Export& e : exports) EXPECT_NE(e.written.find(e.number), std::string::npos) << e.what << ": " << e.written;
    EXPECT_EQ(dbf.find("728,463"), std::string::npos);
    // The DXF draws the point's label as a text of the drawing: as the screen shows it.
    EXPECT_EQ(dxfLabel, "728,463");
}

} // namespace
