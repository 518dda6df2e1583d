// Opening the spreadsheet window, and the moves, releases and wheel turns it follows itself (the
// column and scroll-thumb drags); its painting and actions belong to the interface
// (core/ui/spreadsheet). There is one window: opening it again brings it to the top on the tab.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/document/editor/inline_edit_state.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/point_group_edit.h"
#include "core/tables/window/table_window_state.h"

namespace kz {

namespace {

constexpr int32_t kTableTabs = 12;

// Event 0 a move, 1 a release, 2 a wheel turn of `delta` notches; true when the window took it.
bool followMouse(Editor& ed, Dialog& d, int32_t event, Vec2 at, double delta) {
    TableWindowState& s = *ed.tableWindow;
    if (event == 1) {
        s.thumbDrag = false;
        ed.tableWindow->columnDrag = -1;
        return false;
    }
    if (event == 2) {
        const bool overBar = s.hBarW > 0 && at.x >= s.hBarX && at.x <= s.hBarX + s.hBarW && at.y >= s.hBarY - 4 &&
            at.y <= s.hBarY + s.hBarH + 4;
        if (!overBar) return false;
        s.hScroll = std::max(0.0, s.hScroll - 80 * delta);
        ed.markChanged(Change::Display);
        return true;
    }
    if (ed.tableWindow->columnDrag >= 0) {
        const double moved = at.x - s.dragStartX;
        s.widths[tableWidthKey(d.currentTab, ed.tableWindow->columnDrag)] =
            std::clamp(s.dragStartWidth + moved, kTableMinColumn, kTableMaxColumn);
        if (std::fabs(moved) > 3) s.lastEdgeCol = -1;
        ed.markChanged(Change::Display);
    }
    if (s.thumbDrag) {
        s.hScroll = std::max(0.0, s.dragStartScroll + (at.x - s.dragStartX) * s.thumbRatio);
        ed.markChanged(Change::Display);
    }
    return false;
}

} // namespace

const std::vector<std::string>& tableTabNames() {
    static const std::vector<std::string> names{
        "Pontos COGO", "Grupos de pontos", "Estilos de ponto", "Superficies", "Alinhamentos", "Camadas",
        "Volumes",     "Cotas / greide",   "Estruturas",       "Verificacao", "Tabela",       "Perfis e secoes"};
    return names;
}

std::string tableWidthKey(int32_t tab, int32_t column) { return std::to_string(tab) + ":" + std::to_string(column); }

void Editor::openTableWindow(int32_t tab) {
    tab = std::clamp(tab, 0, kTableTabs - 1);
    if (!doc.points.empty() || !doc.pointGroups.empty()) {
        const size_t groups = doc.pointGroups.size();
        ensureAllPointsGroup(doc);
        if (doc.pointGroups.size() != groups) markChanged();
    }
    // A cell being edited belongs to the window as it was; a new opening drops it.
    if (inlineEdit->mode == 5) inlineEdit->mode = 0;
    for (size_t i = 0; i < dialogs.size(); ++i) {
        if (dialogs[i]->kind != 7) continue;
        std::unique_ptr<Dialog> window = std::move(dialogs[i]);
        dialogs.erase(dialogs.begin() + std::ptrdiff_t(i));
        if (window->currentTab != tab) {
            window->currentTab = tab;
            window->selected = -1;
            window->scroll = 0;
        }
        dialogs.push_back(std::move(window));
        markChanged(Change::Display);
        return;
    }
    auto d = std::make_unique<Dialog>();
    d->kind = 7;
    d->title = "Planilha";
    d->command = "PLANILHA";
    d->tabs = tableTabNames();
    d->currentTab = tab;
    d->selected = -1;
    d->scroll = 0;
    d->onMouse = followMouse;
    // What pushDialog does for a window that is not a form: no field takes the keys, a pending
    // window selection of the drawing is forgotten.
    if (inlineEdit->mode == 2 || inlineEdit->mode == 4) inlineEdit->mode = 0;
    inlineEdit->replace = false;
    mouseDrag.windowPending = false;
    mouseDrag.windowByDrag = false;
    dialogs.push_back(std::move(d));
    markChanged(Change::Display);
}

void Editor::openGradeTable(int32_t id) {
    tableWindow->gradeTargetId = id;
    enterSpace(-1);
    openTableWindow(7);
}

} // namespace kz
