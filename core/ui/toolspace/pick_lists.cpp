// The short choice lists of the side panels: layer, lineweight, colour and dimension style of
// the selection, and the styles of a surface or point group. Each pick function owns copies of
// what it offered, so a drawing changed while the list is open cannot make it pick something
// else; an index outside the list does nothing.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/model/lineweight.h"
#include "core/ui/toolspace/toolspace_actions.h"

namespace kz {

namespace {

// Opens the choice lists behind the panels' action strings and applies what the user picks.
// pickListAction matches the string and calls one list function, which gathers labels, places a
// popup near the cursor and hands over a callback. The callback runs later, so it checks its index
// again and reads the selection as it is then. Edits to entities, surfaces, groups and the default
// point style follow one order: pushUndo, change, touched.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// With n = 3 the indices 0 to 2 pass, while -1 and 3 fail; an empty list accepts nothing. The sign
// is tested first so the cast works on a non-negative value.
bool inList(int32_t i, size_t n) { return i >= 0 && size_t(i) < n; }

void touched(Editor& ed) { ed.markChanged(); }

// Serves two purposes, decided at the pick: with nothing selected it sets the current layer,
// otherwise it moves the selected entities to the chosen one.
void layerList(Editor& ed) {
    std::vector<std::string> names;
    for (const Layer& l : ed.doc.layers) names.push_back(l.name);
    const Vec2 m = ed.cursorScreen;
    // The x position is held 200 from the window's right edge for a popup 190 wide. In a window
    // 1920 wide it starts at 1720 at most and ends at 1910.
    editorHooks().openListPopup(
        ed, std::min(ed.windowWidth - 200, m.x), m.y + 6, 190, names,
        [names](Editor& e, int32_t i) {
            if (!inList(i, names.size())) return;
            // Changing the current layer alters no entity, so this branch takes no undo step and
            // reports a display change only.
            if (e.selection.empty()) {
                e.doc.currentLayer = names[size_t(i)];
                e.print("Camada atual: " + names[size_t(i)]);
                e.markChanged(Change::Display);
                return;
            }
            e.pushUndo();
            for (Entity* en : e.selectedEntities()) en->layer = names[size_t(i)];
            touched(e);
        },
        -1);
}

void lineweightList(Editor& ed) {
    if (ed.selectedEntities().empty()) return;
    // Two special codes come before the standard weights. Labels are made from this same vector in
    // the same order, so a picked index addresses both; an entry added to one must be in the
    // other.
    std::vector<int32_t> values = {-1, -3};
    for (int32_t v : standardLineweights()) values.push_back(v);
    std::vector<std::string> labels;
    for (int32_t v : values) labels.push_back(lineweightText(v));
    const Vec2 m = ed.cursorScreen;
    editorHooks().openListPopup(
        ed, std::min(ed.windowWidth - 200, m.x - 40), m.y + 8, 180, labels,
        [values](Editor& e, int32_t i) {
            if (!inList(i, values.size())) return;
            e.pushUndo();
            for (Entity* en : e.selectedEntities()) en->lineweight = values[size_t(i)];
            touched(e);
        },
        -1);
}

void colorList(Editor& ed) {
    const std::vector<Entity*> sel = ed.selectedEntities();
    if (sel.empty()) return;
    // The picker is given the first selected entity's colour as its starting value. The callback
    // holds ed by reference, so ed has to outlive the picker.
    ed.openColorPicker(sel.front()->color, true, [&ed](int c) {
        // Values 0 to 256 are accepted; anything outside leaves the drawing and the undo history
        // untouched.
        if (c < 0 || c > 256) return;
        ed.pushUndo();
        for (Entity* en : ed.selectedEntities()) en->color = c;
        touched(ed);
    });
}

void dimStyleList(Editor& ed) {
    std::vector<std::string> labels;
    // The label has a suffix after the name, so it cannot serve as a style name; the callback goes
    // back to the document by index.
    for (const DimStyle& s : ed.doc.dimStyles) labels.push_back(s.name + (s.annotative ? "  (anotativa)" : "  (fixa)"));
    const Vec2 m = ed.cursorScreen;
    editorHooks().openListPopup(
        ed, std::min(ed.windowWidth - 240, m.x - 40), m.y + 8, 230, labels,
        [](Editor& e, int32_t i) {
            // The style is looked up as the list stands at the pick.
            if (!inList(i, e.doc.dimStyles.size())) return;
            // Copied by value, so the name and colour used below do not depend on the style list
            // staying in place.
            const DimStyle style = e.doc.dimStyles[size_t(i)];
            e.pushUndo();
            int32_t n = 0;
            // Other entity types in the selection are passed over, and the message counts just the
            // dimensions changed. A dimension also takes the style's colour, replacing its own.
            for (Entity* en : e.selectedEntities())
                if (en->type == EntDimension) {
                    en->dimStyle = style.name;
                    en->color = style.color;
                    ++n;
                }
            touched(e);
            e.print(std::to_string(n) + " cota(s) com o estilo " + style.name + ".");
        },
        -1);
}

void surfaceStyleList(Editor& ed, int32_t surface) {
    if (!inList(surface, ed.doc.surfaces.size())) return;
    std::vector<std::string> names;
    for (const SurfaceStyle& s : ed.doc.surfaceStyles) names.push_back(s.name);
    const Vec2 m = ed.cursorScreen;
    editorHooks().openListPopup(
        ed, std::min(ed.windowWidth - 240, m.x), m.y + 6, 230, names,
        [names, surface](Editor& e, int32_t i) {
            // Both indices are checked again here because the popup may stay open while the number
            // of surfaces changes.
            if (!inList(i, names.size()) || !inList(surface, e.doc.surfaces.size())) return;
            e.pushUndo();
            Surface& s = e.doc.surfaces[size_t(surface)];
            // The name must be set before applySurfaceStyle, which is given only the surface and
            // no style. Contours are rebuilt last, once the style has been applied.
            s.styleName = names[size_t(i)];
            e.doc.applySurfaceStyle(s);
            s.buildContours();
            touched(e);
            e.print("Estilo " + names[size_t(i)] + " aplicado.");
        },
        -1);
}

void groupStyleList(Editor& ed, int32_t group) {
    if (!inList(group, ed.doc.pointGroups.size())) return;
    // The extra first entry shifts the styles by one: index 0 is the default and index 1 is
    // pointStyles[0].
    std::vector<std::string> labels = {"(padrao)"};
    for (const PointStyle& s : ed.doc.pointStyles) labels.push_back(s.name);
    const Vec2 m = ed.cursorScreen;
    editorHooks().openListPopup(
        ed, std::min(ed.windowWidth - 240, m.x), m.y + 6, 230, labels,
        [labels, group](Editor& e, int32_t i) {
            if (!inList(i, labels.size()) || !inList(group, e.doc.pointGroups.size())) return;
            e.pushUndo();
            // The default is stored as an empty name, not as the label "(padrao)"; the object tree
            // reads an empty name as the current point style.
            e.doc.pointGroups[size_t(group)].styleName = i == 0 ? std::string() : labels[size_t(i)];
            touched(e);
        },
        -1);
}

void defaultPointStyleList(Editor& ed) {
    std::vector<std::string> names;
    for (const PointStyle& s : ed.doc.pointStyles) names.push_back(s.name);
    const Vec2 m = ed.cursorScreen;
    editorHooks().openListPopup(
        ed, m.x, m.y + 6, 230, names,
        [names](Editor& e, int32_t i) {
            if (!inList(i, names.size())) return;
            e.pushUndo();
            e.doc.currentPointStyle = names[size_t(i)];
            touched(e);
            e.print("Estilo de ponto ativo: " + names[size_t(i)] + ".");
        },
        -1);
}

} // namespace

// Returns true once the action is recognised, even if no list opened, for example with an empty
// selection or a bad index. False means the action belongs to some other handler.
bool pickListAction(Editor& ed, const std::string& a) {
    if (a == "rp:layer") layerList(ed);
    else if (a == "rp:lw") lineweightList(ed);
    else if (a == "rp:color") colorList(ed);
    else if (a == "rp:dimstyle") dimStyleList(ed);
    else if (startsWith(a, "pros:sstyle:")) surfaceStyleList(ed, actionIndex(a.substr(12)));
    else if (startsWith(a, "pros:gstyle:")) groupStyleList(ed, actionIndex(a.substr(12)));
    else if (a == "pros:pstyle") defaultPointStyleList(ed);
    else return false;
    return true;
}

} // namespace kz
