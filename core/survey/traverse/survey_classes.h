#pragma once
#include <array>
#include <string>

// The traverse classes of the Brazilian survey standard (ABNT NBR 13133): how large the angular
// and the linear closure of a traverse may be. A chosen class gives the angularK and linearRatio
// of the traverse options.
namespace kz {

struct SurveyClass {
    const char* name;      // "IIIP (levantamento)"; the word before the first space names it short
    double angularSeconds; // angular closure tolerance in arc seconds per sqrt(n)
    double linearRatio;    // smallest acceptable N of the precision 1:N
};

// The five classes, IP to VP, strictest first. A choice numbered from 1 (0 meaning the drawing's
// own settings) is row choice - 1.
const std::array<SurveyClass, 5>& surveyClasses();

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

} // namespace kz
