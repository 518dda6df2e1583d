// The tab dispatcher, tab 0's row list, the cache the tabs share, and the one way a cell is
// written.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/shell/command_shell.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_ranges.h"
#include "core/document/text/text.h"
#include "core/tables/window/table_window_state.h"
#include "core/ui/spreadsheet/grid_cache.h"
#include "core/ui/spreadsheet/grid_tab.h"
#include "core/ui/spreadsheet/grid_tabs.h"

namespace kz {

GridCache& gridCache(Editor& ed) {
    std::shared_ptr<void>& slot = ed.tableWindow->tabCache;
    // A shared_ptr<void> made from make_shared<GridCache> keeps GridCache's own deleter, so the
    // slot destroys the cache correctly without naming its type.
    if (!slot) slot = std::make_shared<GridCache>();
    GridCache& c = *static_cast<GridCache*>(slot.get());
    const Document& d = ed.doc;
    const std::array<size_t, 5> sizes{d.points.size(), d.pointGroups.size(), d.surfaces.size(), d.layers.size(),
                                      d.entities.size()};
    // The sizes catch an added or removed object even where the stamp is unchanged. Assigning a
    // fresh GridCache drops all parts together, so a pointer into its vectors must not be kept
    // across a call to gridCache.
    if (!c.valid || c.stamp != ed.documentStamp || c.sizes != sizes) {
        c = GridCache{};
        c.valid = true;
        c.stamp = ed.documentStamp;
        c.sizes = sizes;
    }
    return c;
}

std::vector<int32_t> pointRowsOfGroup(Editor& ed, const std::string& filter) {
    const Document& d = ed.doc;
    std::vector<int32_t> rows;
    if (filter.empty()) {
        rows.resize(d.points.size());
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = int32_t(i);
        return rows;
    }
    const PointGroup* group = nullptr;
    for (const PointGroup& g : d.pointGroups)
        if (g.name == filter) group = &g;
    if (!group) return rows;
    // PointGroup::contains rule for rule, with the range texts read once.
    const NumberRangeSet excluded = readNumberRanges(group->excludedRanges);
    const NumberRangeSet taken = readNumberRanges(group->numberRanges);
    for (size_t i = 0; i < d.points.size(); ++i) {
        const CogoPoint& p = d.points[i];
        // Exclusion comes first and wins over every way of being taken: with numbers 1-100 and
        // exclusion 50, point 50 stays out, and so it does in an all-points group.
        if (excluded.holds(p.number)) continue;
        if (group->allPoints || taken.holds(p.number) ||
            (!group->descriptionPatterns.empty() && matchPatterns(group->descriptionPatterns, p.description)))
            rows.push_back(int32_t(i));
    }
    return rows;
}

GridTab specOf(Editor& ed, int32_t tab, const std::string& filter) {
    switch (tab) {
    case 0: return pointsTab(ed, filter);
    case 1: return groupsTab(ed);
    case 2: return pointStylesTab(ed);
    case 3: return surfacesTab(ed);
    case 4: return alignmentsTab(ed);
    case 6: return volumesTab(ed);
    case 7: return gradeTab(ed);
    case 8: return structuresTab(ed);
    case 9: return verificationTab(ed);
    case 10: return drawnTableTab(ed);
    case 11: return profilesTab(ed);
    default: return layersTab(ed);
    }
}

bool writeGridCell(Editor& ed, const GridTab& grid, int32_t row, int32_t col, const std::string& text) {
    if (row < 0 || row >= grid.rows || col < 0 || size_t(col) >= grid.columns.size()) return false;
    if (!grid.setCell || !grid.cell) return false;
    // The comparison is with the shown text, so confirming an untouched cell writes nothing: a
    // value of 12.34567 shown with three decimals keeps its hidden digits.
    if (grid.cell(row, col) == text) return false;
    // setCell only decides and returns the write. The undo step is recorded between the decision
    // and the write, so it holds the state before the change, and a refusal leaves no empty step
    // behind.
    const CellWrite write = grid.setCell(row, col, text);
    if (!write) return false;
    ed.pushUndo();
    write();
    ed.markChanged();
    // A live point table follows the edited point now, as it does after a command.
    refreshPointTables(ed);
    return true;
}

} // namespace kz
