/*
 * Turns the volume definitions into semicolon-separated text and writes it to a file the user
 * picks. The dialog function obtains the path, Editor::exportVolumesCsv checks it and writes, and
 * volumesCsvText formats the rows. No volume is measured on the way: area, cut and fill go out as
 * the rows hold them, even when a row is not valid.
 */
#include "core/design/grading/grading_state.h"
#include "core/design/grading/volumes/volumes.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/volume_row.h"
#include "core/document/text/csv_text.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"

namespace kz {

namespace {

std::string commaNumber(double v, int decimals) { return formatComma(v, decimals); }

// The apostrophe is added before quoting, so it lands inside the quotes: =A;B becomes "'=A;B".
std::string textCell(const std::string& text) { return csvField(neutraliseFormula(text)); }

} // namespace

std::string volumesCsvText(const std::vector<VolumeRow>& rows) {
    std::string out = "Nome;Base;Comparacao;Cota;Fator corte;Fator aterro;Malha;Area (m2);Corte (m3);Aterro (m3);"
                      "Liquido (m3)\n";
    for (const VolumeRow& r : rows) {
        // Numbers bypass textCell, so a negative net volume keeps its minus sign without a leading
        // apostrophe.
        const std::string cells[] = {textCell(r.name),
                                     textCell(r.base),
                                     textCell(r.comparison),
                                     commaNumber(r.level, 3),
                                     commaNumber(r.cutFactor, 3),
                                     commaNumber(r.fillFactor, 3),
                                     commaNumber(r.gridSpacing, 3),
                                     commaNumber(r.area, 2),
                                     commaNumber(r.cut, 2),
                                     commaNumber(r.fill, 2),
                                     commaNumber(netVolume(r.cut, r.fill), 2)};
        for (size_t i = 0; i < std::size(cells); ++i) {
            if (i) out += ';';
            out += cells[i];
        }
        out += '\n';
    }
    return out;
}

bool Editor::exportVolumesCsv(const std::string& path, std::string* error) {
    // Checked here on every platform: where file names are bytes the conversion alone would let
    // through a name that no other system can show.
    std::string reason = "nao foi possivel gravar " + ensureUtf8(path) + " (caminho nao e UTF-8 valido)";
    // The && stops before the write when the path is not valid UTF-8, leaving reason as set above;
    // otherwise reason is handed to the write for its own error.
    if (ensureUtf8(path) == path && writeFileAtomically(path, volumesCsvText(doc.volumeRows), reason)) return true;
    if (error) *error = reason;
    return false;
}

void exportVolumesCsvAsked(Editor& editor) {
    if (!editor.host) return;
    GradingState& state = gradingState(editor);
    const std::string path =
        editor.host->saveFileDialog("Exportar volumes (CSV)", "CSV (*.csv)|*.csv", "csv", state.lastVolumesCsv);
    if (path.empty()) return;
    std::string error;
    if (editor.exportVolumesCsv(path, &error)) {
        // Remembered only after a successful write, so a failed path never becomes the next
        // dialog's suggestion.
        state.lastVolumesCsv = path;
        editor.print("Volumes exportados: " + path);
    } else {
        editor.warn("Erro: " + error);
    }
}

} // namespace kz
