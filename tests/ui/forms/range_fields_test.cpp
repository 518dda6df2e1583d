// Every number field of the program's dialogs and quick forms that has a range refuses a value
// just outside it at OK: the dialog stays open, the field is marked and keeps what was typed, and
// the line says the field and its range. Nothing is moved into the range.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "core/commands/api/dialog.h"
#include "core/commands/settings/module_services.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/host/host.h"
#include "tests/ui/panels/panel_support.h"

namespace kz::test {
namespace {

// A drawing with a surface and the default styles, so every dialog below opens.
std::unique_ptr<Editor> drawingEditor(Host& host) {
    auto ed = panelEditor();
    ed->host = &host;
    Surface s;
    s.name = "TN";
    s.fromPoints = false;
    s.vertices = {{0, 0, 100}, {10, 0, 100}, {10, 10, 102}, {0, 10, 102}};
    s.build({}, 0.0);
    ed->doc.surfaces.push_back(s);
    if (!ed->doc.findSurfaceStyle("Padrao")) ed->doc.surfaceStyles.push_back(SurfaceStyle{});
    return ed;
}

// A text just outside the field's range: its low end when that is excluded, one below it or
// one above its top, or a fraction for a whole number; empty when the field takes any number.
std::string outside(const DialogField& f) {
    const auto text = [](double v) { return withDecimalComma(significantText(v, 12)); };
    if (f.lowExcluded) return text(f.low);
    if (f.low > -HUGE_VAL) return text(f.low - 1);
    if (f.high < HUGE_VAL) return text(f.high + 1);
    if (f.whole) return "0,5";
    return {};
}

TEST(RangeFields, EveryFieldWithARangeRefusesAValueOutsideIt) {
    const struct {
        const char* what;
        std::function<void(Editor&)> open;
    } dialogs[] = {
        {"CONFIGURAR", [](Editor& e) { e.openSettings(0); }},
        {"MAPCORD", [](Editor& e) { e.openUtmDialog(); }},
        {"PDMODE", [](Editor& e) { e.openPointTypeDialog(); }},
        {"ESPESSURA", [](Editor& e) { e.openLineweightDialog(); }},
        {"TIPOLINHA", [](Editor& e) { e.openLinetypeDialog(); }},
        {"LEGENDA", [](Editor& e) { e.openLegendDialog(); }},
        {"Propriedades da superficie", [](Editor& e) { e.openSurfaceProps(0); }},
        {"ESTILOPONTO", [](Editor& e) { e.openPointStyleEditor("Padrao", false); }},
        {"EDITESTILO", [](Editor& e) { e.openStyleEditor("Padrao", false); }},
        {"ESTILOCOTA", [](Editor& e) { openDimStyleDialog(e, "Padrao"); }},
        {"CURVAS", [](Editor& e) { e.openFormDialog("CURVAS"); }},
        {"SUPERFICIE", [](Editor& e) { e.openFormDialog("SUPERFICIE"); }},
        {"EXAGERO3D", [](Editor& e) { e.openFormDialog("EXAGERO3D"); }},
        {"ROTULO", [](Editor& e) { e.openFormDialog("ROTULO"); }},
        {"TEXTO", [](Editor& e) { e.openFormDialog("TEXTO"); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.what);
        Host host;
        size_t ranged = 0, fields = 0;
        {
            auto ed = drawingEditor(host);
            d.open(*ed);
            ASSERT_FALSE(ed->dialogs.empty());
            fields = ed->dialogs.back()->fields.size();
        }
        for (size_t i = 0; i < fields; ++i) {
            auto ed = drawingEditor(host);
            d.open(*ed);
            Dialog& dialog = *ed->dialogs.back();
            const DialogField f = dialog.fields[i];
            if (f.kind != DialogField::kNumber || !f.hasRange()) continue;
            const std::string typed = outside(f);
            if (typed.empty()) continue;
            ++ranged;
            dialog.fields[i].value = typed;
            const size_t open = ed->dialogs.size();
            ed->dialogAction("dlg:ok");
            ASSERT_EQ(ed->dialogs.size(), open) << f.label << " <- " << typed;
            EXPECT_TRUE(ed->dialogs.back()->fields[i].invalid) << f.label;
            EXPECT_EQ(ed->dialogs.back()->fields[i].value, typed) << f.label;
            ASSERT_FALSE(ed->history.empty());
            EXPECT_EQ(ed->history.back(),
                      "Valor fora do intervalo em \"" + f.label + "\": " + typed + " (" + f.rangeText() + ").");
        }
        EXPECT_GT(ranged, 0u) << "a dialog of this table holds a field with a range";
    }
}

} // namespace
} // namespace kz::test
