// A report checked by qpdf and poppler through the table tests/data/pdf/report/make_table.py made
// of it: sound structure, A4 pages, the two fonts in WinAnsi, the texts, and where the title and
// the page labels stand.
#include "core/pdf/pdf_report.h"
#include "core/pdf/pdf_writer.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kztest {
namespace {

constexpr double kPtPerMm = 72.0 / 25.4;

// Three pages: title, sections, a justified paragraph with accents, a long table and a signature.
kz::PdfReport report() {
    // Its input is fixed, so repeated builds should give the same bytes; the fixture depends on
    // this when it compares checksums. A change here changes the bytes and calls for a new table.
    kz::PdfReport r("Gardelmoran 3D - Relatorio de teste");
    r.title("RELATORIO DE TESTE", 5);
    r.section("1. Dados");
    r.keyValue("Imovel:", "Fazenda S\xC3\xA3o Jo\xC3\xA3o", 46);
    std::string text;
    for (int i = 0; i < 12; ++i) text += "A descri\xC3\xA7\xC3\xA3o do per\xC3\xADmetro segue com azimute de 90\xC2\xB0 e dist\xC3\xA2ncia. ";
    r.paragraph(text, 3.5, false, true);
    r.section("2. Tabela");
    std::vector<std::vector<std::string>> rows;
    // 120 rows are more than a page holds, so the table runs over a page break.
    for (int i = 1; i <= 120; ++i) {
        std::string name = "V";
        name += std::to_string(i);
        rows.push_back({name, std::to_string(1000 + i) + ",00", "Rua A"});
    }
    r.table({"Vertice", "E (m)", "Confrontante"}, rows, {20, 40, 60}, 3);
    r.signature("Fulano de Tal", "Engenheiro Agrimensor", "CREA 12345");
    return r;
}

std::string reportBytes() {
    kz::PdfReport r = report();
    // The empty path writes no file but closes the last page, which must happen before the pages
    // are handed to buildPdf.
    r.save("");
    return kz::pdfw::buildPdf(r.pages);
}

// The table's lines start with the name of their section. The space added to the name keeps a
// longer name with the same beginning from matching, and it is cut off with the name.
std::vector<std::string> section(const PeerTable& t, const std::string& word) {
    std::vector<std::string> out;
    for (const std::string& l : t.lines)
        if (l.rfind(word + " ", 0) == 0) out.push_back(l.substr(word.size() + 1));
    return out;
}

// A word's box in points, with y counted down from the top of the page.
struct Word {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

std::vector<Word> words(const PeerTable& t) {
    std::vector<Word> out;
    for (const std::string& l : section(t, "word")) {
        std::istringstream in(l);
        Word w;
        in >> w.page >> w.xMin >> w.yMin >> w.xMax >> w.yMax;
        // Skips the blank after the numbers and takes the rest of the line, so a text with spaces
        // in it stays whole.
        std::getline(in >> std::ws, w.text);
        out.push_back(w);
    }
    return out;
}

// Runs every test twice: with false on the committed table, which needs no tools, and with true on
// a table made afresh by the installed ones. A failed assertion or a skip in SetUp keeps the test
// body from running.
class PdfReportTools : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        const std::string bytes = reportBytes();
        if (!GetParam()) {
            table_ = readPeerTable(dataPath("pdf/report/report.tools.txt"));
            ASSERT_TRUE(table_.found);
            // The table describes one exact file. Its checksum must match the bytes built now, or
            // the tests would judge a report that is no longer the one produced.
            ASSERT_EQ(table_.crc, hex8(crc32(bytes))) << "the report's bytes changed: where qpdf and poppler are "
                                                         "installed, KZ_WRITE_PEER_TABLES=1 remakes the table";
            return;
        }
#ifdef _WIN32
        GTEST_SKIP() << "qpdf and poppler are not reachable under Wine; the committed table stands for them";
#else
        // One missing tool skips the test instead of failing it, as the committed table covers the
        // same checks.
        for (const char* t : {"qpdf", "pdfinfo", "pdffonts", "pdftotext", "python3"})
            if (!haveTool(t)) GTEST_SKIP() << t << " not installed";
        // Held by the fixture, so the folder lasts as long as the test; the committed case returns
        // earlier and needs none.
        folder_ = std::make_unique<TempFolder>();
        kz::PdfReport r = report();
        ASSERT_TRUE(r.save(*folder_ / "report.pdf"));
        // The file saved by the report must equal the bytes built in memory, so that the table
        // made from the file can be compared by the same checksum.
        ASSERT_EQ(readWhole(folder_->path() / "report.pdf"), bytes);
        const ToolRun made = runTool("python3 " + quoted(dataPath("pdf/report/make_table.py").string()) + " " +
                                     quoted(folder_->text()));
        ASSERT_EQ(made.status, 0) << made.out;
        table_ = readPeerTable(folder_->path() / "report.tools.txt");
        // Comes before the fresh table is passed on, so a table made from other bytes stops here.
        ASSERT_EQ(table_.crc, hex8(crc32(bytes)));
        keepFreshTable(folder_->path() / "report.tools.txt", "pdf/report/report.tools.txt");
#endif
    }
    PeerTable table_;
    std::unique_ptr<TempFolder> folder_;
};

