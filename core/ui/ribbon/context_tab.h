#pragma once
#include <string>

#include "core/ui/ribbon/ribbon.h"

namespace kz {

class Editor;

// The tab for what the user works on in model space: the selection, classified by object kind.
// False, with the key empty and the tab untouched, when there is none; otherwise fills the tab and
// the key (kind, ":", common name) that tells the caller when the kind of context changed.
bool buildContextTab(const Editor& ed, RibbonTab& tab, std::string& key);

// Applies the contextual tab to the ribbon's selection of tabs: the tab is brought to the front
// once when the kind of context changes, and never stays selected without a tab.
void followContext(Editor& ed, bool hasTab, const std::string& key);

} // namespace kz
