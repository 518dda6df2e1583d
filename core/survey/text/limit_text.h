#pragma once
#include <string>

namespace kz {

// A survey limit (LEV:ANGK, LEV:LINREL, LEV:NIVK, LEV:TRIGK, a class's figures) as it was set, to
// the six decimals the drawing keeps and with "." ("7.25", "0.000001", "10000", "-5"): every
// report and command line that says a limit says it through this, the reports with their
// decimal comma. Never rounded to the decimals of a table, where 7.25 would read 7.2 and
// 0.000001 would read 0.
std::string limitText(double value);

// A tolerance worked out from a limit (k x raiz(km), in the unit shown) with `decimals` decimals,
// and with as many more as it takes for two significant digits where those would read 0: a
// tolerance of 0.0000006 mm is not said as "0.0 mm".
std::string toleranceText(double value, int decimals);

// An angular tolerance worked out from a limit (k" x raiz(n)) as dmsText with a tenth of a
// second, and with as many more decimals as two significant digits take where a tenth would
// read 0 (up to nine): LEV:ANGK 0.000001 over 5 angles is 0°00'00.0000022", not 0°00'00.0".
std::string angleToleranceText(double radians);

} // namespace kz
