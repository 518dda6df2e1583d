#include "core/tables/table_definition.h"

#include <cmath>
#include <cstdlib>

#include "core/document/text/number_text.h"
#include "core/geometry/base/coordinate_range.h"

namespace kz {

namespace {

constexpr char kRecord = '\x1e', kUnit = '\x1f', kGroup = '\x1d';

template <class T, class F> void joined(std::string& out, const std::vector<T>& items, char separator, F&& each) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        each(items[i]);
    }
}

// A number as C reads the leading part of a text: blanks skipped, 0 when nothing forms one.
double leadingNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

} // namespace

std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        if (at == std::string::npos) break;
        pieces.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

bool tableSpecFromText(const std::string& text, TableSpec& table) {
    const std::vector<std::string> fields = splitOn(text, kRecord);
    if (fields.size() < 8) return false;
    table.title = fields[0];
    table.layer = fields[1];
    table.ownerKey = fields[2];
    const std::vector<std::string> origin = splitOn(fields[3], kUnit);
    if (origin.size() < 2) return false;
    table.origin = {leadingNumber(origin[0]), leadingNumber(origin[1])};
    const double height = leadingNumber(fields[4]);
    // Below a millionth the record's six decimals would write the height back as 0, which then
    // reads as the default: such a height takes the default at once, so what is read writes back
    // to the same text.
    table.textHeight = height >= 1e-6 && std::isfinite(height) ? height : 1.0;
    bool sound = inCoordinateRange(table.origin) && table.textHeight <= kTableMaxTextHeight;
    table.widths.clear();
    for (const std::string& item : splitOn(fields[5], kUnit)) {
        if (item.empty()) continue;
        const double w = leadingNumber(item);
        if (!(w >= 0 && w <= kTableMaxWidth)) sound = false; // NaN fails both tests
        table.widths.push_back(w);
    }
    table.headers = splitOn(fields[6], kUnit);
    table.rows.clear();
    if (!fields[7].empty())
        for (const std::string& row : splitOn(fields[7], kGroup)) table.rows.push_back(splitOn(row, kUnit));
    const size_t n = table.widths.size();
    table.headers.resize(n);
    for (std::vector<std::string>& row : table.rows) row.resize(n);
    // The far corner of the drawn table must lie within the coordinates the program takes too.
    double across = 0;
    for (double w : table.widths) across += w;
    const double h = table.textHeight, down = (double(table.rows.size()) + 2) * 2.64 * h;
    sound = sound && inCoordinateRange(table.origin.x + across * h) && inCoordinateRange(table.origin.y - down);
    return n >= 1 && sound;
}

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
    joined(out, table.rows, kGroup, [&](const std::vector<std::string>& row) { out += tableRowText(row); });
    return out;
}

std::string tableRowText(const std::vector<std::string>& row) {
    std::string out;
    joined(out, row, kUnit, [&](const std::string& cell) { out += tableSafeText(cell); });
    return out;
}

std::vector<size_t> tableRowStarts(const std::string& text, size_t rows) {
    std::vector<size_t> starts;
    if (rows == 0) return starts;
    size_t at = 0;
    for (int field = 0; field < 7; ++field) {
        at = text.find(kRecord, at);
        if (at == std::string::npos) return starts;
        ++at;
    }
    starts.reserve(rows);
    starts.push_back(at);
    for (size_t i = at; i < text.size() && starts.size() < rows; ++i)
        if (text[i] == kGroup) starts.push_back(i + 1);
    if (starts.size() < rows) starts.clear();
    return starts;
}

void replaceTableRows(std::string& text, std::vector<size_t>& starts,
                      const std::vector<std::pair<size_t, std::string>>& changes) {
    if (changes.empty()) return;
    // A row ends where the next begins, less its separator; the last at the end of the text.
    const auto rowEnd = [&](size_t r) { return r + 1 < starts.size() ? starts[r + 1] - 1 : text.size(); };
    // Rows that keep their length (a coordinate that moved a little) are written in place.
    bool sameLengths = true;
    for (const auto& [row, rowText] : changes) sameLengths = sameLengths && rowEnd(row) - starts[row] == rowText.size();
    if (sameLengths) {
        for (const auto& [row, rowText] : changes) text.replace(starts[row], rowText.size(), rowText);
        return;
    }
    size_t grown = text.size();
    for (const auto& change : changes) grown += change.second.size();
    std::string out;
    out.reserve(grown);
    size_t copied = 0; // text before this offset is in out
    size_t next = 0;   // rows before this index have their new starts
    for (const auto& [row, rowText] : changes) {
        const size_t from = starts[row], to = rowEnd(row);
        const std::ptrdiff_t shift = std::ptrdiff_t(out.size()) - std::ptrdiff_t(copied);
        for (; next <= row; ++next) starts[next] = size_t(std::ptrdiff_t(starts[next]) + shift);
        out.append(text, copied, from - copied);
        out += rowText;
        copied = to;
    }
    const std::ptrdiff_t shift = std::ptrdiff_t(out.size()) - std::ptrdiff_t(copied);
    for (; next < starts.size(); ++next) starts[next] = size_t(std::ptrdiff_t(starts[next]) + shift);
    out.append(text, copied, std::string::npos);
    text.swap(out);
}

} // namespace kz
