#pragma once
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

// The definition of a drawn table. Every module that puts a result table into the drawing
// builds one and hands it to insertTable; the drawing keeps its text form as the document
// property "TABELA:" + table id, so that the table can be read back and redrawn.
namespace kz {

struct TableSpec {
    std::string title;    // drawn above the header row; empty: no title band
    std::string layer;    // of every entity of the table; empty: "TABELAS"
    std::string ownerKey; // property key of the object the table belongs to; empty for a free table
    Vec2 origin;          // top-left corner
    double textHeight = 1.0;
    std::vector<double> widths; // per column, in text heights; the column count
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows; // top to bottom, one text per column
};

// The text with every LF, CR, 0x1D, 0x1E, 0x1F and "|" replaced by "/"; other bytes, those of
// UTF-8 characters included, stay.
std::string tableSafeText(std::string text);

// Eight fields separated by 0x1E: title, layer, owner key, origin "x 0x1F y" (6 decimals),
// text height (6 decimals), widths (3 decimals, joined by 0x1F), headers (joined by 0x1F), and
// the rows (cells joined by 0x1F, rows by 0x1D). Texts are cleaned by tableSafeText; numbers
// carry "." as the decimal point. Nothing before the first field or after the last.
std::string tableSpecToText(const TableSpec& table);

} // namespace kz
