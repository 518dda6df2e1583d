#include <algorithm>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/edit/edit_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/block_insert.h"
#include "core/document/model/dim_explode.h"
#include "core/document/model/hatch/hatch_explode.h"
#include "core/document/model/id_set.h"
#include "core/geometry/edit/explode_entity.h"
#include "core/document/model/document.h"

namespace kz {

namespace {

// What one selected entity breaks into; nothing for those that stay as they are.
std::vector<Entity> explodeOne(const Document& doc, const Entity& e) {
    if (e.type == EntInsert) {
        std::vector<Entity> parts = explodeInsert(e);
        // A piece of an insert drawn by block keeps the insert's look.
        for (Entity& part : parts) part.group = e.group;
        return parts;
    }
    // A dimension becomes what it is drawn as, from its style's stored sizes.
    if (e.type == EntDimension) return explodeDim(e, doc.dimStyleOf(e));
    // A hatch becomes its pattern's strokes (and the outline of a solid or multi-polygon one).
    if (e.type == EntHatch) return explodeHatch(e, &doc);
    return explodeEntity(e);
}

} // namespace

int32_t explodeSelection(Editor& e) {
    e.pushUndo();
    const std::vector<int32_t> ids = selectionIds(e);
    const IdSet selected(ids);
    const std::vector<Entity>& all = e.doc.entities.items();
    std::set<int32_t> groups;
    for (const Entity& x : all)
        if (x.group != 0 && selected.has(x.id)) groups.insert(x.group);

    if (!groups.empty()) {
        std::string names;
        size_t freed = 0;
        for (int32_t g : groups) {
            if (!names.empty()) names += ", ";
            auto named = e.doc.groups.find(g);
            if (named != e.doc.groups.end()) names += named->second;
        }
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].group != 0 && groups.count(all[i].group)) {
                e.doc.entities[i].group = 0;
                ++freed;
            }
        for (int32_t g : groups) e.doc.groups.erase(g);
        e.selection.clear();
        e.print("Grupo(s) explodido(s): " + names + " - " + std::to_string(freed) +
                " objeto(s) agora independentes (EXPLODIR de novo separa as polilinhas).");
        return kFinish;
    }

    // One pass finds what breaks; the pieces come in ascending id order of their sources,
    // added after every erasure so that no position moves under the loop.
    std::vector<std::pair<int32_t, std::vector<Entity>>> broken;
    for (const Entity& x : all) {
        if (!selected.has(x.id)) continue;
        std::vector<Entity> parts = explodeOne(e.doc, x);
        if (!parts.empty()) broken.push_back({x.id, std::move(parts)});
    }
    std::sort(broken.begin(), broken.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int32_t> erased;
    for (const auto& b : broken) erased.push_back(b.first);
    e.doc.eraseObjects(erased);
    for (auto& b : broken)
        for (Entity& part : b.second) e.doc.addEntity(std::move(part));
    const size_t exploded = broken.size();
    e.selection.clear();
    e.print(std::to_string(exploded) + " objeto(s) explodido(s).");
    return kFinish;
}

std::unique_ptr<Command> cExplode() {
    auto c = std::make_unique<W>();
    c->addSel(explodeSelection);
    return c;
}

} // namespace kz
