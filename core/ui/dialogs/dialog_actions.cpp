// The "dlg:" action ids of the dialog renderer: OK, Apply and Cancel, field clicks, inline and
// drop-down choices, colours, file browsing, tabs, list popups, the object-snap menu, the
// context menu and the layer manager's rows.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "core/commands/api/dialog.h"
#include "core/commands/api/key.h"
#include "core/commands/shell/command_shell.h"
#include "core/commands/snap/snap.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/scripting/assistant/assistant_state.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/model/lineweight.h"
#include "core/host/clock.h"
#include "core/host/host.h"
#include "core/tables/window/table_window_state.h"
#include "core/document/editor/inline_edit_state.h"
#include "core/ui/layers/layer_usage.h"

namespace kz {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The argument after a prefix, read as atoi reads it: sign, digits, 0 when none.
int32_t argAfter(std::string_view id, size_t prefix) {
    const std::string rest(id.substr(std::min(prefix, id.size())));
    return int32_t(std::strtol(rest.c_str(), nullptr, 10));
}

bool validField(const Dialog& d, int32_t n) { return n >= 0 && size_t(n) < d.fields.size(); }

// A call the dialog's action deferred until the running command is gone (a stage to follow, a
// window to open) runs at once when no command runs: no command step would ever run it.
void afterDialogAction(Editor& ed) {
    if (!ed.activeCommand) runDeferredCall(ed);
}

// A callback that changes the drawing without recording an undo step of its own gets one taken
// before it ran, and the drawing is marked modified.
class ChangeGuard {
public:
    explicit ChangeGuard(Editor& ed)
        : ed_(ed), fingerprint_(ed.docFingerprint()), revision_(ed.revision), before_(ed.snapshotForUndo()) {}
    ~ChangeGuard() {
        if (ed_.revision != revision_ || ed_.docFingerprint() == fingerprint_) return;
        ed_.pushUndo(std::move(before_));
    }
    ChangeGuard(const ChangeGuard&) = delete;
    ChangeGuard& operator=(const ChangeGuard&) = delete;

private:
    Editor& ed_;
    uint64_t fingerprint_;
    uint64_t revision_;
    UndoSnapshot before_;
};

void fieldChanged(Editor& ed, Dialog& d, int32_t n) {
    if (!d.onChange) return;
    ChangeGuard guard(ed);
    auto call = d.onChange; // the callback may replace the dialog's own
    call(ed, d, n);
}

// The dialog at a remembered stack position, when the pick still finds it.
Dialog* dialogAt(Editor& ed, size_t position) {
    return position < ed.dialogs.size() ? ed.dialogs[position].get() : nullptr;
}

void saveSnapSettings(Editor& ed) {
    if (!ed.saveSettings() && ed.host) ed.warn("; Nao foi possivel gravar as configuracoes.");
}

// Default extension of a file-type filter: after the first "*." up to ";", ")" or "|".
std::string defaultExtension(const std::string& filter) {
    const size_t star = filter.find("*.");
    if (star == std::string::npos) return {};
    const size_t from = star + 2;
    const size_t end = filter.find_first_of(";)|", from);
    return filter.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

void browse(Editor& ed, Dialog& d, int32_t n) {
    const bool isField = validField(d, n);
    std::string filter = "Texto (*.txt;*.csv;*.xyz)|*.txt;*.csv;*.xyz|Todos (*.*)|*.*";
    if (isField && !d.fields[size_t(n)].options.empty()) filter = d.fields[size_t(n)].options[0];
    const bool save = isField && d.fields[size_t(n)].saveFile;
    std::string path;
    if (ed.host) {
        path = save
            ? ed.host->saveFileDialog("Salvar como", filter, defaultExtension(filter), d.fields[size_t(n)].value)
            : ed.host->openFileDialog("Selecionar arquivo", filter);
    }
    if (path.empty() || !isField) return;
    d.fields[size_t(n)].value = path;
    if (save) d.fields[size_t(n)].picked = true;
    fieldChanged(ed, d, n);
}

// A pick in a popup that field n of the form at `position` opened: the field takes the value and,
// when `heard`, its form hears of it, as after a choice made inline (a colour is only read at OK).
void pickIntoField(Editor& ed, size_t position, int32_t n, std::string value, bool heard) {
    Dialog* form = dialogAt(ed, position);
    if (!form || !validField(*form, n)) return;
    form->fields[size_t(n)].value = std::move(value);
    if (heard) fieldChanged(ed, *form, n);
}

void dropDown(Editor& ed, Dialog& d, int32_t n) {
    if (!validField(d, n)) return;
    const DialogField& f = d.fields[size_t(n)];
    std::vector<std::string> options = f.options;
    int32_t current = -1;
    for (size_t k = 0; k < options.size(); ++k)
        if (options[k] == f.value) current = int32_t(k);
    const size_t position = ed.dialogs.size() - 1;
    auto pick = [position, n, options](Editor& e, int32_t i) {
        if (i >= 0 && size_t(i) < options.size()) pickIntoField(e, position, n, options[size_t(i)], true);
    };
    const bool raw = d.fields[size_t(n)].raw;
    ed.openListPopup(std::min(ed.windowWidth - 260, ed.cursorScreen.x - 20), ed.cursorScreen.y + 10, 160,
                     std::move(options), pick, current);
    // The list shows the options as the field shows its value.
    if (!ed.dialogs.empty() && ed.dialogs.back()->kind == 3) {
        ed.dialogs.back()->rawItems = raw;
        ed.dialogs.back()->picksIntoForm = true;
    }
}

void colorFieldPick(Editor& ed, Dialog& d, int32_t n) {
    if (!validField(d, n)) return;
    const size_t position = ed.dialogs.size() - 1;
    Editor* editor = &ed;
    ed.openColorPicker(std::atoi(d.fields[size_t(n)].value.c_str()), true, [editor, position, n](int pick) {
        pickIntoField(*editor, position, n, pick == 256 ? "0" : std::to_string(pick), false);
    });
    ed.dialogs.back()->subtitle = "Automatica";
    ed.dialogs.back()->picksIntoForm = true;
}

void clickField(Editor& ed, Dialog& d, int32_t n) {
    if (!validField(d, n)) return;
    DialogField& f = d.fields[size_t(n)];
    switch (f.kind) {
    case DialogField::kNumber:
    case DialogField::kText:
    case DialogField::kFile:
        ed.inlineEdit->mode = 3;
        ed.inlineEdit->field = std::to_string(n);
        ed.inlineEdit->replace = false;
        break;
    case DialogField::kCheck:
        f.value.assign(1, f.value == "1" ? '0' : '1');
        fieldChanged(ed, d, n);
        break;
    case DialogField::kButton: fieldChanged(ed, d, n); break;
    default: break;
    }
}

void setAll(Dialog& d, int32_t n) {
    if (!validField(d, n)) return;
    size_t end = size_t(n);
    bool anyOff = false;
    while (end < d.fields.size() && d.fields[end].kind == DialogField::kCheck &&
           (d.tabs.empty() || d.fields[end].tab == d.currentTab)) {
        anyOff |= d.fields[end].value != "1";
        ++end;
    }
    for (size_t i = size_t(n); i < end; ++i) d.fields[i].value.assign(1, anyOff ? '1' : '0');
}

void contextEntry(Editor& ed, const Dialog& menu, int32_t k) {
    if (k < 0 || size_t(k) >= menu.items.size()) return;
    const std::string& entry = menu.items[size_t(k)];
    const size_t first = entry.find('\x1F');
    if (first == std::string::npos) return; // a heading or separator: the menu stays
    const size_t second = entry.find('\x1F', first + 1);
    const std::string action =
        entry.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    ed.closeDialog();
    if (action == "ctx:enter") {
        ed.keyDown(Key::Enter);
    } else if (action == "ctx:esc") {
        ed.keyDown(Key::Esc);
    } else if (action == "ctx:repeat") {
        if (!ed.lastCommand.empty()) ed.runCommand(ed.lastCommand);
    } else if (startsWith(action, "ctx:snap:")) {
        const int32_t mode = argAfter(action, 9);
        ed.snapEngine.oneShotMode = uint32_t(mode);
        ed.print("Snap temporario: " + snapModeName(mode));
        ed.updateSnap();
    } else if (action == "ctx:zext") {
        ed.zoomExtents();
    } else if (action == "ctx:zoomsel") {
        Box all;
        for (int32_t id : ed.selection) {
            const Box b = objectExtents(ed.doc, id);
            if (b.xmax >= b.xmin && b.ymax >= b.ymin) all.add(b);
        }
        if (!all.valid()) return;
        const double m = 0.1 * std::max(all.xmax - all.xmin, all.ymax - all.ymin) + 1;
        ed.zoomWindow({all.xmin - m, all.ymin - m}, {all.xmax + m, all.ymax + m});
    } else if (action == "rp:selclear") {
        ed.selection.clear();
    } else if (startsWith(action, "rp:tab:")) {
        ed.rightPanel = true;
        ed.layout.rightPanelTab = argAfter(action, 7);
    } else if (action == "ctx:anno") {
        ed.chooseAnnoScale(ed.cursorScreen.x, ed.cursorScreen.y);
    } else {
        editorHooks().uiAction(ed, action);
    }
}

// ---- the spreadsheet window's own ids ----

// The scroll band, the thumb and the column edges are the window's frame; cells, rows, tabs and
// the toolbar go to tableAction. False for an id that is not the window's.
bool tableWindowAction(Editor& ed, const std::string& id) {
    TableWindowState& s = *ed.tableWindow;
    if (startsWith(id, "dlg:tb:")) return editorHooks().tableAction(ed, id.substr(4));
    if (startsWith(id, "dlg:ttab:") || startsWith(id, "dlg:trow:") || startsWith(id, "dlg:tc:")) {
        editorHooks().tableAction(ed, id);
        return true;
    }
    if (id == "dlg:thsbl" || id == "dlg:thsbr") {
        const double step = std::max(60.0, 0.8 * s.viewportWidth);
        s.hScroll = std::max(0.0, s.hScroll + (id == "dlg:thsbl" ? -step : step));
        return true;
    }
    if (id == "dlg:thsb") {
        s.thumbDrag = true;
        s.dragStartX = ed.cursorScreen.x;
        s.dragStartScroll = s.hScroll;
        return true;
    }
    if (startsWith(id, "dlg:tcolrs:")) {
        if (ed.inlineEdit->mode == 5) ed.commitInlineEdit();
        const int32_t c = argAfter(id, 11);
        const double now = steadyMs();
        if (c == s.lastEdgeCol && now - s.lastEdgeClickMs < 450) {
            s.autoFitCol = c;
            s.lastEdgeCol = -1;
            ed.tableWindow->columnDrag = -1;
            return true;
        }
        ed.tableWindow->columnDrag = c;
        s.dragStartX = ed.cursorScreen.x;
        s.dragStartWidth = c >= 0 && size_t(c) < s.columnWidths.size() ? s.columnWidths[size_t(c)] : 100;
        s.lastEdgeCol = c;
        s.lastEdgeClickMs = now;
        return true;
    }
    return false;
}

// ---- layer manager rows ----

Layer* layerRow(Editor& ed, int32_t n) {
    return n >= 0 && size_t(n) < ed.doc.layers.size() ? &ed.doc.layers[size_t(n)] : nullptr;
}

void startRename(Editor& ed, const std::string& name) {
    ed.inlineEdit->mode = 4;
    ed.inlineEdit->field = name;
    ed.inlineEdit->text = name;
    ed.inlineEdit->replace = true;
}

Layer* layerNamed(Editor& ed, const std::string& name) {
    for (Layer& l : ed.doc.layers)
        if (l.name == name) return &l;
    return nullptr;
}

// A change of a layer's on flag or of the current layer is a change of the drawing: one undo
// step, the drawing marked modified. Nothing is recorded when nothing would change.
void layerChange(Editor& ed) {
    ed.pushUndo();
    ed.markChanged();
}

void makeCurrent(Editor& ed, Layer& l) {
    if (l.on && ed.doc.currentLayer == l.name) return;
    layerChange(ed);
    l.on = true;
    ed.doc.currentLayer = l.name;
}

void deleteLayer(Editor& ed, Dialog& d) {
    Layer* layer = layerRow(ed, d.selected);
    if (!layer) return;
    // Blocks, surfaces, alignments and styles name layers too; deleting one they use would leave
    // them on a layer that is gone.
    const size_t count = layerUseCount(ed.doc, layer->name);
    std::string reason;
    if (layer->name == "0") reason = "camada 0";
    else if (layer->name == ed.doc.currentLayer) reason = "camada atual";
    else if (count > 0) reason = std::to_string(count) + " objeto(s) nela";
    if (!reason.empty()) {
        ed.warn("Nao e possivel excluir: " + reason + ".");
        return;
    }
    layerChange(ed);
    ed.doc.layers.erase(ed.doc.layers.begin() + d.selected);
    d.selected = std::min(d.selected, int32_t(ed.doc.layers.size()) - 1);
}

bool layerAction(Editor& ed, Dialog& d, std::string_view id) {
    if (startsWith(id, "dlg:lrow:")) {
        const int32_t n = argAfter(id, 9);
        if (n == d.selected && layerRow(ed, n)) startRename(ed, layerRow(ed, n)->name);
        d.selected = n;
    } else if (startsWith(id, "dlg:lcur:")) {
        const int32_t n = argAfter(id, 9);
        if (Layer* l = layerRow(ed, n)) {
            makeCurrent(ed, *l);
            d.selected = n;
        }
    } else if (startsWith(id, "dlg:lon:")) {
        if (Layer* l = layerRow(ed, argAfter(id, 8))) {
            layerChange(ed);
            l->on = !l->on;
        }
    } else if (startsWith(id, "dlg:lcol:")) {
        if (Layer* l = layerRow(ed, argAfter(id, 9))) {
            const std::string name = l->name;
            Editor* editor = &ed;
            ed.openColorPicker(l->color, false, [editor, name](int pick) {
                if (pick < 1 || pick > 255 || !layerNamed(*editor, name)) return;
                layerChange(*editor);
                layerNamed(*editor, name)->color = pick;
            });
        }
    } else if (startsWith(id, "dlg:llw:")) {
        if (Layer* l = layerRow(ed, argAfter(id, 8))) {
            const std::string name = l->name;
            std::vector<int32_t> values{-3};
            for (int32_t w : standardLineweights()) values.push_back(w);
            std::vector<std::string> labels;
            for (int32_t w : values) labels.push_back(lineweightText(w));
            ed.openListPopup(
                std::min(ed.windowWidth - 200, ed.cursorScreen.x - 40), ed.cursorScreen.y + 8, 170, labels,
                [name, values](Editor& e, int32_t pick) {
                    if (pick < 0 || size_t(pick) >= values.size() || !layerNamed(e, name)) return;
                    layerChange(e);
                    layerNamed(e, name)->lineweight = values[size_t(pick)];
                },
                -1);
        }
    } else if (id == "dlg:lnew") {
        std::string name;
        for (int32_t k = 1;; ++k) {
            name = "Camada" + std::to_string(k);
            if (!layerNamed(ed, name)) break;
        }
        layerChange(ed);
        ed.doc.ensureLayer(name, 7);
        d.selected = int32_t(ed.doc.layers.size()) - 1;
        startRename(ed, name);
    } else if (id == "dlg:ldel") {
        deleteLayer(ed, d);
    } else if (id == "dlg:lsetcur") {
        if (Layer* l = layerRow(ed, d.selected)) makeCurrent(ed, *l);
    } else if (id == "dlg:lallon") {
        if (std::any_of(ed.doc.layers.begin(), ed.doc.layers.end(), [](const Layer& l) { return !l.on; })) {
            layerChange(ed);
            for (Layer& l : ed.doc.layers) l.on = true;
        }
    }
    return true;
}

// A number field holding no number, or one outside its range, keeps the dialog open: the field
// shown on its tab, marked and focused for correction, the refusal said with the range.
bool refuseBadNumbers(Editor& ed, Dialog& d) {
    const int32_t bad = d.markBadNumbers();
    if (bad < 0) return false;
    const DialogField& f = d.fields[size_t(bad)];
    if (!d.tabs.empty()) d.currentTab = f.tab;
    ed.inlineEdit->mode = 3;
    ed.inlineEdit->field = std::to_string(bad);
    ed.inlineEdit->replace = true;
    std::string typed;
    const std::string refusal = fieldRefusal(f, &typed);
    ed.warn(refusal, {typed});
    return true;
}

} // namespace

bool Editor::dialogAction(const std::string& action) {
    if (dialogs.empty()) return false;
    const std::string_view id = action;
    markChanged(Change::Display);
    Dialog& top = *dialogs.back();

    if (startsWith(id, "dlg:ai:")) {
        // Every button works on the request and language the window shows now.
        if (top.fields.size() >= 2) {
            assistant->request = top.fields[0].value;
            assistant->language = top.fields[1].value.rfind("Python", 0) == 0 ? 1 : 0;
        }
        editorHooks().assistantAction(*this, action.substr(7));
        return true;
    }
    if (id == "dlg:cancel" || id == "dlg:close") {
        if (top.kind == 7 && inlineEdit->mode == 5) commitInlineEdit();
        closeDialog();
        return true;
    }
    if (top.kind == 7 && tableWindowAction(*this, action)) return true;
    // A number field holding no number keeps the dialog open, marked, instead of a default value
    // being taken for what the user typed.
    if ((id == "dlg:apply" || id == "dlg:ok") && refuseBadNumbers(*this, top)) return true;
    if (id == "dlg:apply") {
        if (top.onOk) {
            {
                ChangeGuard guard(*this);
                auto call = top.onOk;
                call(*this, top);
            }
            stabilityAlert();
            afterDialogAction(*this);
        }
        return true;
    }
    if (id == "dlg:ok") {
        inlineEdit->mode = 0;
        std::unique_ptr<Dialog> done = std::move(dialogs.back());
        dialogs.pop_back();
        mouseDrag.dialog = false;
        markChanged(Change::Shown);
        if (done->onOk) {
            {
                ChangeGuard guard(*this);
                done->onOk(*this, *done);
            }
            stabilityAlert();
            afterDialogAction(*this);
        }
        return true;
    }
    if (startsWith(id, "dlg:f:")) {
        clickField(*this, top, argAfter(id, 6));
        return true;
    }
    if (startsWith(id, "dlg:ch:")) {
        const int32_t i = argAfter(id, 7);
        const size_t colon = id.find(':', 7);
        const int32_t j = colon == std::string_view::npos ? 0 : argAfter(id, colon + 1);
        if (validField(top, i) && j >= 0 && size_t(j) < top.fields[size_t(i)].options.size()) {
            top.fields[size_t(i)].value = top.fields[size_t(i)].options[size_t(j)];
            fieldChanged(*this, top, i);
        }
        return true;
    }
    if (startsWith(id, "dlg:dd:")) {
        dropDown(*this, top, argAfter(id, 7));
        return true;
    }
    if (startsWith(id, "dlg:color:")) {
        colorFieldPick(*this, top, argAfter(id, 10));
        return true;
    }
    if (startsWith(id, "dlg:browse:")) {
        browse(*this, top, argAfter(id, 11));
        return true;
    }
    if (startsWith(id, "dlg:aci:") || startsWith(id, "dlg:li:")) {
        if (startsWith(id, "dlg:li:") && (argAfter(id, 7) < 0 || size_t(argAfter(id, 7)) >= top.items.size()))
            return true;
        const int32_t n = argAfter(id, startsWith(id, "dlg:aci:") ? 8 : 7);
        std::function<void(int)> pick = top.onPick;
        closeDialog();
        if (pick) pick(n);
        return true;
    }
    if (startsWith(id, "dlg:tab:")) {
        const int32_t n = argAfter(id, 8);
        if (n >= 0 && size_t(n) < top.tabs.size()) {
            top.currentTab = n;
            if (top.panelHeight <= 0) top.scroll = 0;
            if (inlineEdit->mode == 3) inlineEdit->mode = 0;
        }
        return true;
    }
    if (startsWith(id, "dlg:setall:")) {
        setAll(top, argAfter(id, 11));
        return true;
    }
    if (startsWith(id, "dlg:osm:")) {
        osmode ^= argAfter(id, 8);
        if (osmode != 0) osnap = true;
        saveSnapSettings(*this);
        return true;
    }
    if (id == "dlg:osmall") {
        osmode = osmode == 0x3FFF ? 0 : 0x3FFF;
        osnap = osmode != 0;
        saveSnapSettings(*this);
        return true;
    }
    if (id == "dlg:osmcfg") {
        closeDialog();
        openSettings(2);
        return true;
    }
    if (startsWith(id, "dlg:ctx:")) {
        contextEntry(*this, top, argAfter(id, 8));
        return true;
    }
    if (startsWith(id, "dlg:lipg:")) {
        top.scroll = std::max(0.0, top.scroll + argAfter(id, 9) * std::max(top.height - 34, 26.0));
        return true;
    }
    if (top.kind == 1) return layerAction(*this, top, id);
    return true;
}

} // namespace kz
