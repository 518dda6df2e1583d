/*
 * Widens the selection to the objects that resemble one already in it. similarityKey reduces an id
 * to a small comparable key, and selectSimilar takes the keys of the selected objects, then tests
 * the drawing's objects against them.
 */
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/select/select_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"

namespace kz {

// The lookups are tried in turn and the first hit decides. An id that none of them knows keeps
// kind 0.
SimilarityKey similarityKey(const Editor& ed, int32_t id) {
    SimilarityKey k;
    if (const Entity* e = ed.doc.findEntity(id)) {
        // The style counts for dimensions only; two lines on one layer are similar whatever their
        // styles.
        k = {1, e->type, e->type == EntDimension ? e->style : -1, e->layer, {}};
    } else if (const CogoPoint* p = ed.doc.findPoint(id)) {
        const PointGroup* g = ed.doc.groupOfPoint(*p);
        // Points in no group share the empty name and are therefore similar to each other.
        k = {2, -1, -1, {}, g ? g->name : std::string()};
    } else if (const Surface* s = ed.doc.findSurface(id)) {
        k = {3, -1, -1, s->layer, {}};
    } else if (const Alignment* a = ed.doc.findAlignment(id)) {
        k = {4, -1, -1, a->layer, {}};
    }
    return k;
}

int32_t selectSimilar(Editor& ed) {
    std::vector<SimilarityKey> refs;
    for (int32_t id : ed.selection) refs.push_back(similarityKey(ed, id));
    ed.doc.assignIds();
    size_t count = 0;
    const auto test = [&](int32_t id) {
        const SimilarityKey k = similarityKey(ed, id);
        // A selected id whose object is gone also has a key of kind 0; without this test two
        // unknown ids would count as similar.
        if (k.kind == 0) return;
        for (const SimilarityKey& r : refs)
            if (r == k) {
                ed.selection.insert(id);
                // Objects that were selected already are counted again: one selected line with two
                // like it gives 3.
                ++count;
                return;
            }
    };
    for (const Entity& e : std::as_const(ed.doc.entities))
        if (ed.doc.isVisible(e)) test(e.id);
    for (const CogoPoint& p : ed.doc.points) {
        const PointGroup* g = ed.doc.groupOfPoint(p);
        // A point in no group has nothing to hide it and is tested.
        if (!g || g->visible) test(p.id);
    }
    for (const Surface& s : ed.doc.surfaces) test(s.id);
    for (const Alignment& a : ed.doc.alignments) test(a.id);
    ed.print(std::to_string(count) + " objeto(s) semelhante(s) selecionado(s) (mesmo tipo e camada/grupo).");
    return kFinish;
}

std::unique_ptr<Command> cSelectSimilar() {
    auto c = std::make_unique<W>();
    c->addSel(selectSimilar);
    return c;
}

} // namespace kz
