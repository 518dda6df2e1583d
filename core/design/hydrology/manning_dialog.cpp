// MANNING's dialog and its "Calcular": capacity, normal depth, velocity and Froude number of a
// pipe, a trapezoidal channel or a street gutter.
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/design/hydrology/calculator_dialogs.h"
#include "core/design/hydrology/calculator_state.h"
#include "core/design/hydrology/manning.h"
#include "core/design/hydrology/result_lines.h"
#include "core/document/editor/editor.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"

namespace kz {

namespace {

// Position of the checkbox in the field list, after the section choice at 0 and the seven numbers
// at 1 to 7. It must move with any field inserted before it.
constexpr size_t kWriteResult = 8;

// Fills the fields from the remembered inputs. Their order is a contract with runManning, which
// reads them by position: field i belongs to values[i - 1].
std::unique_ptr<Dialog> manningDialog() {
    const ManningInputs& m = hydrologyCalculators().manning;
    const std::vector<std::string> sections(std::begin(kManningSectionKinds), std::end(kManningSectionKinds));
    // Any unknown kind is shown as the gutter, as manningReport treats it, which also keeps the
    // index inside the three names.
    const int32_t shown = m.sectionKind == 0 || m.sectionKind == 1 ? m.sectionKind : 2;
    auto d = std::make_unique<Dialog>();
    d->title = "Dimensionamento hidraulico (Manning)";
    d->subtitle = "Tubo, canal/valeta trapezoidal ou sarjeta triangular em escoamento livre";
    d->command = "MANNING";
    d->width = 600;
    d->okLabel = "Calcular";
    std::vector<DialogField>& f = d->fields;
    f.push_back(choiceField("Secao", sections, sections[size_t(shown)]));
    // The flow and the slope carry no lower bound here; manningReport and runManning deal with
    // values that are not positive.
    f.push_back(numberField("Vazao de projeto Q (m3/s)", m.values[0], 4, ""));
    f.push_back(numberField("Declividade (%)", m.values[1], 3, ""));
    // The lower bounds from here on match those manningReport enforces: 0.0001 for n, 0.01 for the
    // diameter and the limit, 0 for b and z.
    f.push_back(numberField("Rugosidade n de Manning", m.values[2], 4,
                            "Concreto 0.013-0.015, PEAD 0.010, terra 0.025-0.030, grama 0.030-0.040")
                    .within(0.0001, HUGE_VAL));
    f.push_back(numberField("Diametro D (m) - tubo", m.values[3], 3, "").within(0.01, HUGE_VAL));
    f.push_back(numberField("Largura do fundo b (m) - canal", m.values[4], 3, "").within(0, HUGE_VAL));
    f.push_back(numberField("Talude lateral z (H:V) / decliv. transversal da sarjeta (H:V)", m.values[5], 3, "")
                    .within(0, HUGE_VAL));
    f.push_back(numberField("Lamina maxima y/D (tubo) ou altura util (m)", m.values[6], 3,
                            "Tubo: fracao do diametro (0.75 usual); canal/sarjeta: altura maxima em metros")
                    .within(0.01, HUGE_VAL));
    f.push_back(checkField("Escrever o resultado no desenho (clicar o local)", false));
    d->onOk = [](Editor& ed, Dialog& dialog) { runManning(ed, dialog); };
    return d;
}

} // namespace

void openManningDialog(Editor& ed) { ed.pushDialog(manningDialog()); }

void manningCalculator(Editor& ed) {
    if (ed.dialogsAllowed()) {
        openManningDialog(ed);
        return;
    }
    // Without dialogs, the same dialog is built but not shown, and its prefilled fields run as if
    // confirmed. The temporary lives until runManning returns.
    runManning(ed, *manningDialog());
}

void runManning(Editor& ed, const Dialog& d) {
    // This is the shared state, so whatever is read here is what the next dialog offers.
    ManningInputs& m = hydrologyCalculators().manning;
    m.sectionKind = d.choiceAt(0);
    // Fields 1 to 7 hold the first seven values in their order.
    for (size_t i = 1; i <= 7; ++i) {
        // A field that is absent or does not parse leaves the remembered value as it was.
        double v = 0;
        if (i < d.fields.size() && parseNum(d.fields[i].value, v)) m.values[i - 1] = v;
    }
    std::vector<LineKind> kinds;
    // The report also writes its bounds back into m, so a diameter that arrives as 0 is remembered
    // as 0.01.
    const std::vector<std::string> lines = manningReport(m, &kinds);
    for (size_t k = 0; k < lines.size(); ++k) ed.print(lines[k], k < kinds.size() ? kinds[k] : LineKind::Plain);
    // The section's capacity stands on its own; a design flow that is not positive (a negative
    // catchment handed on, a typo) has no depth to find and is refused, never passed in silence.
    if (!(m.values[0] > 0)) {
        ed.warn("; A vazao de projeto Q deve ser maior que zero (Q = " + formatComma(m.values[0], 4) +
                 " m3/s): lamina e velocidade nao calculadas.");
        return;
    }
    // Reached for every positive Q, so the report of a flow that does not fit the section can be
    // handed over as well.
    if (kWriteResult < d.fields.size() && d.fields[kWriteResult].value == "1") handOverResultLines(ed, lines);
}

} // namespace kz
