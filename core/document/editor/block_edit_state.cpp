/*
 * Moves the block-edit state between the editor and its tab records, and gives tabs lasting
 * numbers, so a tab can be found again after its index shifts.
 */
#include "core/document/editor/block_edit_state.h"

#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor.h"

namespace kz {

void storeBlockEditState(const Editor& e, DocTab& tab) { tab.blockEdit = e.blockEdit; }

void loadBlockEditState(Editor& e, const DocTab& tab) { e.blockEdit = tab.blockEdit; }

void clearBlockEditState(Editor& e) { loadBlockEditState(e, DocTab{}); }

bool Editor::inBlockEditor() const { return !blockEdit.name.empty(); }

int32_t tabNumber(Editor& e, int32_t index) {
    if (index < 0 || size_t(index) >= e.tabStrip.tabs.size()) return 0;
    DocTab& tab = e.tabStrip.tabs[size_t(index)];
    // 0 marks a tab not yet numbered.
    if (tab.number == 0) tab.number = ++e.tabStrip.counter;
    return tab.number;
}

int32_t tabIndexOfNumber(Editor& e, int32_t number) {
    if (number <= 0) return -1;
    for (size_t i = 0; i < e.tabStrip.tabs.size(); ++i)
        if (tabNumber(e, int32_t(i)) == number) return int32_t(i);
    return -1;
}

} // namespace kz
