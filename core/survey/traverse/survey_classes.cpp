#include "core/survey/traverse/survey_classes.h"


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

} // namespace kz
