#include "core/survey/traverse/survey_classes.h"

#include <cmath>

#include "core/document/text/number_text.h"

namespace kz {

namespace {

// A constant table: built at compile time, so any thread may read it from the start.
constexpr std::array<SurveyClass, 5> kSurveyClasses{{
    {"IP (apoio - alta precisao)", 6, 50000},
    {"IIP (apoio - precisao)", 15, 20000},
    {"IIIP (levantamento)", 20, 10000},
    {"IVP (cadastro / detalhes)", 40, 5000},
    {"VP (expedito)", 60, 2000},
}};

} // namespace

const std::array<SurveyClass, 5>& surveyClasses() { return kSurveyClasses; }

std::string limitText(double value) { return fmtNumTrim(value, 6); }

std::string toleranceText(double value, int decimals) {
    // Below half a unit of the last decimal the fixed text reads 0.
    if (!std::isfinite(value) || value == 0 || std::fabs(value) >= 0.5 * std::pow(10.0, -decimals))
        return formatFixed(value, decimals);
    return significantText(value, 2);
}

} // namespace kz
