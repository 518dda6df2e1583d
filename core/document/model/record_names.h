#pragma once
#include <string_view>

namespace kz {

struct Document;

// True when the text is the name of one of the drawing's own records (a layer, block, linetype,
// surface, alignment, corridor, sheet, point group or a surface, point or dimension style): a
// name the user gave or may rename, shown as stored wherever it appears.
bool namesARecord(const Document& doc, std::string_view text);

} // namespace kz
