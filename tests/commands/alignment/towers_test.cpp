/*
 * Checks tower entry along a line alignment, from the parsing of one typed entry up to the
 * finished drawing and CSV report. The first tests call the parser and the list reader directly;
 * the fixture tests type commands into an editor and then inspect its history, entities, undo
 * stack and the files on disk. In those, an alignment must exist before entries are accepted,
 * entries pile up until an empty line, and that Enter draws the towers and writes the report to
 * the path the host returns. The host is a local object lent to the editor by pointer.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/document/editor/undo_snapshot.h"
#include "core/geometry/alignment/towers.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "tests/commands/alignment/alignment_fixture.h"
#include "support/temp_folder.h"
#include "tests/support/file_bytes.h"

namespace kztest {
namespace {

constexpr double kPi = 3.141592653589793;

// Answers the save dialog with a path set beforehand, so the report lands in the test's own folder
// and no window is needed.
struct CsvHost : kz::Host {
    std::string path;
    std::string saveFileDialog(const std::string&, const std::string&, const std::string&) override { return path; }
};

using Towers = AlignmentSession;

TEST(TowerEntry, TableOfTexts) {
    struct Case {
        const char* text;
        bool ok;
        const char* name;
        double station;
    };
    // The 20 passed below is the length of one full station, so "12+5" is 12 * 20 + 5 = 245. A
    // semicolon wins over a comma as separator, which is how "A, B;30" keeps the comma in its
    // name. Fields after the second are dropped, as in "T3,650,extra".
    const Case cases[] = {
        {"T1,0", true, "T1", 0},       {"0/2;12+5", true, "0/2", 245}, {"T3,650,extra", true, "T3", 650},
        {"A, B;30", true, "A, B", 30}, {"T4\t7", true, "T4", 7},       {"T5", false, "", 0},
        {"T6,abc", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string name;
        // Starts at -1 so that a station the parser never wrote cannot pass for the expected 0 of
        // "T1,0".
        double station = -1;
        EXPECT_EQ(kz::parseTowerEntry(c.text, 20, name, station), c.ok) << c.text;
        // A refused entry promises nothing about the two outputs, so they go unchecked.
        if (!c.ok) continue;
        EXPECT_EQ(name, c.name);
        EXPECT_NEAR(station, c.station, 1e-9);
    }
}

// A tower list read in bounded pieces: line ends of either kind, a last line without its line
// feed, a line too long to be an entry skipped unheld, and no more entries than asked.
TEST(TowerList, ReadsLinesWithinBounds) {
    // The ",30" puts this line three bytes over the bound. The case just within it uses three
    // fewer letters, so name and ",30" together make exactly kMaxTowerLineBytes and the entry is
    // still taken.
    const std::string longLine = std::string(kz::kMaxTowerLineBytes, 'N') + ",30";
    struct Case {
        const char* what;
        std::string bytes;
        size_t most;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"line feeds and carriage returns", "T1,0\r\nT2;5+0\nT3\t7\r\n", 100, {"T1", "T2", "T3"}},
        {"a last line without its line feed", "T1,0\nT2,20", 100, {"T1", "T2"}},
        {"refused lines are skipped", "T1\n\nT2,abc\nT3,40\n", 100, {"T3"}},
        {"a line too long to be an entry", "T1,0\n" + longLine + "\nT2,20\n", 100, {"T1", "T2"}},
        {"a long last line", "T1,0\n" + longLine, 100, {"T1"}},
        {"a line just within the bound", std::string(kz::kMaxTowerLineBytes - 3, 'N') + ",30\n", 100,
         {std::string(kz::kMaxTowerLineBytes - 3, 'N')}},
        {"no more than asked", "T1,0\nT2,20\nT3,40\n", 2, {"T1", "T2"}},
        {"lines across the read pieces", std::string(70000, '\n') + "T1,0\n" + std::string(65530, '\n') + "T2,20",
         100, {"T1", "T2"}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        std::vector<kz::TowerStation> entries;
        // The returned count has to agree with what was appended, since callers report it as the
        // number of towers read.
        EXPECT_EQ(kz::readTowerList(in, 20, entries, c.most), c.names.size()) << c.what;
        std::vector<std::string> names;
        for (const kz::TowerStation& t : entries) names.push_back(t.number);
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST_F(Towers, TableObjectsAndCsvReadBackByPython) {
    line("TORRES");
    EXPECT_TRUE(printed("Crie o eixo da LT com ALINHAMENTO (raio 0)."));
    // Two legs of 100 with a right angle at station 100, so the alignment ends at 200. The
    // stations used below fall at its start, on the PI, halfway up the second leg and far past the
    // end.
    makeAlignment({{0, 0}, {100, 0}, {100, 100}});
    const TempFolder folder;
    CsvHost host;
    host.path = folder / "torres.csv";
    ed->host = &host;
    size_t undo = ed->undoStack.size();
    line("-TORRES");
    EXPECT_NE(prompt().find("(0 lancadas, Enter = gerar)"), std::string::npos);
    line("T1,0");
    line("T2;5+0"); // exactly at the PI
    line("=cmd|x;150;extra");
    line("off,900"); // beyond the end: no row
    line("bad");
    EXPECT_TRUE(printed("Formato: numero,estaca"));
    // The count includes "off" but not "bad": an entry is refused here only for its format, and a
    // station beyond the end is left out later, when the rows are made.
    EXPECT_NE(prompt().find("(4 lancadas"), std::string::npos);
    line("");
    // Everything Enter generates goes into a single undo step, however many towers were entered.
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    // Two entities for each of the three towers on the alignment, on this layer and again on the
    // text layer. A fourth tower would make it 8, so this also shows that "off" drew nothing.
    EXPECT_EQ(entitiesOnLayer("LT-TORRES"), 6u);
    EXPECT_EQ(entitiesOnLayer("LT-TORRES-TXT"), 6u);
    EXPECT_TRUE(printed("Relatorio gravado: " + host.path));
    // The table on the command line: its figures with the decimal comma, the azimuth's seconds too;
    // only the station keeps the point the user types.
    const auto row = std::find_if(ed->history.begin(), ed->history.end(),
                                  [](const std::string& l) { return l.rfind("T1 ", 0) == 0; });
    ASSERT_NE(row, ed->history.end());
    EXPECT_NE(row->find("90d00'00,0\""), std::string::npos) << *row;
    // T1 heads east (azimuth 90): its square has a corner at 0.7071 H (cos 45, sin 45), H = 3.
    const kz::Entity* square = nullptr;
    // Takes the first polyline on the layer, which relies on T1, the first entry, being drawn
    // first.
    for (const kz::Entity& e : ed->doc.entities)
        if (e.layer == "LT-TORRES" && e.type == kz::EntPolyline) {
            square = &e;
            break;
        }
    ASSERT_NE(square, nullptr);
    // The corner lies 0.7071 * 3 = 2.1213 from the tower at 45 degrees, so both coordinates come
    // to just under 1.5. T1 stands at the origin, so no offset is added.
    EXPECT_NEAR(square->vertices[0].x, 0.7071 * 3 * std::cos(kPi / 4), 1e-9);
    EXPECT_NEAR(square->vertices[0].y, 0.7071 * 3 * std::sin(kPi / 4), 1e-9);

    std::string csv;
    {
        // Closed before the file is removed: Windows removes no open file.
        std::ifstream in(host.path);
        csv.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "TORRE;ESTACA;PROGRESSIVA;E;N;Z;AZIMUTE;DEFLEXAO;VAO_RE");
    // Station 150 is 7 * 20 + 10, and lies 50 up the second leg, at (100, 50). The leading
    // apostrophe makes a spreadsheet show the name as text instead of evaluating it as a formula.
    // The Z column is empty.
    EXPECT_NE(csv.find("\n'=cmd|x;7+10.00;150.000;100.000;50.000;;"), std::string::npos) << csv;
#ifdef _WIN32
    const bool python = false; // no Python beside the tests under Wine
#else
    const bool python = std::system("python3 -c 'import csv' >/dev/null 2>&1") == 0;
#endif
    if (!python) {
        // GTEST_SKIP returns from the test at once, so the pointer to the local host has to be
        // cleared here as well as at the end.
        ed->host = nullptr;
        GTEST_SKIP() << "python3 not available";
    }
    std::string out = folder / "lido.txt";
    // Prints the row count, then for each row its number of columns, name, progressive distance
    // and back span. An independent CSV reader thus confirms that the header and the three towers
    // all have nine columns.
    std::string cmd = "python3 -c \"import csv,sys; rows=list(csv.reader(open(sys.argv[1], newline=''), "
                      "delimiter=';')); print(len(rows)); [print(len(r), r[0], r[2], r[8]) for r in rows]\" '" +
        host.path + "' > '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string text;
    {
        std::ifstream result(out);
        text.assign(std::istreambuf_iterator<char>(result), {});
    }
    // The last column is the distance from the tower before: 0 for T1, 100 for T2, and 150 - 100 =
    // 50 for the third.
    EXPECT_EQ(text, "4\n9 TORRE PROGRESSIVA VAO_RE\n9 T1 0.000 0.00\n9 T2 100.000 100.00\n9 '=cmd|x 150.000 50.00\n");
    ed->host = nullptr;
}

// The report is written whole or not at all: a disk that fills up halfway leaves the report
// that was there and says why.
TEST_F(Towers, AFullDiskLeavesTheOldReportAndSaysSo) {
    makeAlignment({{0, 0}, {100, 0}, {100, 100}});
    const TempFolder folder;
    CsvHost host;
    host.path = folder / "torres.csv";
    writeFileBytes(host.path, "relatorio anterior");
    ed->host = &host;
    // The header line alone has 54 characters, so a fault after 40 bytes strikes before a single
    // tower row is out.
    kz::processState().saveFaultAfterBytes = 40;
    line("-TORRES");
    line("T1,0");
    line("T2,150");
    line("");
    // The setting is process-wide, so it is put back before the checks and cannot reach a later
    // save.
    kz::processState().saveFaultAfterBytes = -1;
    EXPECT_TRUE(printed("Erro: nao foi possivel gravar " + host.path + " (disco cheio)"));
    EXPECT_EQ(fileBytes(host.path), "relatorio anterior");
    // Nothing but the old report may remain in the folder, so a partly written temporary file
    // would fail here.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename(), "torres.csv");
}

TEST_F(Towers, DeflectionOnlyAtThePi) {
    kz::Alignment& al = makeAlignment({{0, 0}, {100, 0}, {100, 100}});
    // P is exactly on the PI and gets the full 90 degree turn; Q, only 0.06 further on, must get
    // exactly 0. The magnitude is compared because the sign depends on the side of the turn.
    std::vector<kz::TowerRow> rows = kz::towerRows(al, nullptr, {{"P", 100}, {"Q", 100.06}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(std::fabs(rows[0].deflection), kPi / 2, 1e-9);
    EXPECT_EQ(rows[1].deflection, 0);
}

TEST_F(Towers, EnterWithoutEntriesAndFileEntries) {
    makeAlignment({{0, 0}, {300, 0}});
    size_t undo = ed->undoStack.size();
    line("TORRES");
    // Enter with no entries just ends the command and leaves no undo step behind.
    line("");
    EXPECT_EQ(running(), "");
    EXPECT_EQ(ed->undoStack.size(), undo);
    const TempFolder folder;
    std::string list = folder / "torres.txt";
    {
        // Binary mode keeps the mixed line ends as written; text mode on Windows would turn each
        // line feed into a further CR LF pair.
        std::ofstream f(list, std::ios::binary);
        f << "T1;0\r\nT2;100\r\nnot a tower\r\nT3,250\n";
    }
    line("TORRES");
    line("ARQ " + list);
    EXPECT_TRUE(printed("3 torres lidas de " + list));
    // A file that cannot be opened reads as 0 towers. The command stays active and keeps the three
    // already loaded, which the six entities below confirm.
    line("ARQ /nonexistent/towers.txt");
    EXPECT_TRUE(printed("0 torres lidas de /nonexistent/towers.txt"));
    line("A");
    EXPECT_TRUE(printed("Digite o caminho: ARQ caminho"));
    line("");
    EXPECT_EQ(entitiesOnLayer("LT-TORRES"), 6u);
    ed->undo();
    EXPECT_EQ(entitiesOnLayer("LT-TORRES"), 0u);
}

// A folder with an accent, as a Portuguese Windows names the desktop: the list is read and the
// report written through the UTF-8 path, where a narrow path would go through the ANSI code page.
TEST_F(Towers, ListAndCsvInAnAccentedFolder) {
    makeAlignment({{0, 0}, {300, 0}});
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kz_towers_" + std::to_string(::getpid()) + "_accent");
    const std::filesystem::path dir = root / u8"\u00c1rea de Trabalho";
    std::filesystem::create_directories(dir);
    // In C++20 u8string() yields char8_t units, so the bytes are copied one by one into the plain
    // string that the command line and the host use.
    const auto utf8 = [](const std::filesystem::path& p) {
        const std::u8string u = p.u8string();
        return std::string(u.begin(), u.end());
    };
    const std::string list = utf8(dir / u8"torres.txt"), report = utf8(dir / u8"relat\u00f3rio.csv");
    // U+00C1 is C3 81 in UTF-8. This checks the helper itself, so that a wrong conversion is not
    // blamed on the command.
    EXPECT_NE(list.find("\xc3\x81rea de Trabalho"), std::string::npos);
    {
        std::ofstream f(dir / u8"torres.txt", std::ios::binary);
        f << "T1;0\r\nT2;100\r\n";
    }
    CsvHost csvHost;
    csvHost.path = report;
    ed->host = &csvHost;
    line("-TORRES");
    ed->commandText = "ARQ " + list; // as pasted: typing goes character by character
    key(kz::Key::Enter);
    EXPECT_TRUE(printed("2 torres lidas de " + list));
    line("");
    EXPECT_TRUE(printed("Relatorio gravado: " + report));
    ed->host = nullptr;
    std::string csv;
    {
        std::ifstream in(dir / u8"relat\u00f3rio.csv", std::ios::binary);
        csv.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "TORRE;ESTACA;PROGRESSIVA;E;N;Z;AZIMUTE;DEFLEXAO;VAO_RE");
    EXPECT_NE(csv.find("\nT2;"), std::string::npos) << csv;
    // The error_code overload does not throw, so a failed cleanup does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

} // namespace
} // namespace kztest
