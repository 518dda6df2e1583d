#pragma once

namespace kz::pdfw {

// Advance width of one WinAnsiEncoding byte in Helvetica (or Helvetica-Bold), in 1/1000 em.
// Control bytes count 556, the width of a digit.
int helveticaWidth(unsigned char code, bool bold);

} // namespace kz::pdfw
