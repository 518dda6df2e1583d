#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kz {

// One command row of the Tools tab: what it shows and the command line it runs ("ZOOM E").
struct ToolRow {
    const char* label;
    const char* command;
};

// One row of the flat table: the index of its tab, its group and the row. A group with no
// fixed rows (the Lisp routines, filled at draw time) stands as one row with an empty command.
struct ToolTableRow {
    int32_t tab;
    const char* group;
    ToolRow row;
};

// A tab's name and its colour (0xAABBGGRR), which paints its header stripe and icon accents.
struct ToolTabInfo {
    const char* name;
    uint32_t color;
};

// The fixed table, tabs in order and rows grouped in order. All texts are plain ASCII.
std::span<const ToolTabInfo> toolTabs();
std::span<const ToolTableRow> toolTableRows();

// The same table as a tree, for readers that walk it by group (the command palette's index).
struct ToolGroup {
    std::string name;
    std::vector<ToolRow> rows;
};
struct ToolTab {
    std::string name;
    uint32_t color = 0;
    std::vector<ToolGroup> groups;
};
std::vector<ToolTab> toolTree();

} // namespace kz
