#pragma once
#include <string>

namespace kz {

// A station as typed in the sections' cells and forms: metres ("12,5"), or "n+r" as n stations of
// the drawing's station length (20 m when unset) plus r metres ("2+5" is 45 with 20 m). Blanks
// are dropped and "," read as "."; each part must be wholly a number (parseNum). -1 when the
// text is no station, a plain negative number included; the "n+r" form takes no sign test.
double parseStationText(const std::string& text);

} // namespace kz
