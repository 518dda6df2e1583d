#pragma once
#include <cstddef>
#include <string>
#include <utility>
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

// One row of that text form: its cells cleaned and joined by 0x1F.
std::string tableRowText(const std::vector<std::string>& row);

// Where each of the first `rows` rows starts in a text form made by tableSpecToText; empty when
// the text holds fewer rows (or none are asked for).
std::vector<size_t> tableRowStarts(const std::string& text, size_t rows);

// A text form whose rows start at `starts` (tableRowStarts) with some rows written anew: each
// change is a row index, ascending and each once, and that row's new text (tableRowText). The
// rows are overwritten in place when each keeps its length, else the text is rebuilt in one
// pass, whatever the number of changes, and `starts` follow; the rows not named keep their bytes.
void replaceTableRows(std::string& text, std::vector<size_t>& starts,
                      const std::vector<std::pair<size_t, std::string>>& changes);

// The pieces of the text between separators, in order; never empty: an empty text is one empty
// piece, and a separator at either end or two in a row give empty pieces.
std::vector<std::string> splitOn(const std::string& text, char separator);

// Reads the text form into `table` (callers start from a fresh definition). False, with `table`
// untouched, for fewer than eight fields; false with title, layer and owner key already taken for
// an origin of fewer than two numbers. Numbers are read as C's strtod reads their leading part
// (0 when none); a text height that is not above 0 or not finite becomes 1. Empty width items
// make no column. Headers and rows are cut or padded to the column count. False when there are
// no columns, and false when a width is negative, not finite or above kTableMaxWidth, the text
// height above kTableMaxTextHeight, or the origin or the far corner of the drawn table beyond the
// coordinate range: drawing such a definition would make geometry of any size.
bool tableSpecFromText(const std::string& text, TableSpec& table);

// The widest column a stored definition may hold, in text heights, and its largest text height.
inline constexpr double kTableMaxWidth = 10000;
inline constexpr double kTableMaxTextHeight = 100000;

} // namespace kz
