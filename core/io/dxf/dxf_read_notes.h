#pragma once
#include <string>

namespace kz {

struct Document;

// What the last DXF read left out or could not finish, from the counters it left in the drawing:
// each part begins with "; " (empty when nothing was left out and the file was whole), to follow
// the count of entities read in the message that reports an open or an import.
std::string dxfReadNotes(const Document& doc);

// Only the part that says the file ended early, where and in which section ("" when it was
// whole), for the readers that report nothing else of what a DXF read left out.
std::string dxfEndNote(const Document& doc);

} // namespace kz
