// The written files checked by independent PDF tools (qpdf, poppler): what they said of each
// file is kept in tables made by the script in tests/data/pdf/peer/, each with the CRC-32 of the
// file it speaks of. The tests check that the writer still writes those files and that the
// tools' answers are the right ones; where the tools are installed, the files are written and
// checked by them again.
#include "core/pdf/pdf_painter.h"
#include "core/pdf/pdf_table_row.h"
#include "core/pdf/pdf_writer.h"
#include "pdf/pdf_structure.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>

using kz::Vec2;
using kz::pdfw::PdfPainter;

namespace kztest {
namespace {

constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u, kBlack = 0xFF000000u;

// Page 1, 400 x 300 device pixels (300 x 225 points): shapes whose pixels the test probes.
kz::pdfw::PdfPage shapesPage() {
    PdfPainter p(400, 300);
    p.fillRect(20, 20, 80, 60, kRed);

    std::vector<Vec2> star; // one self-crossing ring: the centre is a hole under even-odd
    for (int k = 0; k < 5; ++k) {
        const double a = -std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
        star.push_back({200 + 80 * std::cos(a), 150 + 80 * std::sin(a)});
    }
    p.fillPolygon(star, kBlue);

    p.fillPolygonWithHoles(
        {{{300, 20}, {380, 20}, {380, 100}, {300, 100}}, {{320, 40}, {360, 40}, {360, 80}, {320, 80}}}, kGreen);

    // 0xAARRGGBB: red, green / blue, transparent.
    const uint32_t px[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00000000u};
    p.image(px, 2, 2, 20, 180, 80, 80);

    p.setPen(kBlack, 8, true); // dashes 24 px, gaps 8 px
    p.line(120, 280, 380, 280);

    p.setBold(true);
    p.text(120, 270, "A\xC3\xA7\xC3\xA3o", 14, 0, kBlack);
    return p.takePage();
}

// Page 2, A4 portrait: Portuguese texts, bold and regular, and a report table.
kz::pdfw::PdfPage textPage() {
    PdfPainter p(210 * 96 / 25.4, 297 * 96 / 25.4);
    p.text(60, 80, "Memorial descritivo: \xC3\x81rea de preserva\xC3\xA7\xC3\xA3o", 14, 0, kBlack);
    p.setBold(true);
    p.text(60, 120, "Coordena\xC3\xA7\xC3\xA3o: S\xC3\xA3o Jo\xC3\xA3o", 12, 0, kBlack);
    p.setBold(false);
    p.text(60, 160, "\xC3\x82ngulo 45\xC2\xB0 \xE2\x80\x93 rumo", 12, 0, kBlack);
    p.text(60, 600, "Texto girado", 12, std::numbers::pi / 6, kBlack);
    double y = 200;
    const std::vector<double> cols = {30, 80};
    kz::pdfw::drawTableRow(p, p.width, 60, 60, y, 20, cols, 3.5, {"V\xC3\xA9rtice", "Confrontante"}, true, kBlack);
    kz::pdfw::drawTableRow(p, p.width, 60, 60, y, 20, cols, 3.5, {"M-01", "Jos\xC3\xA9 da Concei\xC3\xA7\xC3\xA3o"},
                           false, kBlack);
    return p.takePage();
}

// Lines, a fill and an image reaching some 3e9 pixels from the page, the numbers that readers
// refuse when written as they are: what crosses the page must still show.
kz::pdfw::PdfPage farPage() {
    PdfPainter p(400, 300);
    const double far = 3e9;
    const uint32_t px[4] = {0xFF0000FFu, 0, 0, 0};             // blue, then transparent
    p.image(px, 2, 2, 100 - far, 200 - far, 2 * far, 2 * far); // the blue cell ends at (100, 200)
    p.fillPolygon({{20, 20}, {far, 20}, {20, 26}}, kRed);      // a band 6 px high across the page
    p.setPen(kBlack, 6, false);
    p.line(-far, 150, far, 150);
    p.polyline({{300, -far}, {300, far}}, false);
    return p.takePage();
}

// A pixel to look at on page 1 of a file: device pixels of the page, 0.75 of them per rendered
// pixel at 72 dpi.
struct Probe {
    double x, y;
    uint32_t rgb;
    const char* what;
};

const Probe kShapeProbes[] = {
    {60, 50, 0xFF0000, "filled rectangle"},
    {10, 10, 0xFFFFFF, "page background"},
    {200, 150, 0xFFFFFF, "star centre, empty by even-odd"},
    {200, 90, 0x0000FF, "star arm"},
    {310, 60, 0x00FF00, "polygon with a hole"},
    {340, 60, 0xFFFFFF, "its hole"},
    {40, 200, 0xFF0000, "image top-left"},
    {80, 200, 0x00FF00, "image top-right"},
    {40, 240, 0x0000FF, "image bottom-left"},
    {80, 240, 0xFFFFFF, "transparent image pixel"},
    {132, 280, 0x000000, "first dash"},
    {148, 280, 0xFFFFFF, "first gap (1 pen width)"},
    {164, 280, 0x000000, "second dash"},
    {116, 280, 0xFFFFFF, "flat end before the line"},
};

const Probe kFarProbes[] = {
    {200, 150, 0x000000, "horizontal line"},
    {300, 100, 0x000000, "vertical polyline"},
    {200, 100, 0xFFFFFF, "background"},
    {380, 22, 0xFF0000, "far fill"},
    {380, 50, 0xFFFFFF, "beside the fill"},
    {80, 180, 0x0000FF, "blue image cell"},
    {80, 250, 0xFFFFFF, "transparent image cell"},
    {150, 180, 0xFFFFFF, "right of the blue cell"},
};

int rendered(double device) { return int(device * 0.75); }

// The written file whose cross-reference entry of object 1 points one byte off.
std::string damaged(std::string pdf) {
    const size_t entry = pdf.find("\n0000000015 00000 n");
    if (entry == std::string::npos) return {};
    pdf[entry + 10] = '7';
    return pdf;
}

// The files the tools look at, as the writer writes them now.
struct PdfFile {
    std::string name;
    std::string bytes;
    std::vector<Probe> probes;
};

std::vector<PdfFile> pdfFiles() {
    const std::string doc = kz::pdfw::buildPdf({shapesPage(), textPage()});
    return {{"doc", doc, {std::begin(kShapeProbes), std::end(kShapeProbes)}},
            {"damaged", damaged(doc), {}},
            {"far", kz::pdfw::buildPdf({farPage()}), {std::begin(kFarProbes), std::end(kFarProbes)}}};
}

// The lines of a table that begin with the word, without it.
std::vector<std::string> section(const PeerTable& t, const std::string& word) {
    std::vector<std::string> out;
    for (const std::string& l : t.lines)
        if (l.rfind(word + " ", 0) == 0) out.push_back(l.substr(word.size() + 1));
        else if (l == word) out.push_back("");
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The tables of the three files: the committed ones, or (GetParam() true) those the installed
// tools make now of the files written into a scratch folder.
class PdfTools : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        const std::vector<PdfFile> files = pdfFiles();
        if (!GetParam()) {
            for (const PdfFile& f : files) {
                tables_[f.name] = readPeerTable(dataPath("pdf/peer/" + f.name + ".tools.txt"));
                ASSERT_TRUE(tables_[f.name].found) << f.name;
                // A writer that writes otherwise now needs the tools' word on the new file.
                ASSERT_EQ(tables_[f.name].crc, hex8(crc32(f.bytes)))
                    << f.name << ": the writer's output changed since the table was made: where qpdf and poppler "
                    << "are installed, KZ_WRITE_PEER_TABLES=1 test_pdf --gtest_filter='*PdfTools*Installed*' "
                       "remakes it";
            }
            return;
        }
#ifdef _WIN32
        GTEST_SKIP() << "qpdf and poppler are not reachable under Wine; the committed tables stand for them";
#else
        for (const char* t : {"qpdf", "pdfinfo", "pdffonts", "pdftotext", "pdftoppm", "python3"})
            if (!haveTool(t)) GTEST_SKIP() << t << " not installed";
        folder_ = std::make_unique<TempFolder>();
        for (const PdfFile& f : files) {
            const std::string path = *folder_ / (f.name + ".pdf");
            if (f.name == "damaged") std::ofstream(path, std::ios::binary) << f.bytes;
            else if (f.name == "doc") ASSERT_TRUE(kz::pdfw::savePdf(path, {shapesPage(), textPage()}));
            else ASSERT_TRUE(kz::pdfw::savePdf(path, {farPage()}));
            ASSERT_EQ(readWhole(path), f.bytes) << f.name;
            std::ofstream probes(*folder_ / (f.name + ".probes"));
            for (const Probe& p : f.probes) probes << "1 " << rendered(p.x) << " " << rendered(p.y) << "\n";
        }
        const ToolRun made =
            runTool("python3 " + quoted(dataPath("pdf/peer/make_tables.py").string()) + " " + quoted(folder_->text()));
        ASSERT_EQ(made.status, 0) << made.out;
        for (const PdfFile& f : files) {
            const std::filesystem::path fresh = folder_->path() / (f.name + ".tools.txt");
            tables_[f.name] = readPeerTable(fresh);
            ASSERT_EQ(tables_[f.name].crc, hex8(crc32(f.bytes))) << f.name;
            keepFreshTable(fresh, "pdf/peer/" + f.name + ".tools.txt");
        }
#endif
    }
    const PeerTable& table(const std::string& name) { return tables_[name]; }

