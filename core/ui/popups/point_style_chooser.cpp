// The point-style chooser: a list popup of the drawing's point styles whose pick makes one the
// current style.
#include <algorithm>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"

namespace kz {

void Editor::choosePointStyle(double x, double y) {
    std::vector<std::string> names;
    for (const PointStyle& s : doc.pointStyles) names.push_back(s.name);
    editorHooks().openListPopup(
        *this, std::min(windowWidth - 240, x), y, 230, names,
        [names](Editor& ed, int32_t i) {
            if (i < 0 || size_t(i) >= names.size()) return;
            ed.pushUndo();
            ed.doc.currentPointStyle = names[size_t(i)];
            ed.markChanged();
            ed.print("Estilo de ponto ativo: " + names[size_t(i)] + ".");
        },
        -1);
}

} // namespace kz
