#pragma once
#include <string>
#include <vector>

#include "core/document/model/block_def.h"
#include "core/document/model/entity.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct Document;

// A name a block may take: not empty, not beginning with "*" (names the file formats reserve)
// and without "|" (the separator of names taken from referenced drawings).
bool validBlockName(const std::string& name);

// Creates the definition, or replaces the base point and entities of the one of that name in its
// place in the table. Entity ids become 0. No undo step and no message.
void defineBlock(Document& doc, const std::string& name, Vec2 base, std::vector<Entity>&& entities);

// A new, unstored insert of the block at position with the editor's insert settings.
Entity makeInsertEntity(const Editor& editor, const std::string& blockName, Vec2 position);

// Inserts of the block anywhere in the drawing: model space, inside definitions and on the sheets.
int countBlockUses(const Document& doc, const std::string& name);

// LIMPARBLOCOS: removes every definition nothing uses (a sheet's frame or title block counts as
// a use), with one undo step, and prints the counts.
void purgeBlocks(Editor& editor);

// Reads a native or DXF drawing and makes its model space a block named after the file, with
// its base at the lower-left corner of the vertices; the name, or empty after a printed failure.
std::string insertFileAsBlock(Editor& editor, const std::string& path);

} // namespace kz
