#pragma once
#include <cstdint>
#include <vector>

namespace kz {

struct DocTab;

// The document tabs: the open drawings in strip order (never empty), which of them is live, and
// the numbers given to untitled ones. The live tab's record holds placeholders only, its drawing
// being the Editor's own. Held by the Editor as `tabStrip`; the tab commands are in
// core/commands/files (drawing_tabs.cpp), the strip is drawn by core/ui/shell (document_tabs.cpp).
struct TabStrip {
    std::vector<DocTab> tabs;
    int32_t current = 0; // the live tab
    int32_t counter = 1; // last tab number given out; closed tabs' numbers are not reused
};

} // namespace kz
