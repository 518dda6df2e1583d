#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"
#include "core/tables/table_definition.h"

// Drawn tables as plain line and text entities of one group. The group id is the table id; the
// definition stays in the document under "TABELA:" + id. Neither function takes an undo step or
// marks the drawing modified: the caller does both.
namespace kz {

class Editor;

// Draws the definition into group tableId on its layer ("TABELAS" when empty; made with colour
// 7 when missing). With h the text height and R = 2.2 h the row height: the title (when set) at
// (0.6 h, -1.65 h) from the corner with height 1.25 h above a rule, the header band starting
// 1.2 R lower; then the header and every row, each R high with its texts at (x + 0.5 h, y + 0.6 h)
// of their column and a rule under it; the left and right edges from the corner down, and a
// line at the right end of every column from the header top down. Empty cells and cells beyond
// the widths make no text. Returns the number of entities made.
int32_t drawTableEntities(Editor& editor, const TableSpec& table, int32_t tableId);

// Inserts a table whose upper-left corner is origin: a new group "Tabela " + title ("sem
// titulo" for an empty title), the entities, and the definition under "TABELA:" + the group id.
// widths are in text heights. Returns the number of entities made; it never fails.
int32_t insertTable(Editor& editor, Vec2 origin, const std::string& title, const std::vector<std::string>& headers,
                    const std::vector<std::vector<std::string>>& rows, const std::vector<double>& widths,
                    double textHeight, const std::string& layer);

} // namespace kz
