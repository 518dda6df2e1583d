#include "core/survey/commands/result_tables.h"

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/tables/insert_table.h"

namespace kz::survey {

void insertResultAndClosure(Editor& ed, Vec2 corner, const Box& beside, const OwnText& title,
                            const TableHeaders& headers, const std::vector<std::vector<std::string>>& rows,
                            const std::vector<double>& widths, const OwnText& closureTitle,
                            const std::vector<std::string>& report) {
    const double h = ed.doc.labelTextHeight();
    std::vector<std::vector<std::string>> closure;
    for (const std::string& line : report) closure.push_back({line});
    const std::vector<double> closureWidths{72};
    Vec2 below{corner.x, corner.y - 2.2 * h * double(rows.size() + 4)};
    // Off what is drawn there (a former book's tables, a profile) and off the survey itself, as
    // wide as the texts make the tables.
    Box block = insertedTableBox(corner, title, headers, rows, widths, h);
    block.add(insertedTableBox(below, closureTitle, {"Resultado"}, closure, closureWidths, h));
    const Vec2 shift = freeTableShift(ed, block, 3 * h, {beside});
    insertTable(ed, corner + shift, title, headers, rows, widths, h, "LEV-TABELAS");
    insertTable(ed, below + shift, closureTitle, {"Resultado"}, closure, closureWidths, h, "LEV-TABELAS");
}

} // namespace kz::survey
