#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/model/block_def.h"
#include "core/document/model/entity.h"
#include "core/geometry/base/vec.h"

namespace kz {

struct Document;

// Deepest nesting level that still produces geometry: the top insert is level 0.
inline constexpr int kMaxBlockDepth = 6;
// Entities one explosion produces at most. A damaged block that inserts itself several times
// would otherwise multiply its content at each of the seven levels.
inline constexpr size_t kMaxExplodedEntities = 1000000;

// First definition named exactly `name` in processState().currentBlocks, or null.
const BlockDef* findCurrentBlock(const std::string& name);
// First definition of the document named exactly `name`, or null.
const BlockDef* findBlock(const Document& doc, const std::string& name);
BlockDef* findBlock(Document& doc, const std::string& name);
// Inserts of the block among the model entities and inside every block definition (each
// definition counted once, nested references where they stand).
int countBlockRefs(const Document& doc, const std::string& name);

// The entities of an insert's block placed in drawing space, nested inserts exploded
// down to depth 6. Empty for a non-insert, no current block table, no insertion
// point, depth above 6 or a missing block. Callers pass depth 0.
std::vector<Entity> explodeInsert(const Entity& insert, int depth = 0);

// Places the block's entities (those whose mask flag is set, when a mask is given) and appends
// them to out. Nested inserts are appended as placed inserts when keepNested is set, else their
// content is: only what can touch box (drawing coordinates) when a box is given.
void appendInsertEntities(const Entity& insert, const BlockDef& block, int depth, std::vector<Entity>& out,
                          const std::vector<uint8_t>* mask, const Box* box, bool keepNested);

// explodeInsert restricted to the block entities whose cached box can touch box; nested
// inserts are filtered the same way. The whole explosion when the box cache is off.
std::vector<Entity> insertEntitiesInBox(const Entity& insert, const Box& box, int depth = 0);

// The exploded entities through the memo, with their boxes when boxes is given. The vectors
// stay valid until the memo entry is rebuilt or evicted, or (memo off) until the next call on
// this thread. User-interface thread only while the memo is on.
const std::vector<Entity>& insertEntitiesCached(const Entity& insert, const std::vector<Box>** boxes = nullptr);

// The box cache record of one block definition: one box per block entity in block coordinates.
struct BlockBoxes {
    const Entity* storage = nullptr; // the definition's entity storage when built
    size_t count = 0;
    Vec2 base;
    uint64_t stamp = 0;
    std::vector<Box> boxes; // entity order, empty boxes included
    Box unionBox;           // of the valid boxes
};

// Null while processState().blockStamp is 0 or beyond depth 6.
const BlockBoxes* blockEntityBoxes(const BlockDef& block, int depth = 0);

// Distance from p to block entity `index` of the insert, taken into drawing space; lowers best.
// A nested insert is measured one level deeper.
void blockEntityDistance(const Entity& insert, const BlockDef& block, Vec2 p, size_t index, double& best,
                         int depth = 0);

// Distance from p to an insert at nesting depth `depth`: block entities in the order of the
// lower bounds their cached boxes give, each measured only while it can beat the best so far.
double blockInsertDistance(const Entity& insert, Vec2 p, int depth = 0);

// Empties the insert memo and the block box cache and sets processState().blockStamp to 0 (tests, document
// switches that want the memory back).
void resetBlockCaches();

} // namespace kz
