#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/coords/crs_def.h"

namespace kz {

// The one-line ESRI well-known text of a shapefile's .prj; empty for a local system (or a UTM
// record without a valid zone), which then has no .prj at all.
std::string crsToWkt(const CrsDef& crs);

// Reads ESRI or OGC flavoured text of a projected system, every parameter it uses read whole
// (wktParameter). False, `out` untouched and `why` (when given) saying what was found, for a text
// it cannot hold: no PROJCS, a datum other than the four, a spherical ("auxiliary sphere")
// Mercator, a UTM zone outside 1..60, a projection it does not know, a parameter that does not
// read, a central meridian beyond 180 degrees either way, a latitude or parallel beyond 90, a
// scale factor that is not positive (each of these said with the line of the parameter).
bool crsFromWkt(const std::string& text, CrsDef& out, std::string* why = nullptr);

// The value of PARAMETER["name",value] for the first of the names the text holds (names in any
// case; blanks may stand between the tokens), the value read whole by the one rule of decimal
// numbers (kz::decimalPrefix: an exponent and a sign too): true with `value`, which is the
// fallback when the text names none of them. False with `why` naming the line of the parameter
// ("linha 10: parâmetro Central_Meridian \"-45X\" não é um número") for a value that is no finite
// number, an empty one, one the end of the text cuts, one a comma parts ("-54,5"), or a parameter
// given twice with two values.
bool wktParameter(std::string_view text, const std::vector<std::string_view>& names, double fallback, double& value,
                  std::string& why);

} // namespace kz
