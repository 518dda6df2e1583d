#pragma once
#include <string>
#include <vector>

#include "core/tables/insert_table.h"
#include "core/geometry/base/vec.h"

namespace kz {
class Editor;
}

namespace kz::survey {

// A survey's result table (a traverse's stations, a levelling's heights) and its closure report
// under it, one report line a row under "Resultado", on "LEV-TABELAS" in the drawing's label
// height. corner is the upper-left of the pair beside what the command drew (`beside`, whose
// inside the pair keeps off too); the pair moves as one off whatever is drawn there
// (freeTableShift). The titles and headers as insertTable takes them: the names they quote as given.
void insertResultAndClosure(Editor& ed, Vec2 corner, const Box& beside, const OwnText& title,
                            const TableHeaders& headers, const std::vector<std::vector<std::string>>& rows,
                            const std::vector<double>& widths, const OwnText& closureTitle,
                            const std::vector<std::string>& report);

} // namespace kz::survey