TEST_P(PdfReportTools, SoundA4PagesInTheTwoFonts) {
    // Expects exactly one line. A table without this section gives an empty list and fails as
    // well.
    EXPECT_EQ(section(table_, "CHECK"), std::vector<std::string>{"0"});
    int pages = 0, a4 = 0;
    for (const std::string& l : section(table_, "info")) {
        if (l.rfind("Pages:", 0) == 0) pages = std::stoi(l.substr(6));
        // Counts the lines that give a page size, so all three pages must be A4. The size is the
        // one fmtNum rounds to three decimals.
        if (l.find(" size:") != std::string::npos && l.find("595.276 x 841.89 pts (A4)") != std::string::npos) ++a4;
    }
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(a4, 3);
    int regular = 0, bold = 0;
    for (const std::string& l : section(table_, "fonts")) {
        // A font in another encoding is not counted, which leaves its total at 0 and fails below.
        if (l.find("WinAnsi") == std::string::npos) continue;
        // The space after the name tells "Helvetica" from "Helvetica-Bold".
        if (l.rfind("Helvetica-Bold ", 0) == 0) ++bold;
        else if (l.rfind("Helvetica ", 0) == 0) ++regular;
    }
    EXPECT_EQ(regular, 1);
    EXPECT_EQ(bold, 1);
}

TEST_P(PdfReportTools, TextsComeBackInTheirPlaces) {
    std::string layout;
    // The lines are joined with line breaks, so each text looked for must stand within one line.
    // "V120" is the last row's name and shows that the table came through to its end.
    for (const std::string& l : section(table_, "layout")) layout += l + "\n";
    for (const char* s : {"RELATORIO DE TESTE", "Fazenda S\xC3\xA3o Jo\xC3\xA3o", "per\xC3\xADmetro", "90\xC2\xB0",
                          "Pagina 1", "Pagina 2", "Pagina 3", "CREA 12345", "V120"})
        EXPECT_NE(layout.find(s), std::string::npos) << s;

    const std::vector<Word> list = words(table_);
    // The right margin in points: 195 mm, about 552.8.
    const double right = (210 - 15) * kPtPerMm;
    int labels = 0;
    for (const Word& w : list) {
        if (w.text == "RELATORIO") {
            // The baseline 23 mm from the top lies inside the word's box, nearer its bottom.
            const double baseline = 23 * kPtPerMm;
            EXPECT_LT(w.yMin, baseline);
            EXPECT_GT(w.yMax, baseline);
            // The box may reach less than 1.5 mm below the baseline, 0.3 of the 5 mm letter
            // height.
            EXPECT_LT(w.yMax - baseline, 0.3 * 5 * kPtPerMm);
        }
        if (w.text == "1" || w.text == "2" || w.text == "3") {
            // The page number of "Pagina N", at the footer line.
            if (w.yMin > 280 * kPtPerMm) {
                // A bare digit counts only below 280 mm, where the footer stands; the same digit
                // higher up the page is passed over.
                ++labels;
                EXPECT_NEAR(w.xMax, right, 0.3) << w.page;
            }
        }
    }
    // Without this count the test would pass even if no label had been found.
    EXPECT_EQ(labels, 3);
}

// Names the two runs, so a test report says which table was judged.
INSTANTIATE_TEST_SUITE_P(Tables, PdfReportTools, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Installed" : "Committed"; });

} // namespace
} // namespace kztest
