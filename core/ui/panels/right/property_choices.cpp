// Choice and link rows of the properties grid that the right panel answers itself.
#include "core/ui/panels/right/property_choices.h"

#include <functional>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/commands/settings/module_services.h"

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
    ed.markChanged();
}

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
    if (action == "rp:dimstyleedit") {
        std::string style;
        for (const Entity* e : ed.selectedEntities())
            if (e->type == EntDimension) {
                style = ed.doc.dimStyleOf(*e).name;
                break;
            }
        openDimStyleDialog(ed, style);
        return true;
    }
    return false;
}

} // namespace kz
