// Choice rows of the properties grid: one pick changes every selected entity, one undo step.
#include "core/ui/panels/right/property_choices.h"

#include <functional>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/lineweight.h"

namespace kz {

namespace {

std::vector<size_t> selectedEntityIndices(const Editor& ed) {
    std::vector<size_t> out;
    const std::vector<Entity>& list = ed.doc.entities.items();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id != 0 && ed.selection.count(list[i].id)) out.push_back(i);
    return out;
}

// Applies a change to the selected entities it alters, behind one undo step; none when none changes.
void changeSelected(Editor& ed, const std::function<bool(Entity&)>& change) {
    std::vector<std::pair<size_t, Entity>> changed;
    for (size_t i : selectedEntityIndices(ed)) {
        Entity copy = ed.doc.entities.items()[i];
        if (change(copy)) changed.emplace_back(i, std::move(copy));
    }
    if (changed.empty()) return;
    ed.pushUndo();
    for (auto& [i, copy] : changed) ed.doc.entities[i] = std::move(copy);
    ed.modified = true;
    ++ed.documentStamp;
}

double popupX(const Editor& ed) { return ed.windowWidth - ed.rightPanelWidth + 10; }

} // namespace

bool propertyChoiceAction(Editor& ed, const std::string& action) {
    if (action == "rp:closed") {
        changeSelected(ed, [](Entity& e) {
            if (e.type != EntPolyline) return false;
            e.closed = !e.closed;
            return true;
        });
        return true;
    }
    if (action == "rp:layer") {
        std::vector<std::string> names;
        for (const Layer& l : ed.doc.layers) names.push_back(l.name);
        const bool none = selectedEntityIndices(ed).empty();
        ed.openListPopup(
            popupX(ed), ed.cursorScreen.y, ed.rightPanelWidth - 20, names,
            [names, none](Editor& e, int32_t pick) {
                if (pick < 0 || size_t(pick) >= names.size()) return;
                const std::string name = names[size_t(pick)];
                if (none) {
                    e.doc.currentLayer = name;
                    ++e.documentStamp;
                    return;
                }
                changeSelected(e, [&name](Entity& x) {
                    if (x.layer == name) return false;
                    x.layer = name;
                    return true;
                });
            },
            -1);
        return true;
    }
    if (action == "rp:lw") {
        std::vector<int32_t> values = {-1};
        for (int32_t v : standardLineweights()) values.push_back(v);
        std::vector<std::string> items;
        for (int32_t v : values) items.push_back(v == -1 ? "PorCamada" : lineweightText(v));
        ed.openListPopup(
            popupX(ed), ed.cursorScreen.y, ed.rightPanelWidth - 20, items,
            [values](Editor& e, int32_t pick) {
                if (pick < 0 || size_t(pick) >= values.size()) return;
                const int32_t v = values[size_t(pick)];
                changeSelected(e, [v](Entity& x) {
                    if (x.lineweight == v) return false;
                    x.lineweight = v;
                    return true;
                });
            },
            -1);
        return true;
    }
    return false;
}

} // namespace kz
