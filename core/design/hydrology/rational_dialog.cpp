// RACIONAL's dialog and its "Calcular": Q = C i A / 360 over the remembered inputs.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/design/hydrology/calculator_dialogs.h"
#include "core/design/hydrology/calculator_state.h"
#include "core/design/hydrology/rational.h"
#include "core/design/hydrology/result_lines.h"
#include "core/document/editor/editor.h"
#include "core/document/text/typed_values.h"

namespace kz {

namespace {

// Positions of the fields that are not numbers.
constexpr size_t kUseInManning = 12, kWriteResult = 13;

// The dialog for the inputs; kept apart from its opening so that the calculation without a
// window reads the very same fields.
std::unique_ptr<Dialog> rationalDialog() {
    const RationalInputs& r = hydrologyCalculators().rational;
    auto d = std::make_unique<Dialog>();
    d->title = "Vazao de projeto (Metodo Racional)";
    d->subtitle = "Q = C . i . A / 360   (i em mm/h, A em ha)  -  bacias pequenas";
    d->command = "RACIONAL";
    d->width = 600;
    d->okLabel = "Calcular";
    std::vector<DialogField>& f = d->fields;
    f.push_back(numberField("Area da bacia A (ha)", r.areaHa, 4,
                            "O comando BACIA preenche a area, o talvegue e o desnivel")
                    .above(0));
    f.push_back(numberField("Coeficiente de escoamento C", r.runoff, 2,
                            "Pavimento 0.90, telhado 0.95, solo exposto 0.5, grama 0.25, mata 0.15"));
    f.push_back(numberField("Intensidade i (mm/h) - 0 = calcular pela IDF", r.intensity, 2, "").within(0, HUGE_VAL));
    f.push_back(headingField("Equacao IDF local:  i = K . T^a / (t + b)^c"));
    f.push_back(numberField("K", r.idfK, 3, ""));
    f.push_back(numberField("a", r.idfA, 4, ""));
    f.push_back(numberField("b", r.idfB, 3, ""));
    f.push_back(numberField("c", r.idfC, 4, ""));
    f.push_back(numberField("Periodo de retorno T (anos)", r.returnYears, 0, ""));
    f.push_back(numberField("Tempo de concentracao t (min) - 0 = Kirpich", r.concMin, 2, ""));
    f.push_back(numberField("Comprimento do talvegue L (m)", r.thalwegM, 2, ""));
    f.push_back(numberField("Desnivel H (m)", r.dropM, 2, ""));
    f.push_back(checkField("Usar a vazao no dimensionamento (MANNING)", true));
    f.push_back(checkField("Escrever o resultado no desenho (clicar o local)", false));
    d->onOk = [](Editor& ed, Dialog& dialog) { runRationalMethod(ed, dialog); };
    return d;
}

} // namespace

void openRationalDialog(Editor& ed) { ed.pushDialog(rationalDialog()); }

void rationalCalculator(Editor& ed) {
    if (ed.dialogsAllowed()) {
        openRationalDialog(ed);
        return;
    }
    runRationalMethod(ed, *rationalDialog());
}

void runRationalMethod(Editor& ed, const Dialog& d) {
    RationalInputs& r = hydrologyCalculators().rational;
    // A text that reads replaces the stored value; the intensity and the time, which 0 asks to
    // compute, fall to 0 on a text that does not read (or a field that is missing).
    auto read = [&d](size_t i, double& value, bool zeroWhenUnread) {
        double v = 0;
        if (i < d.fields.size() && parseNum(d.fields[i].value, v)) value = v;
        else if (zeroWhenUnread) value = 0;
    };
    read(0, r.areaHa, false);
    read(1, r.runoff, false);
    read(2, r.intensity, true);
    read(4, r.idfK, false);
    read(5, r.idfA, false);
    read(6, r.idfB, false);
    read(7, r.idfC, false);
    read(8, r.returnYears, false);
    read(9, r.concMin, true);
    read(10, r.thalwegM, false);
    read(11, r.dropM, false);

    std::vector<std::string> lines;
    std::vector<LineKind> kinds;
    double q = 0;
    std::string refusal;
    if (!rationalFlow(r, lines, q, &refusal, &kinds)) {
        ed.warn(refusal.empty() ? std::string(kRationalMissingInputs) : refusal);
        return;
    }
    for (size_t k = 0; k < lines.size(); ++k) ed.print(lines[k], k < kinds.size() ? kinds[k] : LineKind::Plain);
    auto ticked = [&d](size_t i) { return i < d.fields.size() && d.fields[i].value == "1"; };
    if (ticked(kUseInManning)) hydrologyCalculators().manning.values[0] = q;
    if (ticked(kWriteResult)) handOverResultLines(ed, lines);
}

} // namespace kz
