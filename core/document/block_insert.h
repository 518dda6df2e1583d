#pragma once
#include <string>
#include <vector>

#include "core/document/block_def.h"
#include "core/document/entity.h"

namespace kz {

// The block table of the document being drawn or edited; null before one is made
// current. Belongs to the user-interface thread.
extern const std::vector<BlockDef>* currentBlocks;

// First definition named exactly `name` in currentBlocks, or null.
const BlockDef* findCurrentBlock(const std::string& name);

// The entities of an insert's block placed in drawing space, nested inserts exploded
// down to depth 6. Empty for a non-insert, no current block table, no insertion
// point, depth above 6 or a missing block. Callers pass depth 0.
std::vector<Entity> explodeInsert(const Entity& insert, int depth = 0);

} // namespace kz
