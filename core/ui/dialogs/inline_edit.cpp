// The one inline text edit of the interface: a field of the top form (mode 3, edited in the
// field's own value), a property value (2), a layer name (4) or a spreadsheet cell (5), the last
// three typed into inlineEdit->text (the record is in document/editor/inline_edit_state.h). Keys and
// characters reach it after the command palette and before the command line; while any dialog
// is open nothing typed reaches the command line.
#include <cstdlib>
#include <string>

#include "core/commands/api/dialog.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"
#include "core/host/host.h"
#include "core/tables/window/cell_key.h"
#include "core/ui/widgets/dialog_text.h"
#include "core/document/editor/inline_edit_state.h"
#include "core/ui/layers/layer_usage.h"
#include "core/ui/panels/right/property_inline_edit.h"

namespace kz {

namespace {

bool typable(int32_t k) { return k == DialogField::kNumber || k == DialogField::kText || k == DialogField::kFile; }

bool formOnTop(const Editor& ed) { return !ed.dialogs.empty() && ed.dialogs.back()->kind == 0; }

// The form field that mode 3 names, or null when the index names none.
DialogField* focusedField(Editor& ed) {
    if (ed.inlineEdit->mode != 3 || !formOnTop(ed)) return nullptr;
    Dialog& d = *ed.dialogs.back();
    const int32_t i = std::atoi(ed.inlineEdit->field.c_str());
    return i >= 0 && size_t(i) < d.fields.size() ? &d.fields[size_t(i)] : nullptr;
}

void edited(Editor& ed) {
    Dialog& d = *ed.dialogs.back();
    if (!d.onEdit) return;
    auto call = d.onEdit; // the callback may replace the dialog's own
    call(ed, d, std::atoi(ed.inlineEdit->field.c_str()));
}

// The next number, text or file field on the shown tab after the focused one, wrapping round;
// nothing changes when none qualifies.
void focusNext(Editor& ed) {
    Dialog& d = *ed.dialogs.back();
    const size_t n = d.fields.size();
    if (n == 0) return;
    const int32_t current = std::atoi(ed.inlineEdit->field.c_str());
    const size_t from = ed.inlineEdit->mode == 3 && current >= 0 ? size_t(current) : n;
    for (size_t k = 1; k <= n; ++k) {
        const size_t i = (from + k) % n;
        if (typable(d.fields[i].kind) && (d.tabs.empty() || d.fields[i].tab == d.currentTab)) {
            ed.inlineEdit->mode = 3;
            ed.inlineEdit->field = std::to_string(i);
            ed.inlineEdit->replace = true;
            return;
        }
    }
}

// Pasted text keeps its printable characters; a form text field keeps line feeds too.
std::string pastable(const std::string& text, bool lineFeeds) {
    std::string out;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 32 && u != 127) out += c;
        else if (c == '\n' && lineFeeds) out += c;
    }
    return out;
}

// Ctrl+C copies the whole edited text, Ctrl+X cuts it, Ctrl+V puts the clipboard's text in (over
// the text when the next key would replace it). True when the key was one of them.
bool clipboardKey(Editor& ed, Key key, std::string& text, bool lineFeeds) {
    if (key != Key::CtrlC && key != Key::CtrlX && key != Key::CtrlV) return false;
    if (!ed.host) return true;
    if (key == Key::CtrlV) {
        const std::string add = pastable(ed.host->clipboardText(), lineFeeds);
        if (ed.inlineEdit->replace) text.clear();
        ed.inlineEdit->replace = false;
        text += add;
    } else {
        ed.host->setClipboardText(text);
        if (key == Key::CtrlX) {
            text.clear();
            ed.inlineEdit->replace = false;
        }
    }
    return true;
}

void backspace(Editor& ed, std::string& text) {
    if (ed.inlineEdit->replace) {
        text.clear();
        ed.inlineEdit->replace = false;
    } else {
        popUtf8Char(text);
    }
}

void renameLayer(Editor& ed, const std::string& from, std::string to) {
    while (!to.empty() && to.back() == ' ') to.pop_back();
    if (to.empty() || to == from) return;
    if (ed.doc.findLayer(to)) {
        ed.warn("Ja existe a camada " + to + ".");
        return;
    }
    if (from == "0") {
        ed.warn("A camada 0 nao pode ser renomeada.");
        return;
    }
    if (!ed.doc.findLayer(from)) return;
    ed.pushUndo();
    renameLayerEverywhere(ed.doc, from, to);
    ed.markChanged();
    ed.print("Camada " + from + " renomeada para " + to + ".");
}

} // namespace

