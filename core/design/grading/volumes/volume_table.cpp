#include <algorithm>
#include <utility>

#include "core/commands/api/step_machine.h"
#include "core/design/grading/volumes/volumes.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/records/volume_row.h"
#include "core/document/text/number_text.h"
#include "core/tables/insert_table.h"

namespace kz {

std::vector<std::vector<std::string>> volumeTableRows(const std::vector<VolumeRow>& rows) {
    std::vector<std::vector<std::string>> cells;
    double area = 0, cut = 0, fill = 0;
    for (const VolumeRow& r : rows) {
        cells.push_back({r.name, r.base, r.comparison.empty() ? "Cota " + formatComma(r.level, 2) : r.comparison,
                         formatComma(r.cutFactor, 2) + " / " + formatComma(r.fillFactor, 2), formatComma(r.area, 2),
                         formatComma(r.cut, 2), formatComma(r.fill, 2), formatComma(netVolume(r.cut, r.fill), 2)});
        area += r.area;
        cut += r.cut;
        fill += r.fill;
    }
    cells.push_back({"TOTAL", "", "", "", formatComma(area, 2), formatComma(cut, 2), formatComma(fill, 2),
                     formatComma(netVolume(cut, fill), 2)});
    return cells;
}

void Editor::insertVolumeTable(Vec2 corner) {
    // The definitions and the surfaces they compare, as the table reads them.
    const SourceReading reading(doc);
    // The snapshot comes first: computing the definitions not yet valid changes their results.
    pushUndo();
    std::vector<std::string> failures;
    for (VolumeRow& r : doc.volumeRows) {
        std::string error;
        if (!r.valid && !computeVolume(r, &error)) failures.push_back(r.name + ": " + error);
    }
    const int32_t firstId = doc.nextId;
    insertTable(*this, corner, "QUADRO DE VOLUMES",
                {"Nome", "Base", "Comparacao", "Fator C/A", "Area (m2)", "Corte (m3)", "Aterro (m3)", "Liquido (m3)"},
                volumeTableRows(doc.volumeDefinitions()), {9, 7, 9, 7, 8, 8, 8, 8}, doc.labelTextHeight(), "TABELAS");
    // Made from the definitions and the surfaces they compare: marked out of date when one changes.
    recordDrawingSince(doc, firstId, "TABVOLUME", "quadro de volumes", "TABVOLUME", reading);
    // A definition that could not be computed is still listed with the values it held, so the
    // user is told which ones those are.
    for (const std::string& f : failures) warn("; Volume nao calculado, quadro com os valores anteriores - " + f);
}

std::unique_ptr<Command> volTableCmd() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& e) {
        if (!e.doc.volumeRows.empty()) return true;
        e.warn("Nenhum volume no painel (PLANILHA > Volumes).");
        return false;
    };
    c->addP("Canto superior esquerdo do quadro de volumes", [](Editor& e, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        e.insertVolumeTable(in.point);
        e.print("Quadro de volumes inserido.");
        return kFinish;
    });
    return c;
}

} // namespace kz
