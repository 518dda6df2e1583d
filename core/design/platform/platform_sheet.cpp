// The A1 sheet that frames a platform's report drawings: found again by its name on a rebuild and
// updated, or made new with the standard frame, its view centred on the drawings at the first
// scale of the drawing's list that holds them.
#include <algorithm>
#include <cmath>

#include "core/design/platform/platform_report.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"

namespace kz {

void placePlatformSheet(Editor& editor, const PlatformReport& r, const ReportLayout& layout, std::string& sheetName) {
    const VolAxisParams& p = *r.params;
    Document& doc = editor.doc;
    if ((!p.sheet && sheetName.empty()) || !layout.box.valid()) return;
    int32_t index = -1;
    if (!sheetName.empty())
        for (size_t i = 0; i < doc.sheets.size(); ++i)
            if (doc.sheets[i].name == sheetName) index = int32_t(i);
    const bool made = index < 0;
    if (made) {
        if (!p.sheet) return;
        Sheet sheet;
        for (int32_t k = 1;; ++k) {
            const std::string name = "PLATO " + std::to_string(k);
            if (std::none_of(doc.sheets.begin(), doc.sheets.end(), [&name](const Sheet& s) { return s.name == name; })) {
                sheet.name = name;
                break;
            }
        }
        sheet.paperIndex = 1;
        sheet.landscape = true;
        sheet.title = "PLATO PELO EIXO - " + r.name;
        doc.sheets.push_back(std::move(sheet));
        index = int32_t(doc.sheets.size() - 1);
        editorHooks().placeStandardFrame(editor, index); // the build took the undo step
    }
    Sheet& sheet = doc.sheets[size_t(index)];
    sheetName = sheet.name;
    int32_t scale = sheet.scale;
    if (!sheet.views.empty()) {
        SheetView& view = sheet.views.front();
        if (made) view.name = "PERFIS, SECOES E TABELAS";
        const Box& b = layout.box;
        view.center = {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2};
        const double S = std::max((b.ymax - b.ymin) * 1000 / (0.95 * view.height),
                                  (b.xmax - b.xmin) * 1000 / (0.95 * view.width));
        scale = 0;
        for (int32_t n : doc.annotationScales)
            if (n >= S) {
                scale = n;
                break;
            }
        if (scale < 1) scale = int32_t(std::clamp(std::ceil(S), 1.0, 2e9));
        view.scale = scale;
        sheet.scale = scale;
    }
    for (Entity& e : sheet.paperEntities)
        if (e.type == EntText && e.text.compare(0, 2, "1:") == 0) e.text = "1:" + std::to_string(scale);
    editor.print("  Folha " + sheet.name + (made ? " criada" : " atualizada") + " (escala 1:" + std::to_string(scale) +
                 ") com os perfis, secoes e tabelas enquadrados. Ctrl+P plota.");
}

} // namespace kz