    // The colour the tool rendered at each probe.
    void expectProbes(const std::string& name, const std::vector<Probe>& probes) {
        const std::vector<std::string> pixels = section(table(name), "PIXEL");
        for (const Probe& p : probes) {
            std::ostringstream want;
            want << "1 " << rendered(p.x) << " " << rendered(p.y) << " ";
            bool found = false;
            for (const std::string& l : pixels)
                if (l.rfind(want.str(), 0) == 0) {
                    found = true;
                    EXPECT_EQ(std::stoul(l.substr(want.str().size()), nullptr, 16), p.rgb) << p.what;
                }
            EXPECT_TRUE(found) << p.what << ": no such pixel in the table";
        }
    }

    std::map<std::string, PeerTable> tables_;
    std::unique_ptr<TempFolder> folder_;
};

TEST_P(PdfTools, QpdfFindsNoErrorsAndTheSameCrossReference) {
    const PeerTable& doc = table("doc");
    EXPECT_EQ(section(doc, "CHECK"), std::vector<std::string>{"0"}) << joined(doc.lines);
    EXPECT_NE(joined(section(doc, "check")).find("No syntax or stream encoding errors"), std::string::npos);
    EXPECT_EQ(section(doc, "NPAGES"), std::vector<std::string>{"2"});

    const auto xref = kz::test::readXref(pdfFiles()[0].bytes);
    ASSERT_TRUE(xref.ok) << xref.error;
    std::vector<std::string> want;
    for (size_t i = 0; i < xref.offsets.size(); ++i)
        want.push_back(std::to_string(i + 1) + "/0: uncompressed; offset = " + std::to_string(xref.offsets[i]));
    EXPECT_EQ(section(doc, "xref"), want);
    // shapes page: mask 5, image 6, content 7, page 8; text page: content 9, page 10.
    EXPECT_EQ(xref.offsets.size(), 10u);

    // The check is not blind: one wrong offset is reported.
    EXPECT_NE(section(table("damaged"), "CHECK"), std::vector<std::string>{"0"});
}

TEST_P(PdfTools, PageSizesAndFonts) {
    const std::vector<std::string> info = section(table("doc"), "info");
    // "Key:   value" lines; the padding varies between poppler versions.
    auto value = [&](const std::string& key) {
        for (const std::string& l : info)
            if (l.rfind(key + ":", 0) == 0) return l.substr(l.find_first_not_of(' ', key.size() + 1));
        return std::string();
    };
    EXPECT_EQ(value("Pages"), "2") << joined(info);
    EXPECT_EQ(value("Page    1 size"), "300 x 225 pts") << joined(info);
    EXPECT_EQ(value("Page    2 size"), "595.276 x 841.89 pts (A4)") << joined(info);
    EXPECT_EQ(value("PDF version"), "1.4") << joined(info);

    int helvetica = 0, bold = 0;
    for (const std::string& line : section(table("doc"), "fonts")) {
        if (line.rfind("Helvetica-Bold ", 0) == 0) ++bold;
        else if (line.rfind("Helvetica ", 0) == 0) ++helvetica;
        else continue;
        EXPECT_NE(line.find("Type 1"), std::string::npos) << line;
        EXPECT_NE(line.find("WinAnsi"), std::string::npos) << line;
    }
    EXPECT_GE(helvetica, 1);
    EXPECT_GE(bold, 1);
}

TEST_P(PdfTools, TextsComeBackWithTheirAccents) {
    const std::string second = joined(section(table("doc"), "text2"));
    for (const char* s : {"Memorial descritivo: \xC3\x81rea de preserva\xC3\xA7\xC3\xA3o",
                          "Coordena\xC3\xA7\xC3\xA3o: S\xC3\xA3o Jo\xC3\xA3o", "\xC3\x82ngulo 45\xC2\xB0 - rumo",
                          "V\xC3\xA9rtice", "Jos\xC3\xA9 da Concei\xC3\xA7\xC3\xA3o"})
        EXPECT_NE(second.find(s), std::string::npos) << s << "\n--\n" << second;
    const std::string first = joined(section(table("doc"), "text1"));
    EXPECT_NE(first.find("A\xC3\xA7\xC3\xA3o"), std::string::npos) << first;
}

TEST_P(PdfTools, RenderedPixels) {
    EXPECT_EQ(section(table("doc"), "RENDER"), std::vector<std::string>{"1 0"});
    expectProbes("doc", {std::begin(kShapeProbes), std::end(kShapeProbes)});
}

TEST_P(PdfTools, FarCoordinatesStillDrawWhatCrossesThePage) {
    const PeerTable& far = table("far");
    EXPECT_EQ(section(far, "CHECK"), std::vector<std::string>{"0"}) << joined(far.lines);
    EXPECT_NE(joined(section(far, "check")).find("No syntax or stream encoding errors"), std::string::npos);
    EXPECT_EQ(section(far, "RENDER"), std::vector<std::string>{"1 0"});
    EXPECT_TRUE(section(far, "render").empty()) << "no complaint about the numbers: " << joined(section(far, "render"));
    expectProbes("far", {std::begin(kFarProbes), std::end(kFarProbes)});
}

INSTANTIATE_TEST_SUITE_P(Tables, PdfTools, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Installed" : "Committed"; });

} // namespace
} // namespace kztest
