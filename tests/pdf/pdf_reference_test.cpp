// The writer gives the same bytes on every platform and C runtime: a fixed scene is compared
// with a reference file made by the native build. Set KZ_WRITE_PDF_REFERENCE=1 to remake it
// after a deliberate change of the output.
#include "core/pdf/pdf_painter.h"
#include "core/pdf/pdf_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

using kz::pdfw::PdfPainter;

namespace {

std::vector<kz::pdfw::PdfPage> scene() {
    PdfPainter p(500, 400);
    p.setPen(0xFF3366CCu, 1.3333, true);
    p.line(0.083333, 399.916667, 123.456789, -0.0625 / 0.75); // halves of a thousandth
    p.polyline({{10, 10}, {20.0005, 30.0015}, {1e7, -1e7}}, false);
    p.pushClip(5, 5, 490, 390);
    p.fillPolygon({{0, 0}, {50, 80}, {100, 0}, {0, 50}, {100, 50}}, 0x80FF8000u);
    p.fillPolygonWithHoles({{{200, 200}, {300, 200}, {300, 300}, {200, 300}}, {{240, 240}, {260, 240}, {250, 260}}},
                           0xFF00A0FFu);
    p.popClip();
    p.setBold(true);
    p.text(50, 350, "Lote 12 \xE2\x80\x93 \xC3\x81rea: 360,25 m\xC2\xB2 (a\\b)", 11.5, std::numbers::pi / 7,
           0xFF000000u);
    const uint32_t px[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x7FFFFFFFu, 0x00000000u, 0xFF123456u};
    p.image(px, 3, 2, 400, 300, 60.5, 40.25);
    std::vector<kz::pdfw::PdfPage> pages;
    pages.push_back(p.takePage());
    PdfPainter second(210 * 96 / 25.4, 297 * 96 / 25.4);
    second.text(96, 96, "Segunda p\xC3\xA1gina", 10, 0, 0xFF0000FFu);
    pages.push_back(second.takePage());
    return pages;
}

} // namespace

TEST(PdfReference, SameBytesOnEveryPlatform) {
    const std::filesystem::path ref = std::filesystem::path(KZ_TEST_DATA) / "pdf" / "reference_scene.pdf";
    const std::string pdf = kz::pdfw::buildPdf(scene());
    if (const char* w = std::getenv("KZ_WRITE_PDF_REFERENCE"); w && std::string(w) == "1") {
        std::ofstream(ref, std::ios::binary) << pdf;
        GTEST_SKIP() << "reference written";
    }
    std::ifstream f(ref, std::ios::binary);
    ASSERT_TRUE(f.is_open()) << ref;
    const std::string want((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_EQ(pdf.size(), want.size());
    EXPECT_TRUE(pdf == want);
}
