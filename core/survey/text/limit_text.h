#pragma once
#include <string>

namespace kz {

// A survey limit (LEV:ANGK, LEV:LINREL, LEV:NIVK, LEV:TRIGK, a class's figures) as it was set, to
// the six decimals the drawing keeps and with "." ("7.25", "0.000001", "10000", "-5"): every
// report and command line that says a limit says it through this, the reports with their
// decimal comma. Never rounded to the decimals of a table, where 7.25 would read 7.2 and
// 0.000001 would read 0.
std::string limitText(double value);

// A closure and its tolerance as a report says them beside its verdict (`within`), so that the
// figures bear the verdict out: each with `decimals` decimals, or with the two significant digits
// it takes where those would read 0 (at most 12 decimals), and more digits where the figures as
// said would stand otherwise than the verdict: a closure outside a tolerance of 0,0000000009 is
// never said as 0,000, one of 0,0012 outside 0,0011 never as 0,001 beside 0,001. Past `decimals`,
// zeros ending either text are dropped. With "." as the decimal point.
struct ClosureTexts {
    std::string closure, tolerance;
};
ClosureTexts closureTexts(double closure, double tolerance, bool within, int decimals);
// The same for an angular closure and its tolerance (radians) as dmsText writes them: the seconds
// with one decimal, or as many more as it takes, up to nine, zeros kept.
ClosureTexts angleClosureTexts(double closure, double tolerance, bool within);

} // namespace kz
