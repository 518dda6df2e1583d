// The fields whose top is the largest coordinate the program takes refuse that limit itself, as
// their range says ("menor que 10 000 000 000"), and take the sizes below it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "tests/ui/panels/panel_support.h"

namespace kz::test {
namespace {

TEST(CoordinateLimitFields, TheLimitItselfIsRefusedAsTheRangeSays) {
    const struct {
        const char* what;
        std::function<void(Editor&)> open;
        const char* label;
    } dialogs[] = {
        {"CONFIGURAR", [](Editor& e) { e.openSettings(4); }, "Altura dos rotulos topograficos"},
        {"PDMODE", [](Editor& e) { e.openPointTypeDialog(); }, "Tamanho"},
        {"EXAGERO3D", [](Editor& e) { e.openFormDialog("EXAGERO3D"); }, "Exagero vertical"},
        {"ROTULO", [](Editor& e) { e.openFormDialog("ROTULO"); }, "Altura dos rotulos (unid.)"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.what);
        auto ed = panelEditor();
        ed->doc.pointSizeAbsolute = true; // the point size in units, not a percent of the screen
        d.open(*ed);
        ASSERT_FALSE(ed->dialogs.empty());
        Dialog& dialog = *ed->dialogs.back();
        size_t i = 0;
        while (i < dialog.fields.size() && dialog.fields[i].label != d.label) ++i;
        ASSERT_LT(i, dialog.fields.size());
        EXPECT_EQ(dialog.fields[i].rangeText(), "maior que 0 e menor que 10 000 000 000");
        dialog.fields[i].value = "9999999999";
        EXPECT_EQ(fieldRefusal(dialog.fields[i]), "");
        dialog.fields[i].value = "10000000000";
        const size_t open = ed->dialogs.size();
        ed->dialogAction("dlg:ok");
        ASSERT_EQ(ed->dialogs.size(), open);
        EXPECT_TRUE(ed->dialogs.back()->fields[i].invalid);
        EXPECT_EQ(ed->dialogs.back()->fields[i].value, "10000000000");
        ASSERT_FALSE(ed->history.empty());
        EXPECT_EQ(ed->history.back(), "Valor fora do intervalo em \"" + std::string(d.label) +
                                          "\": 10000000000 (maior que 0 e menor que 10 000 000 000).");
    }
}

} // namespace
} // namespace kz::test
