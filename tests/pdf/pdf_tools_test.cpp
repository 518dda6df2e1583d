// The written files checked by independent PDF tools (qpdf, poppler). Native build only: under
// Wine the Linux tools are not reachable.
#include "core/pdf/pdf_painter.h"
#include "core/pdf/pdf_table_row.h"
#include "core/pdf/pdf_writer.h"
#include "pdf/pdf_structure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#ifdef _WIN32

TEST(PdfTools, CheckedInTheNativeBuild) { GTEST_SKIP() << "qpdf and poppler are not reachable under Wine"; }

#else

using kz::Vec2;
using kz::pdfw::PdfPainter;

namespace {

constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u, kBlack = 0xFF000000u;

struct ToolRun {
    int status = -1;
    std::string out;
};

ToolRun run(const std::string& cmd) {
    ToolRun r;
    FILE* f = popen((cmd + " 2>&1").c_str(), "r");
    if (!f) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) r.out.append(buf, n);
    const int st = pclose(f);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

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

class PdfTools : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* t : {"qpdf", "pdfinfo", "pdffonts", "pdftotext", "pdftoppm"})
            if (!have(t)) GTEST_SKIP() << t << " not installed";
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = std::filesystem::temp_directory_path() / ("kz_pdf_tools_" + name);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "doc.pdf").string();
        ASSERT_TRUE(kz::pdfw::savePdf(path_, {shapesPage(), textPage()}));
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::string q(const std::string& s) const { return "'" + s + "'"; }

    std::filesystem::path dir_;
    std::string path_;
};

// Reads a binary PPM (P6, maxval 255).
struct Ppm {
    int w = 0, h = 0;
    std::string data;
    bool read(const std::string& file) {
        std::ifstream f(file, std::ios::binary);
        std::string magic;
        int maxval = 0;
        f >> magic >> w >> h >> maxval;
        f.get();
        if (magic != "P6" || maxval != 255 || w <= 0 || h <= 0) return false;
        data.resize(size_t(w) * size_t(h) * 3);
        f.read(data.data(), std::streamsize(data.size()));
        return bool(f);
    }
    // Colour at a device pixel of the page (72 dpi rendering: device x 0.75).
    uint32_t at(double dx, double dy) const {
        const int x = int(dx * 0.75), y = int(dy * 0.75);
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
        return uint32_t(uint8_t(data[i])) << 16 | uint32_t(uint8_t(data[i + 1])) << 8 | uint8_t(data[i + 2]);
    }
};

} // namespace

TEST_F(PdfTools, QpdfFindsNoErrorsAndTheSameCrossReference) {
    const ToolRun check = run("qpdf --check " + q(path_));
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos) << check.out;
    EXPECT_EQ(run("qpdf --show-npages " + q(path_)).out, "2\n");

    std::ifstream f(path_, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto xref = kz::test::readXref(pdf);
    ASSERT_TRUE(xref.ok) << xref.error;
    const ToolRun shown = run("qpdf --show-xref " + q(path_));
    std::ostringstream want;
    for (size_t i = 0; i < xref.offsets.size(); ++i)
        want << i + 1 << "/0: uncompressed; offset = " << xref.offsets[i] << "\n";
    EXPECT_EQ(shown.out, want.str());
    // shapes page: mask 5, image 6, content 7, page 8; text page: content 9, page 10.
    EXPECT_EQ(xref.offsets.size(), 10u);

    // The check is not blind: one wrong offset is reported.
    std::string damaged = pdf;
    const size_t entry = damaged.find("\n0000000015 00000 n");
    ASSERT_NE(entry, std::string::npos);
    damaged[entry + 10] = '7';
    const std::string bad = (dir_ / "damaged.pdf").string();
    std::ofstream(bad, std::ios::binary) << damaged;
    EXPECT_NE(run("qpdf --check " + q(bad)).status, 0);
}

TEST_F(PdfTools, PageSizesAndFonts) {
    const ToolRun info = run("pdfinfo -f 1 -l 2 " + q(path_));
    EXPECT_EQ(info.status, 0) << info.out;
    // "Key:   value" lines; the padding varies between poppler versions.
    auto value = [&](const std::string& key) {
        const size_t at = info.out.find(key + ":");
        if (at == std::string::npos) return std::string();
        const size_t from = info.out.find_first_not_of(' ', at + key.size() + 1);
        return info.out.substr(from, info.out.find('\n', from) - from);
    };
    EXPECT_EQ(value("Pages"), "2") << info.out;
    EXPECT_EQ(value("Page    1 size"), "300 x 225 pts") << info.out;
    EXPECT_EQ(value("Page    2 size"), "595.276 x 841.89 pts (A4)") << info.out;
    EXPECT_EQ(value("PDF version"), "1.4") << info.out;

    const ToolRun fonts = run("pdffonts " + q(path_));
    EXPECT_EQ(fonts.status, 0) << fonts.out;
    std::istringstream lines(fonts.out);
    std::string line;
    int helvetica = 0, bold = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("Helvetica-Bold ", 0) == 0) ++bold;
        else if (line.rfind("Helvetica ", 0) == 0) ++helvetica;
        else continue;
        EXPECT_NE(line.find("Type 1"), std::string::npos) << line;
        EXPECT_NE(line.find("WinAnsi"), std::string::npos) << line;
    }
    EXPECT_GE(helvetica, 1) << fonts.out;
    EXPECT_GE(bold, 1) << fonts.out;
}

