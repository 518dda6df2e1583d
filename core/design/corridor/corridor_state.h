#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct Corridor;
struct Document;
struct Entity;

// What the corridor module keeps on the Editor for the run (never saved): the lookup of edge
// objects by id that the per-paint check of every corridor's stamp goes through. The Editor holds
// it through its `corridorModule` slot.
struct CorridorState {
    // Entity id -> position in the entity list, for the ids a binary search of the list does not
    // find (a list out of id order, or an id no entity has); made again when the list changed.
    mutable std::unordered_map<int32_t, size_t> edgeIndex;
    mutable uint64_t edgeIndexKey = 0;
    mutable bool edgeIndexMade = false;
    // The corridor QUADROCORREDOR draws and CORREDORALVO works on, an index into the drawing's
    // list; -1 (or any index out of the list) = the last corridor.
    int32_t currentCorridor = -1;
};

// The entity with that id (the first in the list), or null; through the module's map where the
// list is not in id order. 0 is no entity.
const Entity* corridorEdgeEntity(const Editor& editor, int32_t id);
// The plan vertices of a corridor edge object: a line or polyline, its first vertex repeated at
// the end when closed; empty for anything else or none.
std::vector<Vec2> corridorEdgePoints(const Editor& editor, int32_t id);

// Names the rebuild derives from a corridor: the surface ("COR-" + name unless the name begins
// with it), the layer prefix (surface name + "-") and the group ("Corredor " + name).
std::string corridorSurfaceName(const Corridor& corridor);
std::string corridorLayerPrefix(const Corridor& corridor);
std::string corridorGroupName(const Corridor& corridor);
// Key of the drawing's record of the objects a corridor drew.
std::string corridorOwnerKey(const Corridor& corridor);
// Erases what the corridor drew: the objects of its record, or, in a drawing from before the
// record, the objects on its own layers (prefix + one of the layer suffixes a rebuild draws on).
void eraseCorridorObjects(Document& doc, const Corridor& corridor);

// One line naming the stations the last rebuild skipped (at most ten by name), empty when none.
std::string corridorSkipMessage(const Corridor& corridor, double stationInterval);
// What a rebuild of the corridor left out, said where the rebuild is reported (creation, a redo
// of its edges, a table's rebuild, the automatic update): its skipped stations in its alignment's
// station texts; empty when none was skipped.
std::string corridorSkipMessage(const Document& doc, const Corridor& corridor);

} // namespace kz
