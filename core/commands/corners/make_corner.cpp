/*
 * Checks the two picks of a corner and passes them to the geometry, leaving the document
 * unchanged.
 */
#include <utility>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/edit/corner.h"

namespace kz {

bool Editor::makeCorner(const CornerPick& first, const CornerPick& second, const CornerOptions& options,
                        CornerResult& result, std::string& error) const {
    // Cleared first, so an early failure does not leave the result of a previous attempt.
    result = {};
    const Entity* a = doc.findEntity(first.id);
    const Entity* b = doc.findEntity(second.id);
    if (!a || !b) {
        error = "objeto nao encontrado";
        return false;
    }
    const auto usable = [](const Entity& e) {
        return (e.type == EntLine || e.type == EntPolyline) && e.vertices.size() >= 2;
    };
    if (!usable(*a) || !usable(*b)) {
        error = "selecione linhas ou polilinhas";
        return false;
    }
    // Two picks on one polyline mean two of its segments; a line has just one, so it cannot form a
    // corner with itself.
    if (first.id == second.id) {
        if (a->type != EntPolyline) {
            error = "selecione dois objetos diferentes";
            return false;
        }
        return cornerWithinPolyline(*a, first.point, second.point, options, result, error);
    }
    return cornerBetween(*a, first.point, *b, second.point, options, result, error);
}

} // namespace kz
