#pragma once
#include <cstdint>
#include <string>

namespace kz {

struct Sheet;

// Paper of a sheet in millimetres: index 0 A0 .. 4 A4, clamped; a landscape sheet
// has the long side as its width.
double paperWidthMm(const Sheet& sheet);
double paperHeightMm(const Sheet& sheet);

// "A0" .. "A4", the index clamped to 0..4.
std::string paperName(int32_t index);

} // namespace kz
