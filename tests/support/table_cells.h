#pragma once
// Whether every text of a stored table stands inside its cell as drawTableEntities draws it: a
// header or cell text 0.5 h in from its column's left line and needing 0.5 h before the right one,
// the title 1.25 h high, 0.6 h in, needing 0.6 h before the table's right edge. Widths measured
// with kz::textWidth, the measure the PDF and the screen draw with.
#include <string>
#include <vector>

#include "core/document/text/text_metrics.h"
#include "core/tables/table_definition.h"

namespace kztest {

// The texts of `t` that run past their cell, each as "text: needs N, has M" (in text heights).
inline std::vector<std::string> textsPastTheirCells(const kz::TableSpec& t) {
    std::vector<std::string> out;
    const double h = t.textHeight, slack = 1e-3; // the thousandth the stored widths keep
    const auto check = [&](const std::string& text, double height, double margins, double has) {
        if (text.empty()) return;
        const double needs = kz::textWidth(text, height) / h + margins;
        if (needs > has + slack)
            out.push_back(text + ": needs " + std::to_string(needs) + ", has " + std::to_string(has));
    };
    double across = 0;
    for (double w : t.widths) across += w;
    check(t.title, 1.25 * h, 1.2, across);
    const auto line = [&](const std::vector<std::string>& cells) {
        for (size_t j = 0; j < cells.size() && j < t.widths.size(); ++j) check(cells[j], h, 1.0, t.widths[j]);
    };
    line(t.headers);
    for (const std::vector<std::string>& row : t.rows) line(row);
    return out;
}

} // namespace kztest
