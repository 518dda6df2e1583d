#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/geometry/base/free_place.h"
#include "core/paint/small_text.h"

// What a sheet drawn for output finds that its plot then says of it (PLOTAR, the PDF pages, the
// check of a sheet FOLHA sets up): the drawn tables and the texts that print too small to read or
// not at all, by the rule the painters draw by (paint/small_text.h); the tables whose rules would
// cover their texts; and what the sheet placed by itself over its drawing, no place being free.
namespace kz {

struct PlotFindings {
    // A drawn table with a text that does not print readable: its smallest text's height on the
    // paper and what became of that text.
    struct TableText {
        double heightMm = 0;
        PrintedText printed = PrintedText::Readable;
    };
    std::map<int32_t, TableText> tables;
    // The tables (their ids, in the order drawn) whose rows are drawn thinner than even the page's
    // finest rules leave readable (tableRule).
    std::vector<int32_t> coveredByRules;
    // The other texts of one kind (printed unreadable, or left out): how many, the range of their
    // heights on the paper and the first few of them.
    struct Texts {
        size_t count = 0;
        double smallestMm = 1e300, largestMm = 0;
        std::vector<std::string> first;
    };
    Texts unreadable, leftOut;
    // What the sheet placed over its drawing, in paper millimetres from the top-left corner.
    std::vector<PlacedOver> placedOver;

    // A text drawn `heightMm` high on the paper, printed as `printed`; `table` its table's id, or
    // 0. A text that reads is not kept.
    void noteText(int32_t table, const std::string& text, double heightMm, PrintedText printed) {
        if (printed == PrintedText::Readable) return;
        if (table != 0) {
            auto [at, made] = tables.try_emplace(table, TableText{heightMm, printed});
            TableText& t = at->second;
            if (!made && heightMm < t.heightMm) t = {heightMm, printed};
            return;
        }
        Texts& t = printed == PrintedText::LeftOut ? leftOut : unreadable;
        ++t.count;
        if (heightMm < t.smallestMm) t.smallestMm = heightMm;
        if (heightMm > t.largestMm) t.largestMm = heightMm;
        if (t.first.size() < 8) t.first.push_back(text);
    }
    // A table whose rules would cover its texts, once.
    void noteCoveredByRules(int32_t table) {
        for (int32_t id : coveredByRules)
            if (id == table) return;
        coveredByRules.push_back(table);
    }
    bool empty() const {
        return tables.empty() && coveredByRules.empty() && unreadable.count == 0 && leftOut.count == 0 &&
            placedOver.empty();
    }
};

} // namespace kz
