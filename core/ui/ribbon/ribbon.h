#pragma once
#include <string>
#include <vector>

namespace kz {

// One ribbon button. A button is known only by its command line (a command name, optionally a
// blank and one argument), which is also what its icon key is derived from. The texts are owned,
// so a button stays valid whatever list it was copied from.
struct RibbonButton {
    std::string label;
    std::string command;
    bool large = false;
    bool operator==(const RibbonButton&) const = default;
};

struct RibbonGroup {
    std::string name;
    std::vector<RibbonButton> buttons;
    bool operator==(const RibbonGroup&) const = default;
};

struct RibbonTab {
    std::string name;
    std::vector<RibbonGroup> groups;
    bool operator==(const RibbonTab&) const = default;
};

// One row of the fixed ribbon: the button with the names of its tab and group.
struct RibbonRow {
    const char* tab;
    const char* group;
    const char* label;
    const char* command;
    bool large;
};

// The rows of the fixed ribbon, in display order (tabs, then groups, then buttons).
const std::vector<RibbonRow>& ribbonRows();

// The twelve fixed tabs, built from the rows on first use and never changed afterwards.
const std::vector<RibbonTab>& buildRibbon();

// The short label shown for a tab name when the window is narrow; other names are their own.
std::string shortTabLabel(const std::string& name);

} // namespace kz
