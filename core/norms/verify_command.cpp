// VERIFICARPROJETO: the project against the drawing's norm profile, printed as a summary and
// the first findings, marked in the drawing and kept as the editor's verification list.
#include <algorithm>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/line_kind.h"
#include "core/document/view/drawn_boxes.h"
#include "core/norms/norm_presets.h"
#include "core/norms/norms_state.h"
#include "core/norms/project_checks.h"
#include "core/norms/verify_marks.h"

namespace kz {

namespace {

// Limits only what is printed; the stored list keeps every finding.
constexpr size_t kListedOnCommandLine = 30;

} // namespace

void Editor::verifyProjectCommand() {
    NormsState& state = *norms;
    // Replaces the whole list, including findings that stabilityAlert had appended, so numbering
    // starts again from this run.
    state.verifyIssues = verifyProject(doc, doc.norm);
    const std::vector<CheckIssue>& list = state.verifyIssues;
    int counts[4] = {0, 0, 0, 0};
    // Clamping keeps an unexpected severity inside the array. Severity 0 is counted but not
    // printed in the summary.
    for (const CheckIssue& c : list) ++counts[std::clamp(c.severity, 0, 3)];
    // Taken before the old marks are removed, so that removal and the new marks belong to the same
    // undo step.
    pushUndo();
    // Done even when nothing was found, so marks of an earlier run do not outlast the findings
    // they showed.
    removeVerifyMarks(doc);
    const std::vector<PlacedOver> over =
        list.empty() ? std::vector<PlacedOver>{} : drawVerifyMarks(doc, list, doc.norm.marcarAPartir);
    markChanged();
    print("VERIFICARPROJETO (" + doc.norm.nome + "): " + std::to_string(counts[3]) + " critico(s), " +
          std::to_string(counts[2]) + " alerta(s), " + std::to_string(counts[1]) + " ponto(s) de atencao.");
    if (list.empty()) {
        print("  Nenhuma nao conformidade encontrada com o perfil atual (confira se as verificacoes desejadas estao "
              "ligadas em NORMAS).");
    } else {
        for (size_t i = 0; i < list.size() && i < kListedOnCommandLine; ++i) {
            const CheckIssue& c = list[i];
            // The number is the position in the sorted list, starting at 1.
            print("  " + findingCode(c.severity, i + 1) + " [" + severityName(c.severity) + "] " + c.category + " - " +
                  c.object + ": " + c.problem,
                  LineKind::Warning); // a finding is a check the project failed, whatever its words
        }
        if (list.size() > kListedOnCommandLine) print("  ... lista completa na Planilha > Verificacao.");
    }
    print("  Valores de referencia; o FS de taludes e estimativa (talude infinito) e nao substitui analise "
          "geotecnica (NBR 11682).");
    if (const std::string text = placedOverText(over, "rótulos de achados"); !text.empty()) warn(text);
    // The full list replaces the banner. stabilityAlert looks at the stored alert fingerprints
    // only while this text is not empty, so they can stay.
    state.alertText.clear();
    state.alertLevel = 0;
}

} // namespace kz
