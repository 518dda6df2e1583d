/*
 * Cleans the typed text first, then reads it whole or as two numbers around the first "+".
 */
#include "core/tables/station_text.h"

#include "core/document/text/typed_values.h"
#include "core/host/process_state.h"

namespace kz {

double parseStationText(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != ' ') s += c == ',' ? '.' : c;
    if (s.empty()) return -1;
    const size_t plus = s.find('+');
    double value = 0;
    if (plus == std::string::npos) return parseNum(s, value) && value >= 0 ? value : -1;
    double whole = 0, rest = 0;
    if (!parseNum(s.substr(0, plus), whole) || !parseNum(s.substr(plus + 1), rest)) return -1;
    const double length = processState().stationInterval > 0 ? processState().stationInterval : 20;
    // With an interval of 50, "3+12,5" gives 3 * 50 + 12.5 = 162.5.
    return whole * length + rest;
}

} // namespace kz
