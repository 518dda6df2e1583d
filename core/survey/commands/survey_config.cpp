#include <cstdio>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/text/limit_text.h"
#include "core/survey/traverse/traverse.h"

namespace kz {

TraverseOptions Editor::traverseParams(int compensation) const {
    TraverseOptions options;
    options.method = compensation;
    options.angularK = numSetting("LEV:ANGK", 20);
    options.linearRatio = numSetting("LEV:LINREL", 10000);
    options.trigK = numSetting("LEV:TRIGK", 0);
    options.useHeights = true;
    return options;
}

namespace survey {

namespace {

struct ToleranceKey {
    const char* key;
    double fallback;
    const char* prompt;
    const char* (*check)(double typed); // why a typed value cannot be this limit, or null
};

// A limit of 0 or less would pass or fail every closure alike: it is no limit. The drawing keeps
// six decimals (setNumSetting), so a smaller positive value would be kept as 0, read as no limit.
constexpr double kSmallestKept = 0.000001;
const char* positiveLimit(double v) {
    if (!(v > 0)) return "A tolerancia deve ser maior que zero.";
    return v < kSmallestKept ? "A tolerancia deve ser de pelo menos 0,000001." : nullptr;
}
// The trigonometric levelling alone may be left unchecked, with 0.
const char* limitOrZero(double v) {
    if (v < 0) return "A tolerancia nao pode ser negativa (0 = nao verifica).";
    return v > 0 && v < kSmallestKept ? "A tolerancia deve ser de pelo menos 0,000001 (0 = nao verifica)." : nullptr;
}
const char* positiveSigma(double v) {
    if (!(v > 0)) return "O sigma deve ser maior que zero.";
    return v < kSmallestKept ? "O sigma deve ser de pelo menos 0,000001." : nullptr;
}

// In the order of the steps and of the writes.
constexpr ToleranceKey kTolerances[] = {
    {"LEV:ANGK", 20, "Tolerancia angular da poligonal: k segundos x raiz(n)", positiveLimit},
    {"LEV:LINREL", 10000, "Precisao linear minima 1:N", positiveLimit},
    {"LEV:NIVK", 12, "Tolerancia do nivelamento geometrico: k mm x raiz(km)", positiveLimit},
    {"LEV:TRIGK", 0, "Tolerancia do nivelamento trigonometrico na poligonal: k mm x raiz(km) (0 = nao verifica)",
     limitOrZero},
    {"LEV:SIGMAH", 0.05, "Sigma horizontal padrao dos vertices SIGEF (m)", positiveSigma},
    {"LEV:SIGMAV", 0.1, "Sigma vertical padrao dos vertices SIGEF (m)", positiveSigma},
};

} // namespace

// CONFIGLEVANTAMENTO: the six tolerances of the drawing, each shown with its current value.
std::unique_ptr<Command> cSurveyConfig() {
    struct C : W {
        double values[6] = {20, 10000, 12, 0, 0.05, 0.1};
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = [self](Editor& ed) {
        for (size_t i = 0; i < 6; ++i) self->values[i] = ed.numSetting(kTolerances[i].key, kTolerances[i].fallback);
        return true;
    };
    // A value stored before (Enter keeps it) is not refused here: 0 or less reads as no limit
    // wherever a tolerance is applied, and the reports say that check was not made.
    for (size_t i = 0; i < 5; ++i)
        addCheckedNum(c.get(), kTolerances[i].prompt, &self->values[i], kTolerances[i].check);
    addCheckedNum(c.get(), kTolerances[5].prompt, &self->values[5], kTolerances[5].check, false, [self](Editor& ed) {
        for (size_t i = 0; i < 6; ++i) ed.setNumSetting(kTolerances[i].key, self->values[i]);
        const auto limit = [](double v, const std::string& text) { return v > 0 ? text : std::string("nao definida"); };
        const double* v = self->values;
        ed.print("Tolerancias gravadas no desenho: angular " +
                 limit(v[0], withDecimalComma(limitText(v[0])) + "\" x raiz(n)") + ", linear " +
                 limit(v[1], "1:" + limitText(v[1])) + ", nivelamento " +
                 limit(v[2], withDecimalComma(limitText(v[2])) + " mm x raiz(km)") +
                 ". Confira os valores da classe exigida na NBR 13133.");
        return kFinish;
    });
    return c;
}

} // namespace survey

} // namespace kz
