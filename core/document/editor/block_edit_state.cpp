#include "core/document/editor/block_edit_state.h"

#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor.h"

namespace kz {

void storeBlockEditState(const Editor& e, DocTab& tab) {
    tab.blockName = e.blockEditName;
    tab.blockParent = e.blockEditParent;
    tab.blockBase = e.blockEditBase;
    tab.blockMode = e.blockEditMode;
    tab.blockAngle = e.blockEditAngle;
    tab.blockPivot = e.blockEditPivot;
    tab.blockIds = e.blockEditIds;
}

void loadBlockEditState(Editor& e, const DocTab& tab) {
    e.blockEditName = tab.blockName;
    e.blockEditParent = tab.blockParent;
    e.blockEditBase = tab.blockBase;
    e.blockEditMode = tab.blockMode;
    e.blockEditAngle = tab.blockAngle;
    e.blockEditPivot = tab.blockPivot;
    e.blockEditIds = tab.blockIds;
}

void clearBlockEditState(Editor& e) { loadBlockEditState(e, DocTab{}); }

int32_t tabNumber(Editor& e, int32_t index) {
    if (index < 0 || size_t(index) >= e.tabs.size()) return 0;
    DocTab& tab = e.tabs[size_t(index)];
    if (tab.number == 0) tab.number = ++e.tabCounter;
    return tab.number;
}

int32_t tabIndexOfNumber(Editor& e, int32_t number) {
    if (number <= 0) return -1;
    for (size_t i = 0; i < e.tabs.size(); ++i)
        if (tabNumber(e, int32_t(i)) == number) return int32_t(i);
    return -1;
}

} // namespace kz
