// Keys and typed characters while a dialog is open: Enter confirms a form (closes anything else),
// Esc closes the top dialog, Tab moves to the next field, and typing edits the focused field.
// Nothing typed reaches the command line while a dialog is open.
#include <cstdlib>
#include <string>

#include "core/ui/panels/right/property_inline_edit.h"
#include "core/commands/api/dialog.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/ui/dialogs/dialog_text.h"

namespace kz {

namespace {

bool typable(int32_t k) { return k == DialogField::kNumber || k == DialogField::kText || k == DialogField::kFile; }

DialogField* focusedField(Editor& ed) {
    if (ed.editMode != 3 || ed.dialogs.empty()) return nullptr;
    Dialog& d = *ed.dialogs.back();
    const size_t i = size_t(std::atoi(ed.editField.c_str()));
    return i < d.fields.size() && typable(d.fields[i].kind) ? &d.fields[i] : nullptr;
}

void edited(Editor& ed) {
    Dialog& d = *ed.dialogs.back();
    if (!d.onEdit) return;
    auto call = d.onEdit;
    call(ed, d, std::atoi(ed.editField.c_str()));
}

void appendCodePoint(std::string& s, uint32_t c) {
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

// The next typable field on the shown tab after the focused one, wrapping round.
void focusNext(Editor& ed) {
    Dialog& d = *ed.dialogs.back();
    const size_t n = d.fields.size();
    if (n == 0) return;
    const size_t from = ed.editMode == 3 ? size_t(std::atoi(ed.editField.c_str())) : n - 1;
    for (size_t k = 1; k <= n; ++k) {
        const size_t i = (from + k) % n;
        if (typable(d.fields[i].kind) && (d.tabs.empty() || d.fields[i].tab == d.currentTab)) {
            ed.editMode = 3;
            ed.editField = std::to_string(i);
            ed.editReplace = true;
            return;
        }
    }
}

} // namespace

bool Editor::editKey(Key key) {
    if (propertyEditKey(*this, key)) return true;
    if (dialogs.empty()) return false;
    const bool form = dialogs.back()->kind == 0;
    switch (key) {
    case Key::Enter:
    case Key::Space:
        if (key == Key::Space) return true;
        dialogAction(form ? "dlg:ok" : "dlg:close");
        return true;
    case Key::Esc: closeDialog(); return true;
    case Key::Tab:
        if (form) focusNext(*this);
        return true;
    case Key::Backspace:
    case Key::Delete:
        if (DialogField* f = focusedField(*this)) {
            if (editReplace || key == Key::Delete) f->value.clear();
            else dropLastCharacter(f->value);
            editReplace = false;
            edited(*this);
        }
        return true;
    case Key::Up:
    case Key::Down: return true;
    default: return false;
    }
}

bool Editor::dialogChar(uint32_t c) {
    if (propertyEditChar(*this, c)) return true;
    if (dialogs.empty()) return false;
    if (c < 32 || c == 127) return true;
    if (DialogField* f = focusedField(*this)) {
        // The text is kept exactly as typed: leading blanks and a "(" are data here.
        if (editReplace) f->value.clear();
        editReplace = false;
        appendCodePoint(f->value, c);
        ++displayStamp;
        edited(*this);
    }
    return true;
}

} // namespace kz
