#include "core/tables/table_definition.h"

#include "core/document/text/number_text.h"

namespace kz {

namespace {

constexpr char kRecord = '\x1e', kUnit = '\x1f', kGroup = '\x1d';

template <class T, class F> void joined(std::string& out, const std::vector<T>& items, char separator, F&& each) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        each(items[i]);
    }
}

} // namespace

std::string tableSafeText(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == kGroup || c == kRecord || c == kUnit || c == '|') c = '/';
    return text;
}

std::string tableSpecToText(const TableSpec& table) {
    std::string out = tableSafeText(table.title);
    out += kRecord;
    out += tableSafeText(table.layer);
    out += kRecord;
    out += tableSafeText(table.ownerKey);
    out += kRecord;
    out += formatFixed(table.origin.x, 6);
    out += kUnit;
    out += formatFixed(table.origin.y, 6);
    out += kRecord;
    out += formatFixed(table.textHeight, 6);
    out += kRecord;
    joined(out, table.widths, kUnit, [&](double w) { out += formatFixed(w, 3); });
    out += kRecord;
    joined(out, table.headers, kUnit, [&](const std::string& h) { out += tableSafeText(h); });
    out += kRecord;
    joined(out, table.rows, kGroup, [&](const std::vector<std::string>& row) {
        joined(out, row, kUnit, [&](const std::string& cell) { out += tableSafeText(cell); });
    });
    return out;
}

} // namespace kz
