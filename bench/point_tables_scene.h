#pragma once
// The scene the point-table benchmarks share, in the core and in the real window: ten groups of
// perTable points by number range, each shown by a live table as TABPONTOS makes it.
#include <cstddef>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/survey/commands/point_table.h"
#include "core/tables/insert_table.h"

namespace kzbench {

constexpr int kPointTables = 10;

// The t-th table's top-left corner is at corner(t); the tables are filled once at the end.
template <class Corner>
void fillPointTables(kz::Editor& ed, int perTable, Corner corner) {
    kz::Document& doc = ed.doc;
    doc.points.reserve(size_t(kPointTables) * size_t(perTable));
    for (int i = 1; i <= kPointTables * perTable; ++i) {
        kz::CogoPoint p;
        p.number = i;
        p.easting = 300000 + i * 0.37;
        p.northing = 7400000 + (i % 977) * 1.3;
        p.elevation = 700 + (i % 113) * 0.1;
        p.description = i % 3 ? "TN" : "MURO";
        doc.points.push_back(p);
    }
    doc.entities.reserve(size_t(kPointTables) * size_t(perTable) * 6 + 1000);
    for (int t = 0; t < kPointTables; ++t) {
        kz::PointGroup g;
        g.name = "G" + std::to_string(t);
        g.numberRanges = std::to_string(t * perTable + 1) + "-" + std::to_string(t * perTable + perTable);
        doc.pointGroups.push_back(g);
        std::vector<std::vector<std::string>> rows;
        const std::string hash = kz::pointTableRows(ed, g.name, 3, rows);
        const int32_t id = kz::insertTable(ed, corner(t), "TABELA DE PONTOS - " + g.name,
                                           {"Ponto", "E (m)", "N (m)", "Cota (m)", "Descricao"}, rows,
                                           {7, 13, 14, 10, 18}, 1.5, "TABELAS");
        doc.meta["PTAB:" + std::to_string(id)] = g.name + "|3|" + hash;
    }
    doc.assignIds();
    kz::refreshLivePointTables(ed);
}

} // namespace kzbench
