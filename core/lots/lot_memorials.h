#pragma once
#include <cstdint>
#include <string>
#include <vector>

// MEMORIALLOTES: the descriptive memorials of the lots in one UTF-8 text file, each lot run
// clockwise from its northernmost vertex, every side with its azimuth, length and neighbour
// (another lot of the same run whose outline the side's midpoint lies on, parallel to it, or the
// public way).
namespace kz {

class Editor;

// The whole file content without the byte-order mark; date is the "Data: " text (dd/mm/yyyy).
// Neighbours are looked up through a grid of the lots' edges, never edge by edge.
std::string lotMemorialsText(const Editor& editor, const std::vector<int32_t>& ids, const std::string& date);

// Today's local date as dd/mm/yyyy.
std::string todayDateText();

// Writes the memorials of the target lots to the path (byte-order mark, LF line ends, written
// whole and atomically) and prints the outcome.
void writeLotMemorials(Editor& editor, const std::string& path);

} // namespace kz
