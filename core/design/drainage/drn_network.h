#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/design/drainage/drn_records.h"
#include "core/geometry/base/vec.h"

namespace kz {

struct Document;
struct Surface;

// Criteria, reaches, nodes and messages of one command run: loaded from the drawing's records,
// assembled and computed, read, maybe changed and saved, then dropped. A plain value.
struct DrnNetwork {
    DrnConfig config;
    std::vector<DrnReach> reaches; // in byte order of their keys ("DRN:T:105" before "DRN:T:12")
    // After loading the stored node records in key order; after assembly the nodes at the reach
    // ends in order of creation.
    std::vector<DrnNode> nodes;
    std::vector<std::string> messages; // network-wide
    bool relativeLevels = false;       // inverts on a relative datum starting at 100.00
    int32_t problemCount = 0;          // computed reaches whose ok is false
    // Stored node records with a type, size or name that no node took over at the last assembly
    // (no reach end within snap, or an earlier record took the place): the next save drops them.
    std::vector<DrnNode> unplacedNodes;
};

// Fills the network from the drawing: the criteria ("DRN:CFG", defaults where missing), every
// reach record whose entity is a line or polyline of two or more vertices (with the entity's
// vertices and closed flag), and the stored node records. Never fails. The entities are found in
// one pass over the drawing (the first entity of each id, as a lookup by id finds it).
void loadDrainageNetwork(const Document& doc, DrnNetwork& net);
// The same; positions receives the place in doc.entities of each loaded reach's entity, valid
// while the entity list does not change.
void loadDrainageNetwork(const Document& doc, DrnNetwork& net, std::vector<int32_t>* positions);

// Replaces every "DRN:T:" and "DRN:N:" record by the network's reaches and the nodes that carry a
// type, size or name (renumbered from "DRN:N:0000"), and "DRN:CFG" by its criteria; other "DRN:"
// keys stay. Returns one line per dropped node record of unplacedNodes, naming it. No undo step.
std::vector<std::string> saveDrainageNetwork(Document& doc, const DrnNetwork& net);

// The record "DRN:T:" + id exists and the entity of that id is a line or polyline of two or more
// vertices.
bool isDrainageReach(const Document& doc, int32_t id);

// Entity id of the reach strictly nearer than `distance` to p (the earlier reach on equal
// distances); 0 when none.
int32_t nearestDrainageReach(const Document& doc, Vec2 p, double distance);

// The terrain of the drainage module, the program's one rule: the first surface with triangles
// whose name marks no derived surface (corridor, levelling, slope, volume and platform surfaces);
// null when there is none.
const Surface* drainageTerrain(const Document& doc);
// Builds the border and height grid of every surface that has triangles but no grid yet, so that
// heights can be asked.
void prepareDrainageTerrain(Document& doc);

} // namespace kz
