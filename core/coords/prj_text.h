#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/coords/crs_def.h"

namespace kz {

// The one-line ESRI well-known text of a shapefile's .prj; empty for a local system (or a UTM
// record without a valid zone), which then has no .prj at all.
std::string crsToWkt(const CrsDef& crs);

// Reads ESRI or OGC flavoured text of a projected system. False, `out` untouched, for a text it
// cannot hold: no PROJCS, a datum other than the four, a spherical ("auxiliary sphere") Mercator,
// a UTM zone outside 1..60, a projection it does not know.
bool crsFromWkt(const std::string& text, CrsDef& out);

// The value after PARAMETER["name", for the first name found in the upper-cased text; the
// fallback when none is.
double wktParameter(std::string_view upper, const std::vector<std::string_view>& names, double fallback);

} // namespace kz
