#include "core/tables/insert_table.h"

#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace kz {

namespace {

struct TablePen {
    Document& doc;
    const std::string& layer;
    int32_t group;
    int32_t made = 0;

    void line(double x1, double y1, double x2, double y2) {
        Entity e = makeEntity(EntLine, layer);
        e.vertices = {{x1, y1, 0}, {x2, y2, 0}};
        add(std::move(e));
    }
    void text(double x, double y, const std::string& s, double height) {
        Entity e = makeEntity(EntText, layer);
        e.vertices = {{x, y, 0}};
        e.text = s;
        e.height = height;
        add(std::move(e));
    }
    void add(Entity e) {
        e.group = group;
        doc.addEntity(std::move(e));
        ++made;
    }
};

} // namespace

int32_t drawTableEntities(Editor& editor, const TableSpec& table, int32_t tableId) {
    Document& doc = editor.doc;
    const std::string layer = table.layer.empty() ? std::string("TABELAS") : table.layer;
    doc.ensureLayer(layer, 7);
    TablePen pen{doc, layer, tableId};
    const double h = table.textHeight, R = 2.2 * h;
    double width = 0;
    for (double w : table.widths) width += w * h;
    const double x0 = table.origin.x, y0 = table.origin.y;
    double top = y0;
    if (!table.title.empty()) {
        pen.text(x0 + 0.6 * h, y0 - 2.2 * h + 0.55 * h, table.title, 1.25 * h);
        pen.line(x0, y0, x0 + width, y0);
        top = y0 - 1.2 * R;
    }
    pen.line(x0, top, x0 + width, top);
    double y = top;
    auto drawRow = [&](const std::vector<std::string>& cells) {
        y -= R;
        double x = x0;
        for (size_t j = 0; j < cells.size() && j < table.widths.size(); ++j) {
            if (!cells[j].empty()) pen.text(x + 0.5 * h, y + 0.6 * h, cells[j], h);
            x += table.widths[j] * h;
        }
        pen.line(x0, y, x0 + width, y);
    };
    drawRow(table.headers);
    for (const std::vector<std::string>& row : table.rows) drawRow(row);
    pen.line(x0, y0, x0, y);
    double x = x0;
    for (double w : table.widths) {
        x += w * h;
        pen.line(x, top, x, y);
    }
    pen.line(x0 + width, y0, x0 + width, y);
    return pen.made;
}

int32_t insertTable(Editor& editor, Vec2 origin, const std::string& title, const std::vector<std::string>& headers,
                    const std::vector<std::vector<std::string>>& rows, const std::vector<double>& widths,
                    double textHeight, const std::string& layer) {
    TableSpec table;
    table.title = title;
    table.layer = layer;
    table.origin = origin;
    table.textHeight = textHeight;
    table.widths = widths;
    table.headers = headers;
    table.rows = rows;
    const int32_t id = editor.doc.addGroup("Tabela " + (title.empty() ? std::string("sem titulo") : title), true);
    const int32_t made = drawTableEntities(editor, table, id);
    editor.doc.meta["TABELA:" + std::to_string(id)] = tableSpecToText(table);
    return made;
}

} // namespace kz
