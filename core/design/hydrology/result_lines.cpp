// The calculators' result lines: their hand-over to ESCREVERESULTADO and its writing.
#include "core/design/hydrology/result_lines.h"

#include <memory>
#include <utility>

#include "core/commands/api/command.h"
#include "core/commands/api/step_machine.h"
#include "core/design/hydrology/calculator_state.h"
#include "core/design/hydrology/hydrology_values.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"

namespace kz {

HydrologyCalculators& hydrologyCalculators() { return hydrologyValues().calculators; }

void setRationalCatchment(double areaHa, double thalwegM, double dropM) {
    // Only the catchment inputs change; the runoff coefficient and the IDF values stay.
    // rationalDialog fills its fields from the same struct, so the next dialog shows these
    // figures.
    RationalInputs& r = hydrologyCalculators().rational;
    r.areaHa = areaHa;
    r.thalwegM = thalwegM;
    r.dropM = dropM;
}

void handOverResultLines(Editor& ed, const std::vector<std::string>& lines) {
    // Stored before the stage is started, because writeResultLines takes its text from this shared
    // state; lines still waiting from an earlier calculation are replaced.
    hydrologyCalculators().pendingResultLines = lines;
    ed.runStageWith("-ESCREVERESULTADO", {});
}

int32_t writeResultLines(Editor& ed, const Input& in) {
    std::vector<std::string>& lines = hydrologyCalculators().pendingResultLines;
    // Checked before the checkpoint: a click with nothing to write leaves no empty undo step.
    if (in.kind != kInputPoint || lines.empty()) return kFinish;
    ed.pushUndo();
    Document& doc = ed.doc;
    doc.ensureLayer("TABELAS", 7);
    const double h = doc.labelTextHeight();
    for (size_t i = 0; i < lines.size(); ++i) {
        Entity e = makeEntity(EntText, "TABELAS");
        // Each line hangs 1.7 text heights below the one before: with h = 2 and a click at y =
        // 100, the first three lie at 100, 96.6 and 93.2.
        e.vertices = {{in.point.x, in.point.y - double(i) * 1.7 * h, 0}};
        e.text = lines[i];
        e.height = h;
        doc.addEntity(std::move(e));
    }
    // lines refers to the shared state itself, so a second click finds nothing left to write.
    lines.clear();
    ed.markChanged(Change::Drawing);
    return kFinish;
}

} // namespace kz
