// A point edited in the spreadsheet's point tab shows at once in the live point table of its
// group, without waiting for the next command.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/survey/commands/point_table.h"
#include "core/tables/insert_table.h"
#include "core/ui/spreadsheet/grid_tab.h"
#include "core/ui/spreadsheet/grid_tabs.h"

namespace {

// Counts the text entities that read exactly this. A count shows a stale copy left beside a
// redrawn table, which a plain search would miss.
int32_t textsOf(const kz::Editor& ed, const std::string& text) {
    int32_t n = 0;
    for (const kz::Entity& e : ed.doc.entities) n += e.type == kz::EntText && e.text == text;
    return n;
}

TEST(GridPointTable, ACellWriteRedrawsTheLiveTableAtOnce) {
    kz::resetProcessState();
    auto editor = std::make_unique<kz::Editor>();
    kz::Editor& ed = *editor;
    // Elevations run from 11 to 13, so point 2 is the only one that reads 12,000.
    for (int32_t i = 1; i <= 3; ++i) {
        kz::CogoPoint p;
        p.number = i;
        p.easting = 100 + i;
        p.northing = 200;
        p.elevation = 10 + i;
        ed.doc.points.push_back(p);
    }
    ed.doc.assignIds();
    std::vector<std::vector<std::string>> rows;
    // Fills rows for all three points, since the group name is empty, and returns the hash of that
    // content.
    const std::string hash = kz::pointTableRows(ed, "", 3, rows);
    const int32_t id =
        kz::insertTable(ed, {0.0, 0.0}, "TABELA DE PONTOS", {"Ponto", "E (m)", "N (m)", "Cota (m)", "Descricao"}, rows,
                        {7, 13, 14, 10, 18}, 1.5, "TABELAS");
    // The entry ties the table to its source by id: the empty group, the 3 decimals and the hash,
    // matching the arguments used above.
    ed.doc.meta["PTAB:" + std::to_string(id)] = "|3|" + hash;
    // Must be in place before the cell is written, because the write itself has to set off the
    // redraw.
    kz::installPointTableRefresh();
    kz::refreshLivePointTables(ed);
    ASSERT_EQ(textsOf(ed, "12,000"), 1);
    const kz::GridTab grid = kz::pointsTab(ed, "");
    // The row is found by its number, not assumed; -1 means not found and stops the test before
    // the write.
    int32_t row = -1;
    for (int32_t r = 0; r < grid.rows; ++r)
        if (grid.cell(r, 0) == "2") row = r;
    ASSERT_GE(row, 0);
    ASSERT_TRUE(kz::writeGridCell(ed, grid, row, 3, "12.5"));
    EXPECT_EQ(textsOf(ed, "12.000"), 0);
    // Exactly one: the new elevation is drawn, and drawn once.
    EXPECT_EQ(textsOf(ed, "12,500"), 1);
    kz::TableSpec stored;
    // The stored table must follow too, not just the drawn texts; row 1 is point 2 and column 3
    // its elevation.
    ASSERT_TRUE(kz::storedTable(ed, id, stored));
    ASSERT_EQ(stored.rows.size(), 3u);
    EXPECT_EQ(stored.rows[1][3], "12,500");
}

} // namespace
