// The memorial PDF and its RTF copy checked by independent tools through the table
// tests/data/memorial/make_table.py made: A4 text pages and the A3 plan page, the texts, the
// images, and (where the table holds them) the words unrtf and LibreOffice read of the RTF.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/survey/memorial/memorial_write.h"
#include "survey/commands/survey_session.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

// Gives what follows the word on each line that starts with it, in table order. The space in the
// prefix keeps "text1" from matching "text10 ...", and a line holding just the word counts as an
// empty one. A section the table lacks comes back empty.
std::vector<std::string> section(const PeerTable& t, const std::string& word) {
    std::vector<std::string> out;
    for (const std::string& l : t.lines)
        if (l.rfind(word + " ", 0) == 0) out.push_back(l.substr(word.size() + 1));
        else if (l == word) out.push_back("");
    return out;
}

// Splits at whitespace into a set, so order, repeats and line breaks drop out and texts wrapped
// differently can be compared. Punctuation stays on its word: "A," and "A" differ.
std::set<std::string> wordsOf(const std::vector<std::string>& lines) {
    std::set<std::string> out;
    for (const std::string& l : lines) {
        std::istringstream in(l);
        for (std::string w; in >> w;) out.insert(w);
    }
    return out;
}

// The parameter picks where the table comes from: false reads the committed one, true runs the
// tools on the files just written. The tests then read table_ alike in both cases.
class MemorialTools : public SurveySession, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SurveySession::SetUp();
        kz::MemorialSettings& s = ed->doc.memorial;
        s.propertyName = "S\xC3\xADtio Boa Vista";
        s.owner = "Jos\xC3\xA9 da Concei\xC3\xA7\xC3\xA3o";
        s.municipality = "Ouro Preto";
        s.state = "MG";
        s.technician = "Maria Souza";
        s.councilNumber = "CREA 12345";
        s.neighbours = "V1-V2: Rua A\nV2-V3: Lote 5";
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        e.vertices = {{1000, 2000, 0}, {1000, 2050, 0}, {1050, 2050, 0}, {1050, 2000, 0}};
        const int32_t id = ed->doc.addEntity(e).id;
        kz::MemorialOutputs outputs;
        outputs.labels = outputs.table = outputs.sheet = false;
        kz::writeMemorial(*ed, id, folder_ / "lote_memorial.pdf", outputs);
        // The checksum runs over the PDF followed by the RTF, so this order has to match the one
        // behind the table's own CRC.
        bytes_ = readWhole(folder_.path() / "lote_memorial.pdf") + readWhole(folder_.path() / "lote_memorial.rtf");
        if (!GetParam()) {
            table_ = readPeerTable(dataPath("memorial/memorial.tools.txt"));
            ASSERT_TRUE(table_.found);
            // Ties the table to these exact bytes; without it the tests could pass on a table that
            // describes an older memorial.
            ASSERT_EQ(table_.crc, hex8(crc32(bytes_))) << "the memorial's bytes changed: where poppler is installed, "
                                                          "KZ_WRITE_PEER_TABLES=1 remakes the table";
            return;
        }
#ifdef _WIN32
        GTEST_SKIP() << "poppler is not reachable under Wine; the committed table stands for it";
#else
        // unrtf and LibreOffice are not required here, since the RTF test passes over a reader
        // with no lines.
        for (const char* t : {"pdfinfo", "pdftotext", "pdfimages", "python3"})
            if (!haveTool(t)) GTEST_SKIP() << t << " not installed";
        const ToolRun made = runTool("python3 " + quoted(dataPath("memorial/make_table.py").string()) + " " +
                                     quoted(folder_.text()));
        ASSERT_EQ(made.status, 0) << made.out;
        table_ = readPeerTable(folder_.path() / "memorial.tools.txt");
        ASSERT_EQ(table_.crc, hex8(crc32(bytes_)));
        // Comes after the CRC check, so a table that does not match the files written here is not
        // handed on.
        keepFreshTable(folder_.path() / "memorial.tools.txt", "memorial/memorial.tools.txt");
#endif
    }
    TempFolder folder_;
    std::string bytes_;
    PeerTable table_;
};

TEST_P(MemorialTools, TextPagesAndThePlanPage) {
    int pages = 0;
    std::vector<std::string> sizes;
    for (const std::string& l : section(table_, "info")) {
        if (l.rfind("Pages:", 0) == 0) pages = std::stoi(l.substr(6));
        const size_t at = l.find(" size:");
        // Skips the six characters of " size:" and the padding after them, leaving for example
        // "595.276 x 841.89 pts (A4)".
        if (l.rfind("Page ", 0) == 0 && at != std::string::npos) sizes.push_back(l.substr(l.find_first_not_of(' ', at + 6)));
    }
    ASSERT_GE(pages, 2);
    // One size for each page, which also keeps the indexing and back() below within the vector.
    ASSERT_EQ(sizes.size(), size_t(pages));
    // Stops one short of the end: with 3 pages it checks 0 and 1, and the last must be A3.
    for (int p = 0; p + 1 < pages; ++p) EXPECT_EQ(sizes[size_t(p)], "595.276 x 841.89 pts (A4)");
    EXPECT_EQ(sizes.back(), "1190.55 x 841.89 pts (A3)");

    std::string first;
    for (const std::string& l : section(table_, "text1")) first += l + "\n";
    for (const char* s : {"MEMORIAL DESCRITIVO", "S\xC3\xADtio Boa Vista", "Jos\xC3\xA9 da Concei\xC3\xA7\xC3\xA3o",
                          "DESCRI\xC3\x87\xC3\x83O DO PER\xC3\x8DMETRO", "Rua A", "P\xC3\xA1gina 1", "Maria Souza"})
        EXPECT_NE(first.find(s), std::string::npos) << s << "\n" << first;
    std::string plan;
    for (const std::string& l : section(table_, "text" + std::to_string(pages))) plan += l + "\n";
    EXPECT_NE(plan.find("QUADRO DE COORDENADAS"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("Pagina"), std::string::npos) << "the plan page has no footer";
    // pdfimages lists its header and a rule; this plan page carries no image of its own.
    EXPECT_EQ(section(table_, "images").size(), 2u);
}

TEST_P(MemorialTools, TheRtfGivesTheWordsOfTheTextPages) {
    std::set<std::string> pdf;
    int pages = 0;
    for (const std::string& l : section(table_, "info"))
        if (l.rfind("Pages:", 0) == 0) pages = std::stoi(l.substr(6));
    // Leaves out the last page, the plan. The words of all text pages are pooled because the RTF
    // may break its pages elsewhere.
    for (int p = 1; p < pages; ++p) {
        const std::set<std::string> w = wordsOf(section(table_, "text" + std::to_string(p)));
        pdf.insert(w.begin(), w.end());
    }
    for (const char* reader : {"unrtf", "office"}) {
        const std::vector<std::string> lines = section(table_, reader);
        if (lines.empty()) continue; // the tool was not there when the table was made
        for (const std::string& w : wordsOf(lines))
            if (w.find_first_not_of("_-") != std::string::npos) {
                // Checked one way only: a word of the RTF must be in the PDF, but a PDF word
                // missing from the RTF goes unnoticed. Tokens made up of just "_" and "-" are
                // passed over, while "V1-V2" is checked.
                EXPECT_TRUE(pdf.count(w)) << reader << ": " << w;
            }
    }
}

// Bool() yields false and true, so each test runs twice, with names ending in /Committed and
// /Installed.
INSTANTIATE_TEST_SUITE_P(Tables, MemorialTools, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Installed" : "Committed"; });

} // namespace
} // namespace kztest
