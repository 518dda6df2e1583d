#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kz {

class Painter;

// The vector icon for a key in its 16 x 16 box at (x, y), in a first and a second colour.
void drawIcon(Painter& painter, const std::string& key, double x, double y, uint32_t color, uint32_t second);
// The keys that have a drawing of their own, in table order.
std::vector<std::string> iconKeys();
// The icon key of a command line.
std::string iconKeyFor(const std::string& command);

} // namespace kz
