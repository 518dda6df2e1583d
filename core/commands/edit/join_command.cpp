/*
 * Joins selected open lines and polylines into one polyline and replaces the sources with it.
 * Candidates are gathered with their positions in the entity list, their vertices are copied and
 * chained within a tolerance that depends on the zoom, and then the drawing is changed under one
 * undo step. Look and vertices must be taken before the erasure, since the stored positions no
 * longer hold after it.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/edit/edit_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/id_set.h"
#include "core/geometry/edit/explode_entity.h"
#include "core/geometry/edit/join_chain.h"
#include "core/document/model/document.h"

namespace kz {

double joinTolerance(const Editor& editor) {
    // At a viewScale of 100 half a pixel is 0.005 units and is used as it is; at 10 it is 0.05 and
    // is cut to 0.01. A scale of zero or less takes the cap, and the floor of 1e-6 applies when
    // zoomed far in.
    const double halfPixel = editor.viewScale > 0 ? 0.5 / editor.viewScale : kJoinToleranceCap;
    return std::min(std::max(halfPixel, 1e-6), kJoinToleranceCap);
}

int32_t Editor::joinSelection() {
    const std::vector<int32_t> ids = selectionIds(*this);
    const IdSet selected(ids);
    const std::vector<Entity>& all = doc.entities.items();
    std::vector<std::pair<int32_t, size_t>> found;
    for (size_t i = 0; i < all.size(); ++i) {
        const Entity& e = all[i];
        const bool open = e.type == EntLine || (e.type == EntPolyline && !e.closed);
        if (open && e.vertices.size() >= 2 && selected.has(e.id)) found.push_back({e.id, i});
    }
    // Sorting by id makes the candidate order independent of where the entities sit in storage.
    std::sort(found.begin(), found.end());
    if (found.size() < 2) {
        print("Selecione 2 ou mais linhas/polilinhas abertas.");
        selection.clear();
        return kFinish;
    }
    // The result looks like the first candidate that names its layer.
    Entity joined = makeEntity(EntPolyline, "0");
    joined.layer.clear();
    for (const auto& f : found)
        if (!all[f.second].layer.empty()) {
            keepLook(all[f.second], joined);
            break;
        }

    std::vector<std::vector<Vec3>> candidates;
    candidates.reserve(found.size());
    for (const auto& f : found) candidates.push_back(all[f.second].vertices);
    const double t = joinTolerance(*this);
    JoinedChain chain = joinChains(candidates, t);

    pushUndo();
    std::vector<int32_t> used;
    // chain.used runs parallel to candidates, which was filled in the order of found, so index k
    // names the same object in both.
    for (size_t k = 0; k < found.size(); ++k)
        if (chain.used[k]) used.push_back(found[k].first);
    doc.eraseObjects(used);
    joined.vertices = std::move(chain.vertices);
    const size_t n = joined.vertices.size();
    // A ring of four corners arrives as five vertices with the first repeated at the end; the
    // repeat is dropped and the flag closes it. Requiring four leaves at least three vertices.
    // Height is ignored in the comparison.
    if (n >= 4 && distance(joined.vertices.front().xy(), joined.vertices.back().xy()) <= t) {
        joined.vertices.pop_back();
        joined.closed = true;
    }
    // Read now because joined is moved from on the next statement.
    const bool closed = joined.closed;
    doc.addEntity(std::move(joined));
    selection.clear();
    print(std::to_string(chain.joined) + " objetos unidos em 1 polilinha" + (closed ? " fechada." : "."));
    return kFinish;
}

std::unique_ptr<Command> cJoin() {
    auto c = std::make_unique<W>();
    c->addSel([](Editor& e) { return e.joinSelection(); });
    return c;
}

} // namespace kz
