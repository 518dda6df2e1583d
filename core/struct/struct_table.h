#pragma once
#include <string>
#include <vector>

#include "core/document/records/struct_member.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// The nine columns of the members' table, their widths in text heights and the cells of one
// member from its inputs and its design.
const std::vector<std::string>& structTableHeaders();
const std::vector<double>& structTableWidths();
std::vector<std::string> structTableRow(const StructMember& member);

// Inserts the table of every member of the drawing at `corner` (its upper-left corner) on
// EST-TEXTO with the drawing's label height, in one undo step. Returns the table id.
int32_t insertStructTable(Editor& editor, Vec2 corner);

} // namespace kz
