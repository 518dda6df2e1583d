#pragma once
#include <set>
#include <string>

namespace kz {

// What the Toolspace keeps between frames; the Editor holds it as Editor::toolspace.
struct ToolspaceState {
    double contentTop = 0; // the Toolspace's header ends here
    // Collapsed headers of the tool tree and expanded nodes of the object tree; kept for the run.
    std::set<std::string> toolCollapsed, objectTreeExpanded;
};

} // namespace kz
