#pragma once
#include <cstdint>
#include <string>

namespace kz {

struct Dialog;

// The inline text edit of a property value, a dialog field, a layer name or a spreadsheet cell;
// the Editor holds it as Editor::inlineEdit.
struct InlineEditState {
    // 0 none, 2 a property value, 3 a dialog field (edited in its own value), 4 a layer rename,
    // 5 a spreadsheet cell.
    int32_t mode = 0;
    std::string field;    // mode 2: the property's key; mode 3: the field's index as decimal text
    bool replace = false; // the next typed character replaces the whole text
    std::string text;     // the text being edited in modes 2, 4 and 5
    // The dialog field edited when the last frame was drawn: the form scrolls to follow a move.
    const Dialog* seenDialog = nullptr;
    std::string seenField;
};

} // namespace kz
