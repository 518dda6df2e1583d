// Typing a new value into a row of the properties grid.
#include "core/ui/panels/right/property_inline_edit.h"

#include "core/document/editor/editor.h"
#include "core/document/text/text.h"
#include "core/document/editor/inline_edit_state.h"

namespace kz {

namespace {

// Clears the edit without applying it. Only the display is marked changed, since the drawing
// itself is untouched.
void close(Editor& ed) {
    ed.inlineEdit->mode = 0;
    ed.inlineEdit->field.clear();
    ed.inlineEdit->text.clear();
    ed.inlineEdit->replace = false;
    ed.markChanged(Change::Display);
}

} // namespace

void beginPropertyEdit(Editor& ed, const std::string& keyAndValue) {
    // Only the first "=" separates, so "txt=a=b" opens field "txt" with the text "a=b".
    const size_t eq = keyAndValue.find('=');
    if (eq == std::string::npos || eq == 0) return;
    // An edit still open on another row is applied before its field and text are overwritten.
    commitPropertyEdit(ed);
    ed.inlineEdit->mode = 2;
    ed.inlineEdit->field = keyAndValue.substr(0, eq);
    ed.inlineEdit->text = keyAndValue.substr(eq + 1);
    ed.inlineEdit->replace = true; // the whole value is selected: the first character typed replaces it
    ed.markChanged(Change::Display);
}

void commitPropertyEdit(Editor& ed) {
    if (ed.inlineEdit->mode != 2) return;
    // Copies are needed because close() empties both strings. Closing first also means the edit is
    // over even when the value is then refused.
    const std::string key = ed.inlineEdit->field, text = ed.inlineEdit->text;
    close(ed);
    ed.setPropertyValue(key, text);
}

bool propertyEditKey(Editor& ed, Key key) {
    if (ed.inlineEdit->mode != 2) return false;
    switch (key) {
    case Key::Enter:
    case Key::Tab: commitPropertyEdit(ed); break;
    case Key::Esc: close(ed); break;
    case Key::Backspace:
    case Key::Delete:
        if (ed.inlineEdit->replace || key == Key::Delete) {
            ed.inlineEdit->text.clear();
        } else {
            // Removes one whole UTF-8 character: for C3 A9 the loop drops the continuation byte A9
            // and the next line the lead byte C3.
            while (!ed.inlineEdit->text.empty() && (uint8_t(ed.inlineEdit->text.back()) & 0xC0) == 0x80)
                ed.inlineEdit->text.pop_back();
            if (!ed.inlineEdit->text.empty()) ed.inlineEdit->text.pop_back();
        }
        ed.inlineEdit->replace = false;
        ed.markChanged(Change::Display);
        break;
    default: break;
    }
    // Keys without a case are also reported as taken while the edit is open.
    return true;
}

bool propertyEditChar(Editor& ed, uint32_t c) {
    if (ed.inlineEdit->mode != 2) return false;
    // Control characters are taken but ignored, before the selected value could be cleared.
    if (c < 32 || c == 127) return true;
    if (ed.inlineEdit->replace) ed.inlineEdit->text.clear();
    ed.inlineEdit->replace = false;
    appendUtf8(ed.inlineEdit->text, c);
    ed.markChanged(Change::Display);
    return true;
}

} // namespace kz
