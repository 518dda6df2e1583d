/*
 * Pins the byte layout and object numbering of built PDFs, then checks how they reach the disk.
 * Pages filled by hand or by a PdfPainter go through buildPdf, readXref confirms that the offsets
 * are right, and literal fragments are looked up in the bytes. Objects 1 to 4 exist even without
 * pages, among them the page tree (2) and the fonts (3 and 4); a page then adds its mask and
 * image, if it has them, its content and itself, in that order. The saving tests use buildPdf's
 * result as the expected file.
 */
#include "core/pdf/pdf_painter.h"
#include "core/pdf/pdf_writer.h"
#include "pdf/pdf_structure.h"

#include <gtest/gtest.h>

#include "core/exchange/zip/zlib_compress.h"

#include <filesystem>
#include <fstream>
#include "support/temp_folder.h"

using kz::pdfw::PdfPage;
using kz::pdfw::PdfPainter;

namespace {

std::string readFile(const std::filesystem::path& p) {
    // Binary mode keeps Windows from translating line ends, which would break the byte
    // comparisons.
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

PdfPage pageWithImage(bool translucent) {
    PdfPainter p(100, 50);
    // Pixels are 0xAARRGGBB. The second is white in both cases and differs in alpha alone, so the
    // colour plane stays the same while the need for a mask changes.
    const uint32_t px[2] = {0xFFFF0000u, translucent ? 0x80FFFFFFu : 0xFFFFFFFFu};
    p.image(px, 2, 1, 0, 0, 20, 10);
    p.line(0, 0, 10, 10);
    return p.takePage();
}

// The zlib stream of the image's colour plane: red, then white.
size_t rgbStreamLength(bool) {
    const uint8_t rgb[6] = {255, 0, 0, 255, 255, 255};
    // Compressing the same bytes with the project's own compressor gives the expected /Length
    // without fixing a number that depends on its settings.
    return kz::zlibCompress(rgb, 6).size();
}

} // namespace

TEST(PdfWriter, EmptyDocument) {
    const std::string pdf = kz::pdfw::buildPdf({});
    EXPECT_EQ(pdf.substr(0, 15), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    const auto xref = kz::test::readXref(pdf);
    ASSERT_TRUE(xref.ok) << xref.error;
    ASSERT_EQ(xref.offsets.size(), 4u);
    // Object 1 follows the header directly: 9 bytes of version line and 6 of binary marker make
    // 15.
    EXPECT_EQ(xref.offsets[0], 15u);
    EXPECT_NE(pdf.find("2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n"), std::string::npos);
    // Five entries: the free entry 0 and the four objects.
    EXPECT_NE(pdf.find("xref\n0 5\n"), std::string::npos);
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
}

TEST(PdfWriter, OnePageLayout) {
    PdfPage page;
    // A4 in points: 210 * 72 / 25.4 and 297 * 72 / 25.4. The MediaBox below shows them rounded to
    // three decimals without trailing zeros, so 841.8898 becomes 841.89.
    page.width = 595.2755905511812;
    page.height = 841.8897637795276;
    page.content = "0 0 m 10 10 l S";
    const std::string pdf = kz::pdfw::buildPdf({page});
    const auto xref = kz::test::readXref(pdf);
    ASSERT_TRUE(xref.ok) << xref.error;
    EXPECT_EQ(xref.offsets.size(), 6u); // content 5, page 6
    // The length counts the 15 content bytes and leaves out the line end before endstream.
    EXPECT_NE(pdf.find("5 0 obj\n<< /Length 15 >>\nstream\n0 0 m 10 10 l S\nendstream\nendobj\n"), std::string::npos);
    EXPECT_NE(pdf.find("6 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.89] /Resources << "
                       "/Font << /F1 3 0 R /F2 4 0 R >> >> /Contents 5 0 R >>\nendobj\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("/Kids [6 0 R ] /Count 1"), std::string::npos);
    // The page tree comes after the pages, yet keeps number 2.
    EXPECT_GT(xref.offsets[1], xref.offsets[5]);
    EXPECT_NE(pdf.find("3 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"),
              std::string::npos);
    EXPECT_NE(pdf.find("/BaseFont /Helvetica-Bold /Encoding"), std::string::npos);
}

TEST(PdfWriter, ImagesAndMasks) {
    // The same image on two pages is written twice, as objects 5 and 8, and the name /Im1 starts
    // again on the second page because resources belong to a page.
    const std::string two = kz::pdfw::buildPdf({pageWithImage(false), pageWithImage(false)});
    auto xref = kz::test::readXref(two);
    ASSERT_TRUE(xref.ok) << xref.error;
    EXPECT_EQ(xref.offsets.size(), 10u); // 5 image, 6 content, 7 page, 8 image, 9 content, 10 page
    EXPECT_NE(two.find("5 0 obj\n<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB "
                       "/BitsPerComponent 8 /Filter /FlateDecode /Length " +
                       std::to_string(rgbStreamLength(false)) + " >>\nstream\n"),
              std::string::npos);
    EXPECT_NE(two.find("/XObject << /Im1 5 0 R >> >> /Contents 6 0 R"), std::string::npos);
    EXPECT_NE(two.find("/XObject << /Im1 8 0 R >> >> /Contents 9 0 R"), std::string::npos);
    EXPECT_NE(two.find("/Kids [7 0 R 10 0 R ] /Count 2"), std::string::npos);
    // A fully opaque image gets no mask object.
    EXPECT_EQ(two.find("/SMask"), std::string::npos);

    const std::string masked = kz::pdfw::buildPdf({pageWithImage(true)});
    xref = kz::test::readXref(masked);
    ASSERT_TRUE(xref.ok) << xref.error;
    EXPECT_EQ(xref.offsets.size(), 8u); // 5 mask, 6 image, 7 content, 8 page
    // The mask takes number 5 and moves the image to 6, which refers back to it through /SMask.
    EXPECT_NE(masked.find("5 0 obj\n<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray"),
              std::string::npos);
    EXPECT_NE(masked.find("/FlateDecode /SMask 5 0 R /Length " + std::to_string(rgbStreamLength(true)) + " >>"),
              std::string::npos);
}

TEST(PdfWriter, SavesTheSameBytes) {
    const kztest::TempFolder folder;
    const std::filesystem::path& dir = folder.path();
    // A UTF-8 name with accents reaches the platform's file system intact.
    const std::string name = "relat\xC3\xB3rio \xC3\xA1rea.pdf";
    // The char8_t string makes the path decode the name as UTF-8; plain char would be read in the
    // native encoding, which on Windows need not be UTF-8.
    const auto u8name = std::u8string(reinterpret_cast<const char8_t*>(name.data()), name.size());
    const std::filesystem::path path = dir / std::filesystem::path(u8name);
    const std::u8string u8path = path.u8string();
    // savePdf takes its path as UTF-8 in a std::string, so the whole path is turned back into
    // those bytes.
    const std::string utf8(reinterpret_cast<const char*>(u8path.data()), u8path.size());

    std::vector<PdfPage> pages = {pageWithImage(true)};
    // A page larger than the writer's buffer goes straight through to the file.
    PdfPainter big(1000, 1000);
    // The two remainders repeat together only after 1000 * 997 steps, so the 100000 lines all
    // differ.
    for (int i = 0; i < 100000; ++i) big.line(i % 1000, 0, 0, i % 997);
    pages.push_back(big.takePage());

    ASSERT_TRUE(kz::pdfw::savePdf(utf8, pages));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(readFile(path), kz::pdfw::buildPdf(pages));
    EXPECT_TRUE(kz::test::readXref(readFile(path)).ok);

    // This writes over the file saved above, so the fragments below must come from the report.
    ASSERT_TRUE(kz::pdfw::writeReportPdf(utf8, {{595.28, 841.89, "BT ET"}}));
    const std::string report = readFile(path);
    EXPECT_NE(report.find("/MediaBox [0 0 595.28 841.89]"), std::string::npos);
    EXPECT_NE(report.find("stream\nBT ET\nendstream"), std::string::npos);

    // A missing folder: false, nothing written.
    const auto missing = dir / "nao-existe" / "x.pdf";
    // The parent folder is not created on demand.
    EXPECT_FALSE(kz::pdfw::savePdf(missing.string(), pages));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// The file is written beside the target and renamed over it: an existing file is replaced whole,
// nothing else is left in the folder, and a failed write leaves the old file as it was.
TEST(PdfWriter, ReplacesTheTargetOnlyWhenTheWholeFileIsWritten) {
    const kztest::TempFolder folder;
    const std::string target = folder / "folhas.pdf";
    { std::ofstream(folder.path() / "folhas.pdf", std::ios::binary) << "antigo"; }
    const std::vector<PdfPage> pages = {pageWithImage(false)};
    ASSERT_TRUE(kz::pdfw::savePdf(target, pages));
    // The old text is gone completely, with the new bytes equal to a fresh build.
    EXPECT_EQ(readFile(folder.path() / "folhas.pdf"), kz::pdfw::buildPdf(pages));
    size_t files = 0;
    // Counted before the folder below is made, so a total of 1 means that no temporary file was
    // left behind.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1u);
    // A folder in the way of the target cannot be replaced by a file: the write fails whole.
    std::filesystem::create_directory(folder.path() / "pasta.pdf");
    EXPECT_FALSE(kz::pdfw::savePdf(folder / "pasta.pdf", pages));
    // The failed save must leave the folder that was in the way.
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "pasta.pdf"));
    EXPECT_FALSE(kz::pdfw::savePdf(folder / "nao/existe.pdf", pages));
}
