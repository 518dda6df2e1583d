// QUADROCORREDOR on a drawing saved and opened again: the results of a corridor's rebuild are not
// in the file, and the table must not read their absence as volumes of 0.
#include <string>
#include <vector>

#include "core/design/corridor/corridor_commands.h"
#include "core/design/corridor/corridor_state.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/paint/null_painter.h"
#include "core/tables/insert_table.h"
#include "support/temp_folder.h"
#include "tests/design/corridor/corridor_fixture.h"

namespace kztest {
namespace {

class CorridorTableReopen : public CorridorSession {
protected:
    // The rows of the one table titled for the corridor; empty without one.
    std::vector<std::vector<std::string>> tableRows(const std::string& corridor) const {
        for (const kz::TableEntry& t : kz::listTables(*ed)) {
            kz::TableSpec stored;
            if (t.label == "VOLUMES DO CORREDOR " + corridor && kz::storedTable(*ed, t.id, stored)) return stored.rows;
        }
        return {};
    }
};

TEST_F(CorridorTableReopen, TheTableOfAReopenedDrawingShowsTheCorridorsVolumes) {
    struct Case {
        const char* what;
        void (*afterOpen)(kz::Document&); // what the user changed after opening, if anything
        const char* refusal;              // "" when the table is drawn
    } cases[] = {
        {"as saved", [](kz::Document&) {}, ""},
        {"grade removed", [](kz::Document& d) { d.alignments[0].pvis.resize(1); },
         "; Quadro de volumes nao inserido; corredor COR-1 nao calculado: o alinhamento EIXO-1 nao tem greide (use "
         "GREIDE, LRELEV ou NIVELAMENTO com cota)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        addGrid("TN", -20, -100, 220, 100, 10, [](double, double y) { return 100 + 0.05 * y; });
        addAlignment("EIXO-1", {{0, 0}, {200, 0}}, {{0, 101}, {200, 103}});
        kz::Corridor& made = addCorridor("COR-1", "EIXO-1", "TN");
        made.sectionInterval = 20;
        std::string error;
        ASSERT_TRUE(ed->rebuildCorridor(made, &error)) << error;
        ASSERT_GT(made.fillVolume, 0);
        const std::vector<std::vector<std::string>> expected =
            kz::corridorVolumeRows(made, ed->doc.alignments[0].stationInterval);

        const TempFolder folder;
        const std::string path = folder / "corredor.kzd";
        ASSERT_TRUE(ed->saveDrawing(path));
        ASSERT_TRUE(ed->openDrawing(path));
        ASSERT_EQ(ed->doc.corridors.size(), 1u);
        kz::NullPainter painter;
        ed->paint(painter); // the first paints only record the corridor's stamp
        ed->paint(painter);
        c.afterOpen(ed->doc);
        const size_t undo = ed->undoStack.size();
        const bool modified = ed->modified;

        line("QUADROCORREDOR");
        line("0,300");
        if (*c.refusal) {
            EXPECT_EQ(lastLine(), c.refusal);
            EXPECT_TRUE(tableRows("COR-1").empty());
            EXPECT_EQ(ed->undoStack.size(), undo);
            EXPECT_EQ(ed->modified, modified);
            continue;
        }
        const std::vector<std::vector<std::string>> rows = tableRows("COR-1");
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows, expected);
        EXPECT_NE(rows.back(), (std::vector<std::string>{"TOTAL", "", "", "0,0", "0,0", "0,0", "(sobra)"}));
        EXPECT_EQ(ed->undoStack.size(), undo + 1);
        // One undo takes the table back, and the corridor with it as it was read.
        ed->undo();
        EXPECT_TRUE(tableRows("COR-1").empty());
    }
}

} // namespace
} // namespace kztest
