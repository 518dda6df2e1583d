// Typing a new value into a row of the properties grid.
#include "core/ui/panels/right/property_inline_edit.h"

#include "core/document/editor/editor.h"
#include "core/document/text/text.h"

namespace kz {

namespace {

void close(Editor& ed) {
    ed.editMode = 0;
    ed.editField.clear();
    ed.editText.clear();
    ed.editReplace = false;
    ed.markChanged(Change::Display);
}

} // namespace

void beginPropertyEdit(Editor& ed, const std::string& keyAndValue) {
    const size_t eq = keyAndValue.find('=');
    if (eq == std::string::npos || eq == 0) return;
    commitPropertyEdit(ed);
    ed.editMode = 2;
    ed.editField = keyAndValue.substr(0, eq);
    ed.editText = keyAndValue.substr(eq + 1);
    ed.editReplace = true; // the whole value is selected: the first character typed replaces it
    ed.markChanged(Change::Display);
}

void commitPropertyEdit(Editor& ed) {
    if (ed.editMode != 2) return;
    const std::string key = ed.editField, text = ed.editText;
    close(ed);
    ed.setPropertyValue(key, text);
}

bool propertyEditKey(Editor& ed, Key key) {
    if (ed.editMode != 2) return false;
    switch (key) {
    case Key::Enter:
    case Key::Tab: commitPropertyEdit(ed); break;
    case Key::Esc: close(ed); break;
    case Key::Backspace:
    case Key::Delete:
        if (ed.editReplace || key == Key::Delete) {
            ed.editText.clear();
        } else {
            while (!ed.editText.empty() && (uint8_t(ed.editText.back()) & 0xC0) == 0x80) ed.editText.pop_back();
            if (!ed.editText.empty()) ed.editText.pop_back();
        }
        ed.editReplace = false;
        ed.markChanged(Change::Display);
        break;
    default: break;
    }
    return true;
}

bool propertyEditChar(Editor& ed, uint32_t c) {
    if (ed.editMode != 2) return false;
    if (c < 32 || c == 127) return true;
    if (ed.editReplace) ed.editText.clear();
    ed.editReplace = false;
    appendUtf8(ed.editText, c);
    ed.markChanged(Change::Display);
    return true;
}

} // namespace kz