TEST_F(PdfTools, TextsComeBackWithTheirAccents) {
    const ToolRun text = run("pdftotext -enc UTF-8 -f 2 -l 2 " + q(path_) + " -");
    EXPECT_EQ(text.status, 0) << text.out;
    for (const char* s : {"Memorial descritivo: \xC3\x81rea de preserva\xC3\xA7\xC3\xA3o",
                          "Coordena\xC3\xA7\xC3\xA3o: S\xC3\xA3o Jo\xC3\xA3o", "\xC3\x82ngulo 45\xC2\xB0 - rumo",
                          "V\xC3\xA9rtice", "Jos\xC3\xA9 da Concei\xC3\xA7\xC3\xA3o"})
        EXPECT_NE(text.out.find(s), std::string::npos) << s << "\n--\n" << text.out;
    const ToolRun first = run("pdftotext -enc UTF-8 -f 1 -l 1 " + q(path_) + " -");
    EXPECT_NE(first.out.find("A\xC3\xA7\xC3\xA3o"), std::string::npos) << first.out;
}

TEST_F(PdfTools, RenderedPixels) {
    const std::string prefix = (dir_ / "page").string();
    const ToolRun r = run("pdftoppm -f 1 -l 1 -r 72 -singlefile " + q(path_) + " " + q(prefix));
    ASSERT_EQ(r.status, 0) << r.out;
    Ppm img;
    ASSERT_TRUE(img.read(prefix + ".ppm"));
    ASSERT_EQ(img.w, 300);
    ASSERT_EQ(img.h, 225);
    struct Probe {
        double x, y;
        uint32_t rgb;
        const char* what;
    };
    const Probe probes[] = {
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
    for (const Probe& p : probes) EXPECT_EQ(img.at(p.x, p.y), p.rgb) << p.what;
}

TEST_F(PdfTools, FarCoordinatesStillDrawWhatCrossesThePage) {
    // Lines, a fill and an image reaching some 3e9 pixels from the page, the numbers that
    // readers refuse when written as they are: what crosses the page must still show.
    PdfPainter p(400, 300);
    const double far = 3e9;
    const uint32_t px[4] = {0xFF0000FFu, 0, 0, 0};             // blue, then transparent
    p.image(px, 2, 2, 100 - far, 200 - far, 2 * far, 2 * far); // the blue cell ends at (100, 200)
    p.fillPolygon({{20, 20}, {far, 20}, {20, 26}}, kRed);      // a band 6 px high across the page
    p.setPen(kBlack, 6, false);
    p.line(-far, 150, far, 150);
    p.polyline({{300, -far}, {300, far}}, false);
    const std::string path = (dir_ / "far.pdf").string();
    ASSERT_TRUE(kz::pdfw::savePdf(path, {p.takePage()}));

    const ToolRun check = run("qpdf --check " + q(path));
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos) << check.out;
    const std::string prefix = (dir_ / "far").string();
    const ToolRun r = run("pdftoppm -r 72 -singlefile " + q(path) + " " + q(prefix));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, ""); // no complaint about the numbers
    Ppm img;
    ASSERT_TRUE(img.read(prefix + ".ppm"));
    struct Probe {
        double x, y;
        uint32_t rgb;
        const char* what;
    };
    const Probe probes[] = {
        {200, 150, 0x000000, "horizontal line"},
        {300, 100, 0x000000, "vertical polyline"},
        {200, 100, 0xFFFFFF, "background"},
        {380, 22, 0xFF0000, "far fill"},
        {380, 50, 0xFFFFFF, "beside the fill"},
        {80, 180, 0x0000FF, "blue image cell"},
        {80, 250, 0xFFFFFF, "transparent image cell"},
        {150, 180, 0xFFFFFF, "right of the blue cell"},
    };
    for (const Probe& pr : probes) EXPECT_EQ(img.at(pr.x, pr.y), pr.rgb) << pr.what;
}

#endif