void popUtf8Char(std::string& s) { dropLastCharacter(s); }

bool Editor::editKey(Key key) {
    // The right panel\'s own value box (a property being typed) comes first.
    if (propertyEditKey(*this, key)) return true;
    if (inlineEdit->mode == 5) {
        switch (key) {
        case Key::Enter: commitInlineEdit(); break;
        case Key::Esc: inlineEdit->mode = 0; break;
        case Key::Backspace: backspace(*this, inlineEdit->text); break;
        case Key::Tab: {
            int32_t row = -1, col = -1;
            parseCellKey(inlineEdit->field, row, col);
            commitInlineEdit();
            editorHooks().tableEditNextCell(*this, row, col);
            break;
        }
        case Key::CtrlA: inlineEdit->replace = !inlineEdit->text.empty(); break;
        default: clipboardKey(*this, key, inlineEdit->text, false); break;
        }
        markChanged(Change::Display);
        return true;
    }
    if (inlineEdit->mode == 2 || inlineEdit->mode == 4) {
        switch (key) {
        case Key::Enter: commitInlineEdit(); return true;
        case Key::Esc: inlineEdit->mode = 0; return true;
        case Key::Backspace: backspace(*this, inlineEdit->text); return true;
        case Key::CtrlA:
            // The whole text selected: the next key replaces it, as after a double click.
            inlineEdit->replace = !inlineEdit->text.empty();
            markChanged(Change::Display);
            return true;
        default: break;
        }
        if (clipboardKey(*this, key, inlineEdit->text, false)) return true;
        if (dialogs.empty()) return false;
        if (key == Key::Tab && formOnTop(*this)) focusNext(*this); // the pending edit is abandoned
        return true;
    }
    if (dialogs.empty()) return false;
    const bool form = formOnTop(*this);
    switch (key) {
    case Key::Esc: closeDialog(); return true;
    case Key::Enter: dialogAction(form ? "dlg:ok" : "dlg:close"); return true;
    case Key::Tab:
        if (form) focusNext(*this);
        return true;
    case Key::Backspace:
        if (DialogField* f = focusedField(*this)) {
            if (typable(f->kind)) backspace(*this, f->value);
            edited(*this);
        }
        return true;
    case Key::CtrlA:
        // The focused field's whole text selected, shown so, and replaced by the next key.
        if (DialogField* f = focusedField(*this); f && typable(f->kind) && !f->value.empty()) {
            inlineEdit->replace = true;
            markChanged(Change::Display);
        }
        return true;
    case Key::CtrlC:
    case Key::CtrlX:
    case Key::CtrlV:
        if (DialogField* f = focusedField(*this); f && typable(f->kind)) {
            clipboardKey(*this, key, f->value, f->kind == DialogField::kText);
            if (key != Key::CtrlC) edited(*this);
        }
        return true;
    default: return true; // arrows, Delete, function keys: nothing while a dialog is open
    }
}

bool Editor::dialogChar(uint32_t c) {
    if (propertyEditChar(*this, c)) return true;
    if (c < 32 || c == 127) return inlineEdit->mode != 0 || !dialogs.empty();
    if (inlineEdit->mode == 3 && formOnTop(*this)) {
        if (DialogField* f = focusedField(*this); f && typable(f->kind)) {
            if (inlineEdit->replace) f->value.clear();
            inlineEdit->replace = false;
            appendUtf8(f->value, c);
            markChanged(Change::Display);
            edited(*this);
        }
        return true;
    }
    if (inlineEdit->mode == 2 || inlineEdit->mode == 4 || inlineEdit->mode == 5) {
        if (inlineEdit->replace) inlineEdit->text.clear();
        inlineEdit->replace = false;
        appendUtf8(inlineEdit->text, c);
        markChanged(Change::Display);
        return true;
    }
    return !dialogs.empty();
}

bool Editor::dialogTextNewline() {
    DialogField* f = focusedField(*this);
    if (!f || f->kind != DialogField::kText) return false;
    if (inlineEdit->replace) f->value.clear();
    inlineEdit->replace = false;
    f->value += '\n';
    edited(*this);
    return true;
}

void Editor::commitInlineEdit() {
    const int32_t mode = inlineEdit->mode;
    inlineEdit->mode = 0;
    markChanged(Change::Display);
    if (mode == 4) renameLayer(*this, inlineEdit->field, inlineEdit->text);
    if (mode == 5) editorHooks().commitTableCellEdit(*this);
    // Mode 2 hands its text to the right panel's property editor, whose commit lives with it; the
    // edit simply ends here.
}

} // namespace kz
