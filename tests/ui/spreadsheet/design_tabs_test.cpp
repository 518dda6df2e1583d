// The drawn-table, elevations, verification and volumes tabs with their toolbars, and the
// sections command, driven through the window's actions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/tables/insert_table.h"
#include "core/tables/window/table_window_state.h"
#include "core/ui/spreadsheet/grid_tab.h"
#include "core/ui/spreadsheet/grid_tabs.h"
#include "core/ui/spreadsheet/module_services.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/panels/panel_support.h"

namespace kz::test {
namespace {

// Stands in for the desktop's save dialog: whatever the three arguments ask, it answers at once
// with the path field, so the export action runs to its end without a person.
class SaveHost : public Host {
public:
    // Set before each export; changing it between two actions steers the second one to another
    // file.
    std::string path;
    std::string saveFileDialog(const std::string&, const std::string&, const std::string&) override { return path; }
};

// Every test gets a fresh editor, and the helpers below reach it through the table window on top.
// Tests therefore open a tab first, then act with tableAction or write, then read the result back
// from the document.
class DesignTabs : public ::testing::Test {
protected:
    void SetUp() override {
        // Process-wide state is cleared before the editor is built and again after the test, so
        // nothing set by one test can reach the next.
        resetProcessState();
        ed = panelEditor();
    }
    void TearDown() override { resetProcessState(); }
    // The dialog opened last. Calling it before a window is open would take back() of an empty
    // list, which is undefined.
    Dialog& window() { return *ed->dialogs.back(); }
    // Builds the spec anew on each call, for the tab the window shows now. A check made after an
    // action thus sees the rows and columns as they are then, not as they were when the tab was
    // opened.
    GridTab grid() { return specOf(*ed, window().currentTab, ""); }
    bool write(int32_t row, int32_t col, const std::string& text) { return writeGridCell(*ed, grid(), row, col, text); }
    // Reads the chosen table back from the drawing, so the checks see what was stored and not what
    // the grid holds. The lookup is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    TableSpec table() {
        TableSpec t;
        EXPECT_TRUE(storedTable(*ed, ed->tableWindow->chosenTableId, t));
        return t;
    }
    std::unique_ptr<Editor> ed;
};

// A member's row in Estruturas reads one decimal separator, the comma of its steel texts: its
// inputs as the user types them back (whole numbers bare), its results with two decimals.
TEST_F(DesignTabs, TheStructuresRowReadsTheDecimalComma) {
    // Only the three p values are set; the name V1, the kind Viga and the sizes 20, 50 and 25 in
    // the expected row are the defaults of the type.
    StructMember beam;
    beam.p1 = 60, beam.p2 = 50, beam.p3 = 5.5;
    ed->doc.structMembers = {beam};
    const GridTab g = structuresTab(*ed);
    std::vector<std::string> row;
    for (size_t c = 0; c < g.columns.size(); ++c) row.push_back(g.cell(0, int32_t(c)));
    // Comparing whole vectors also fixes the number of columns at 13. The literals are split after
    // \x98 because a hex escape takes every hex digit that follows, so the 12 and the 5 would
    // become part of it.
    EXPECT_EQ(row, (std::vector<std::string>{"V1", "Viga", "20", "50", "25", "60", "50", "5,5", "4,52",
                                             "4 \xC3\x98" "12,5", "\xC3\x98" "5 c/ 17,5", "0,49", "OK"}));
}

TEST_F(DesignTabs, TheTableTabEditsTitleHeightHeadersAndCells) {
    // Two of the four body rows are given as empty lists, so the grid has to cope with rows
    // shorter than the header.
    ed->tableWindow->chosenTableId =
        insertTable(*ed, {0, 0}, "T", {"A", "B", "C"}, {{"1", "2", "3"}, {}, {}, {"x", "", ""}}, {5, 5, 5}, 1, "");
    ed->openTableWindow(10);
    const GridTab g = grid();
    ASSERT_EQ(g.columns.size(), 3u);
    EXPECT_EQ(g.columns[2].header, "Coluna 3");
    // One title line, one header line and four body rows: body row n is therefore grid row n + 2,
    // which the writes and selections below count on.
    EXPECT_EQ(g.rows, 6);
    // On the title line, column 1 holds the text height and not a table cell.
    EXPECT_EQ(g.cell(0, 1), "1,00");
    // Zero and a word are both refused as a height; the undo count at the end shows that neither
    // left a step behind.
    EXPECT_FALSE(write(0, 1, "0"));
    EXPECT_FALSE(write(0, 1, "alto"));
    EXPECT_TRUE(write(0, 1, "2,5"));
    EXPECT_DOUBLE_EQ(table().textHeight, 2.5);
    EXPECT_TRUE(write(0, 0, "Um titulo bem mais comprido"));
    EXPECT_DOUBLE_EQ(table().widths[0], 5); // the title widens nothing
    // Grid row 2 is body row 0. The column was 5 wide and grows to 15.568 + 1.2 = 16.768 to hold
    // the new text.
    EXPECT_TRUE(write(2, 1, "12345678901234567890"));
    EXPECT_NEAR(table().widths[1], 20 * 0.556 * 1.4 + 1.2, 1e-9); // twenty digits as drawn and a margin
    // Grid row 3 is body row 1, which was inserted empty, yet its third cell takes a text. Two
    // letters fit in the width of 5, so the column stays as it was.
    EXPECT_TRUE(write(3, 2, "ab"));
    EXPECT_DOUBLE_EQ(table().widths[2], 5);
    // One step for each accepted write: the height, the title, the long number and "ab".
    EXPECT_EQ(ed->undoStack.size(), 4u);
}

TEST_F(DesignTabs, TheTableToolbarChangesRowsColumnsAndHeight) {
    ed->tableWindow->chosenTableId = insertTable(*ed, {0, 0}, "T", {"A"}, {{"1"}, {"2"}, {"3"}}, {5}, 1, "");
    ed->openTableWindow(10);
    // With body row 1 selected the new blank row goes in below it, at index 2, and the selection
    // moves on to it: 2 + 2 = grid row 4.
    window().selected = 3; // body row 1
    ed->tableAction("tb:add");
    EXPECT_EQ(table().rows.size(), 4u);
    EXPECT_EQ(table().rows[2][0], "");
    EXPECT_EQ(window().selected, 4);
    window().selected = 0; // the title line: appended
    ed->tableAction("tb:add");
    EXPECT_EQ(table().rows.size(), 5u);
    const size_t undo = ed->undoStack.size();
    ed->tableAction("tb:tcol-"); // one column: nothing, no undo step
    EXPECT_EQ(ed->undoStack.size(), undo);
    ed->tableAction("tb:tcol+");
    EXPECT_EQ(table().headers.back(), "COLUNA 2");
    // Body row 0 trades places with the one below. The selection follows the moved row to grid row
    // 3, so pressing the button again would carry the same row further.
    window().selected = 2;
    ed->tableAction("tb:down");
    EXPECT_EQ(table().rows[1][0], "1");
    EXPECT_EQ(window().selected, 3);
    // One step up and one step down must cancel out; the tolerance leaves room for rounding on the
    // way.
    ed->tableAction("tb:tth+");
    ed->tableAction("tb:tth-");
    EXPECT_NEAR(table().textHeight, 1, 1e-5);
    // Grid row 1 is the header line. Only rows from 2 on hold data, so the delete asks for a data
    // row.
    window().selected = 1;
    ed->tableAction("tb:del");
    EXPECT_EQ(ed->history.back(), "Selecione uma linha de dados (clique no numero da linha).");
    // An id that no table has: the toolbar asks for a table, and the tab falls back to no columns
    // and a hint instead of failing.
    ed->tableWindow->chosenTableId = 999;
    ed->tableAction("tb:add");
    EXPECT_EQ(ed->history.back(), "Escolha uma tabela (botao Escolher tabela).");
    EXPECT_TRUE(grid().columns.empty());
    EXPECT_EQ(grid().hint, "Nenhuma tabela escolhida (NOVATABELA cria uma)");
}

TEST_F(DesignTabs, GradeToolsOnAnAlignmentAndALine) {
    // Each vertex of the profile is given as station, elevation and curve length. The elements are
    // rebuilt right after the plan points are set, before the alignment is copied into the
    // document.
    Alignment a;
    a.pis = {{0, 0}, {140, 0}};
    a.rebuildElements();
    a.pvis = {{0, 10, 0}, {100, 20, 0}, {140, 30, 0}};
    ed->doc.alignments.push_back(a);
    // The grade table finds its object by id, so ids must be assigned before it is opened.
    ed->doc.assignIds();
    ed->openGradeTable(ed->doc.alignments[0].id);
    ASSERT_EQ(window().currentTab, 7);
    // The new point falls halfway between the first two: station (0 + 100) / 2 = 50, elevation (10
    // + 20) / 2 = 15.
    ed->tableAction("tb:add");
    const std::vector<Pvi>& p = ed->doc.alignments[0].pvis;
    ASSERT_EQ(p.size(), 4u);
    EXPECT_DOUBLE_EQ(p[1].station, 50);
    EXPECT_DOUBLE_EQ(p[1].elevation, 15);
    EXPECT_EQ(grid().cell(0, 3), "10,000"); // 100 x (15 - 10) / 50
    EXPECT_TRUE(write(0, 0, "-20"));        // clamped to the start
    EXPECT_DOUBLE_EQ(ed->doc.alignments[0].pvis[0].station, 0);
    // A negative curve length is treated like the station before it: the write is accepted and the
    // stored value held at 0, not refused.
    EXPECT_TRUE(write(0, 4, "-5"));
    EXPECT_DOUBLE_EQ(ed->doc.alignments[0].pvis[0].curveLength, 0);
    // The grade in column 3 runs from a point to the next one. Row 3 is the last of the four
    // points and has no next one, so there is nothing to set.
    EXPECT_FALSE(write(3, 3, "2")); // a grade on the last PVI
    // Without a surface the terrain tool refuses and keeps undo as it was.
    const size_t undo = ed->undoStack.size();
    ed->tableAction("tb:etn");
    EXPECT_EQ(ed->history.back(), "Nao ha superficie para ler as cotas.");
    EXPECT_EQ(ed->undoStack.size(), undo);

    Entity line;
    line.type = EntPolyline;
    line.vertices = {{0, 0, 1}, {10, 0, 2}, {20, 0, 7}};
    // The id is copied at once and the entity looked up by it later, so no reference into the
    // document has to outlive the actions in between.
    const int32_t id = ed->doc.addEntity(line).id;
    // Retargets the window that is already open. The same tab then serves the vertices of a
    // polyline in place of the points of a profile.
    ed->tableWindow->gradeTargetId = id;
    // The selected vertex gives the level: the third one has z = 7, and the other two are brought
    // to it.
    window().selected = 2;
    ed->tableAction("tb:econst");
    const Entity& l = *ed->doc.findEntity(id);
    EXPECT_EQ(l.style, 1); // a feature line now
    for (const Vec3& v : l.vertices) EXPECT_DOUBLE_EQ(v.z, 7);
    // A grade written on a row moves the next vertex: 7 + 10 m x 10 / 100 = 8.
    EXPECT_TRUE(write(0, 3, "10"));
    EXPECT_DOUBLE_EQ(ed->doc.findEntity(id)->vertices[1].z, 8);
    EXPECT_EQ(grid().cell(0, 0), "V1");
    // Column 1 is the distance along the line from its first vertex, 10 + 10 for the third.
    EXPECT_EQ(grid().cell(2, 1), "20,000");
    // With no target the tab still has one column, so its grid is never without a header here.
    ed->tableWindow->gradeTargetId = 0;
    EXPECT_EQ(grid().columns.size(), 1u);
    EXPECT_EQ(grid().columns[0].header, "Cotas");
}

TEST_F(DesignTabs, TheTerrainIsTheFirstSurfaceThatIsNoDesign) {
    // The order matters: the surface to be skipped comes first, so taking simply the first of the
    // list would read 100 instead of 50.
    for (const auto& [name, z] : {std::pair<const char*, double>{"COR-1", 100}, {"TN", 50}}) {
        Surface s;
        s.name = name;
        // Flat squares from -10 to 30 in both directions, so both vertices of the line lie well
        // inside and every reading gives exactly z.
        s.vertices = {{-10, -10, z}, {30, -10, z}, {-10, 30, z}, {30, 30, z}};
        s.build({}, 0);
        ed->doc.surfaces.push_back(s);
    }
    Entity line;
    line.type = EntPolyline;
    line.vertices = {{0, 0, 52}, {10, 0, 53}};
    ed->openGradeTable(ed->doc.addEntity(line).id);
    // Column 5 is the terrain under the vertex and column 6 the vertex less the terrain: 53 - 50 =
    // 3 in the second row.
    EXPECT_EQ(grid().cell(0, 5), "50,000");
    EXPECT_EQ(grid().cell(1, 6), "3,000");
    // The terrain tool lays the line on the surface, so the second vertex goes from 53 down to 50.
    ed->tableAction("tb:etn");
    EXPECT_DOUBLE_EQ(ed->doc.entities.back().vertices[1].z, 50);
}

TEST_F(DesignTabs, VerificationCsvQuotesNeutralisesAndReportsAWriteError) {
    kztest::TempFolder folder;
    SaveHost host;
    // The editor keeps a plain pointer to a local of this test, while the editor itself lives on
    // in the fixture until later. The last line of the test clears the pointer for that reason.
    ed->host = &host;
    // The first issue gathers what can break a CSV line: the separator inside a field, quotes, a
    // line break and a text that starts with an equals sign. The second leaves most fields at
    // their defaults and has a unit that starts with a minus.
    CheckIssue a;
    a.severity = 3;
    a.category = "Rampa";
    a.object = "EIXO; 1";
    a.problem = "diz \"alto\"\nmuito";
    a.norm = "=HYPERLINK(\"x\")";
    a.value = 12.3456;
    CheckIssue b;
    b.severity = 7;
    b.unit = "-m";
    lastCheckIssues(*ed) = {a, b};
    ed->openTableWindow(9);
    EXPECT_EQ(grid().cell(1, 0), "Cr\xC3\xADtico");
    // The level column carries a colour and the next one has none, which the grid reports as 0.
    EXPECT_NE(grid().cellColor(0, 0), 0u);
    EXPECT_EQ(grid().cellColor(0, 1), 0u);
    host.path = (folder.path() / "verificacao.csv").string();
    ed->tableAction("tb:vexp");
    EXPECT_EQ(ed->history.back(), "Verificacao exportada: " + host.path);
    // Opened as binary so that line ends arrive as written; the comparison of the first line would
    // then also fail on a carriage return before the line feed.
    std::ifstream in(host.path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    EXPECT_EQ(text.substr(0, text.find('\n')), "N;Nivel;Categoria;Objeto;Problema;Norma;Valor;Limite;Unidade;E;N");
    EXPECT_NE(text.find("\"EIXO; 1\""), std::string::npos);
    // The apostrophe in front makes a spreadsheet take the field as text and not run it as a
    // formula.
    EXPECT_NE(text.find("'=HYPERLINK"), std::string::npos);
    // The file has a decimal point and three decimals, 12.3456 becoming 12.346, unlike the cells
    // of the tabs with their comma.
    EXPECT_NE(text.find("12.346"), std::string::npos);
#ifndef _WIN32
    // An independent reader checks the file where Python is installed; elsewhere this step is
    // skipped and does not fail the test.
    if (std::system("/usr/bin/python3 -c 'import csv' >/dev/null 2>&1") == 0) {
        // Prints the number of records and the fields in each. newline='' leaves line breaks to
        // the csv module, which keeps the quoted one inside its field.
        const std::string script = "import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline=''),delimiter=';'))\n"
                                   "print(len(rows), ' '.join(str(len(r)) for r in rows))\n";
        // The temporary stream is closed at the end of the statement, so the script is complete on
        // disk before the command runs it.
        std::ofstream((folder.path() / "read.py").string()) << script;
        const std::string command =
            "/usr/bin/python3 '" + (folder.path() / "read.py").string() + "' '" + host.path + "'";
        // The deleter closes the pipe on every way out, also when a check returns early, and is
        // not called if popen gave null.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        ASSERT_TRUE(pipe);
        char buf[256] = {};
        const size_t n = fread(buf, 1, sizeof buf - 1, pipe.get());
        // The header and two issues, 11 fields each. The line break in the problem text must not
        // add a fourth record.
        EXPECT_EQ(std::string(buf, n), "3 11 11 11\n");
    }
    // LibreOffice, when installed, reads it with the ";" filter into a sheet of 11 columns on every
    // line and no formula.
    if (std::system("command -v soffice >/dev/null 2>&1") == 0 &&
        std::system("/usr/bin/python3 -c 'import zipfile' >/dev/null 2>&1") == 0) {
        const std::string dir = folder.path().string();
        // The profile is put inside the temporary folder, so the conversion does not touch the
        // user's own. 59 and 34 are the character codes of the semicolon and the double quote, and
        // the timeout keeps a hanging conversion from blocking the run.
        const std::string convert = "cd '" + dir + "' && timeout 180 soffice -env:UserInstallation=file://" + dir +
            "/lo --headless --infilter=CSV:59,34,76,1 --convert-to ods --outdir '" + dir + "' '" + host.path +
            "' >/dev/null 2>&1";
        // A conversion that fails or times out skips the check instead of failing the test.
        if (std::system(convert.c_str()) == 0) {
            // A run of equal cells is stored once with a repeat count, so counting the tags alone
            // would give too few columns; width adds up the counts. The script also tells whether
            // the word formula occurs anywhere in the sheet.
            const std::string check =
                "import zipfile,re,sys\nx=zipfile.ZipFile(sys.argv[1]).read('content.xml').decode()\n"
                "rows=re.findall(r'<table:table-row[^>]*>(.*?)</table:table-row>',x,re.S)\n"
                "def width(r):\n"
                " n=0\n"
                " for m in re.finditer(r'<table:(?:covered-)?table-cell([^>]*?)(/?)>',r):\n"
                "  k=re.search(r'number-columns-repeated=\"(\\d+)\"',m.group(1))\n"
                "  n+=int(k.group(1)) if k else 1\n"
                " return n\n"
                "print(len(rows),'formula' in x,' '.join(str(width(r)) for r in rows))\n";
            std::ofstream((folder.path() / "ods.py").string()) << check;
            const std::string run = "/usr/bin/python3 '" + (folder.path() / "ods.py").string() + "' '" +
                (folder.path() / "verificacao.ods").string() + "'";
            std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(run.c_str(), "r"), pclose);
            ASSERT_TRUE(pipe);
            char buf[256] = {};
            const size_t n = fread(buf, 1, sizeof buf - 1, pipe.get());
            EXPECT_EQ(std::string(buf, n), "3 False 11 11 11\n");
        }
    }
#endif
    // Two folders on this path do not exist, so the file cannot be created; the message must name
    // the path and the cause.
    host.path = (folder.path() / "nao" / "existe" / "v.csv").string();
    ed->tableAction("tb:vexp");
    EXPECT_EQ(ed->history.back(), "Erro: nao foi possivel gravar " + host.path + " (pasta inexistente)");
    ed->host = nullptr;
}

TEST_F(DesignTabs, VolumeRowsAreRecomputedOnAnAcceptedWrite) {
    Surface s;
    s.name = "TN";
    s.vertices = {{0, 0, 10}, {10, 0, 10}, {0, 10, 10}, {10, 10, 10}};
    s.build({}, 0);
    ed->doc.surfaces.push_back(s);
    // The row is put in without being computed, hence the dash in column 8 after the tab is
    // opened.
    VolumeRow v;
    v.base = "TN";
    v.level = 9;
    ed->doc.volumeRows.push_back(v);
    ed->openTableWindow(6);
    EXPECT_EQ(grid().cell(0, 8), "-");
    // Refused writes: 0.01 is too small for column 6, while 0.02 is taken further down, and column
    // 4 does not take zero.
    EXPECT_FALSE(write(0, 6, "0.01"));
    EXPECT_FALSE(write(0, 4, "0"));
    // The level becomes the height of the flat surface, so cut and fill cancel. The row turns
    // valid without a separate command, and a balance of exactly zero is labelled as surplus.
    EXPECT_TRUE(write(0, 3, "10"));
    EXPECT_TRUE(ed->doc.volumeRows[0].valid);
    EXPECT_EQ(grid().cell(0, 10), "0,00 (sobra)");
    EXPECT_TRUE(write(0, 6, "0.02"));
    EXPECT_EQ(grid().cell(0, 2), "(cota fixa)");
}

TEST_F(DesignTabs, ActionsWithoutTheirObjectChangeNothing) {
    // One row for each toolbar action tried on an empty drawing: the tab to open, the action and
    // the message it must leave.
    struct Case {
        int32_t tab;
        const char* action;
        const char* says; // the last line printed, or empty
    } cases[] = {
        {7, "tb:add", ""},
        {7, "tb:del", ""},
        {7, "tb:epi", ""},
        {7, "tb:elin", ""},
        {3, "tb:add", ""},
        {4, "tb:add", ""},
        {8, "tb:add", ""},
        {9, "tb:add", ""},
        {9, "tb:vclear", ""},
        {6, "tb:vmap", "Selecione um volume (clique no numero da linha)."},
        {11, "tb:padd", "Nenhum plato (PLATAFORMA)."},
        {11, "tb:del", "Selecione uma linha (clique no numero)."},
    };
    for (const Case& c : cases) {
        // Runs the fixture's setup again for each case, giving a new editor, so one action cannot
        // hide the effect of another.
        SetUp();
        ed->openTableWindow(c.tab);
        // A step pushed and undone leaves exactly one entry to redo. An action that records a step
        // although it has nothing to do would show in the undo count or lose that entry.
        ed->pushUndo();
        ed->undo();
        // Cleared last, since the steps above may have set it; from here on only the action under
        // test can.
        ed->modified = false;
        const size_t undo = ed->undoStack.size();
        // Emptied so that the last line read below can only come from this action.
        ed->history.clear();
        // The action still counts as handled, even though it has no object to work on.
        EXPECT_TRUE(ed->tableAction(c.action)) << c.action;
        EXPECT_EQ(ed->undoStack.size(), undo) << c.tab << c.action;
        EXPECT_EQ(ed->redoStack.size(), 1u) << c.tab << c.action;
        EXPECT_FALSE(ed->modified) << c.tab << c.action;
        EXPECT_EQ(ed->history.empty() ? std::string() : ed->history.back(), c.says) << c.tab << c.action;
    }
}

TEST_F(DesignTabs, StructureWritesKeepTheirLimits) {
    StructMember m;
    m.p1 = 50;
    m.p2 = 40;
    m.p3 = 5;
    ed->doc.structMembers.push_back(m);
    ed->openTableWindow(8);
    // Limits differ by column: 14.9 is too small for column 4, and column 2 refuses zero. Column 3
    // takes 60 and stores it as the height.
    EXPECT_FALSE(write(0, 4, "14.9"));
    EXPECT_FALSE(write(0, 2, "0"));
    EXPECT_TRUE(write(0, 3, "60"));
    EXPECT_DOUBLE_EQ(ed->doc.structMembers[0].h, 60);
    EXPECT_EQ(grid().cell(0, 1), "Viga");
    // Column 12 is the verdict, the one that reads OK in the first test; it must be filled after a
    // write.
    EXPECT_FALSE(grid().cell(0, 12).empty());
    // With no row selected the copy asks for one and adds nothing; with row 0 selected it appends
    // a member whose name gets the suffix -b.
    window().selected = -1;
    ed->tableAction("tb:sdup");
    EXPECT_EQ(ed->history.back(), "Marque um cenario (clique no numero da linha).");
    window().selected = 0;
    ed->tableAction("tb:sdup");
    ASSERT_EQ(ed->doc.structMembers.size(), 2u);
    EXPECT_EQ(ed->doc.structMembers[1].name, "V1-b");
}

TEST_F(DesignTabs, TheSectionCommandRefusesADrawingWithoutPlatformsAndRestoresSnaps) {
    // Turned on so that both outcomes show: a refused start must leave it on, and a running
    // command turns it off and must give it back.
    ed->osnap = true;
    ed->runCommand("SECAOPLATAFORMA");
    EXPECT_EQ(ed->history.back(), "Nenhum plato (PLATAFORMA) neste desenho.");
    EXPECT_TRUE(ed->osnap);
    EXPECT_FALSE(ed->activeCommand);
    // This single entry is enough for the command to start and ask for a point.
    ed->doc.meta["VOLEIXO:1"] = "x";
    struct Ending {
        const char* what;
        // Plain function pointers will do, as the lambdas capture nothing and are handed the
        // editor.
        void (*end)(Editor&);
    } endings[] = {
        {"Enter", [](Editor& e) { e.deliverInput(Input{}); }},
        {"Esc", [](Editor& e) { e.cancelCommand(); }},
        {"another command", [](Editor& e) { e.runCommand("PLANILHA"); }},
    };
    for (const Ending& end : endings) {
        // Each round starts from snaps that the round before gave back, so a way of ending that
        // forgets them fails at once.
        ed->runCommand("SECAOPLATAFORMA");
        ASSERT_TRUE(ed->activeCommand) << end.what;
        EXPECT_FALSE(ed->osnap) << end.what;
        EXPECT_EQ(ed->activeCommand->prompt,
                  "Clique em qualquer ponto ao longo do eixo do plato para a nova secao  [Mover]");
        // The option is typed in lower case although the prompt shows it as Mover. The command is
        // then ended from this second prompt, where the snaps must come back as well.
        Input m;
        m.kind = kInputText;
        m.text = "mover";
        ed->deliverInput(m);
        EXPECT_EQ(ed->activeCommand->prompt, "Clique perto da secao a mover (no corte da planta ou no eixo)");
        end.end(*ed);
        EXPECT_TRUE(ed->osnap) << end.what;
    }
}

} // namespace
} // namespace kz::test
