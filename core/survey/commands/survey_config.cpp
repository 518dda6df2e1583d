#include <cstdio>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/survey/commands/survey_builders.h"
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
};

// In the order of the steps and of the writes.
constexpr ToleranceKey kTolerances[] = {
    {"LEV:ANGK", 20, "Tolerancia angular da poligonal: k segundos x raiz(n)"},
    {"LEV:LINREL", 10000, "Precisao linear minima 1:N"},
    {"LEV:NIVK", 12, "Tolerancia do nivelamento geometrico: k mm x raiz(km)"},
    {"LEV:TRIGK", 0, "Tolerancia do nivelamento trigonometrico na poligonal: k mm x raiz(km) (0 = nao verifica)"},
    {"LEV:SIGMAH", 0.05, "Sigma horizontal padrao dos vertices SIGEF (m)"},
    {"LEV:SIGMAV", 0.1, "Sigma vertical padrao dos vertices SIGEF (m)"},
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
    for (size_t i = 0; i < 5; ++i) c->addNum(kTolerances[i].prompt, &self->values[i]);
    c->addNum(kTolerances[5].prompt, &self->values[5], false, [self](Editor& ed) {
        for (size_t i = 0; i < 6; ++i) ed.setNumSetting(kTolerances[i].key, self->values[i]);
        ed.print("Tolerancias gravadas no desenho: angular " + formatFixed(self->values[0], 1) +
                 "\" x raiz(n), linear 1:" + formatFixed(self->values[1], 0) + ", nivelamento " +
                 formatFixed(self->values[2], 1) + " mm x raiz(km). Confira os valores da classe exigida na NBR 13133.");
        return kFinish;
    });
    return c;
}

} // namespace survey

} // namespace kz
