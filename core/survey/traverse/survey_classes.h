#pragma once
#include <array>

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

} // namespace kz
