#include <string>

#include "core/commands/select/select_commands.h"
#include "core/document/model/document.h"
#include "tests/commands/edit/edit_fixture.h"

namespace kztest {
namespace {

class SelectFilters : public EditSession {
protected:
    int32_t onLayer(int32_t type, const std::string& layer, int32_t color = 256) {
        kz::Entity e = kz::makeEntity(type, layer);
        e.vertices = {{0, 0, 0}, {1, 0, 0}};
        e.color = color;
        return addEntity(e);
    }
};

TEST_F(SelectFilters, SimilarTakesSameTypeAndLayer) {
    const int32_t l1 = onLayer(kz::EntLine, "A");
    const int32_t l2 = onLayer(kz::EntLine, "A");
    onLayer(kz::EntPolyline, "A");
    onLayer(kz::EntLine, "B");
    ed->selection = {l1};
    line("SELSEMELHANTE");
    EXPECT_EQ(lastLine(), "2 objeto(s) semelhante(s) selecionado(s) (mesmo tipo e camada/grupo).");
    EXPECT_EQ(ed->selection, (std::set<int32_t>{l1, l2}));
}

TEST_F(SelectFilters, QuickSelectByTable) {
    const int32_t red = onLayer(kz::EntLine, "A", 1);
    const int32_t byLayer = onLayer(kz::EntLine, "A", 256);
    const int32_t pl = onLayer(kz::EntPolyline, "B", 1);
    struct Case {
        kz::QuickSelectValues values;
        std::set<int32_t> selected;
        bool ok;
    };
    const Case cases[] = {
        {{"Linha", "(qualquer)", "", "(qualquer)", "", "Nova selecao"}, {red, byLayer}, true},
        {{"Todos", "(qualquer)", "1", "(qualquer)", "", "Nova selecao"}, {red, pl}, true},
        {{"Todos", "(qualquer)", "256", "(qualquer)", "", "Nova selecao"}, {byLayer}, true},
        {{"Todos", "B", "", "(qualquer)", "", "Nova selecao"}, {pl}, true},
        {{"Ponto COGO", "B", "", "(qualquer)", "", "Nova selecao"}, {}, true},
        {{"Linha", "(qualquer)", "", "(qualquer)", "", "Filtrar a selecao atual"}, {red}, true},
        {{"Polilinha", "(qualquer)", "", "(qualquer)", "", "Adicionar a selecao"}, {red, pl}, true},
        // A colour that is no number is refused, not read as colour 0.
        {{"Todos", "(qualquer)", "vermelho", "(qualquer)", "", "Nova selecao"}, {red}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.type + "/" + c.values.layer + "/" + c.values.color + "/" + c.values.mode);
        ed->selection = {red};
        EXPECT_EQ(kz::applyQuickSelect(*ed, c.values), c.ok);
        EXPECT_EQ(ed->selection, c.selected);
    }
}

TEST_F(SelectFilters, QuickSelectFormOnTheCommandLine) {
    onLayer(kz::EntLine, "A");
    onLayer(kz::EntPolyline, "A");
    line("SELRAPIDA");
    answer({"Polilinha", "", "", "", "", ""});
    EXPECT_EQ(lastLine(), "1 objeto(s) selecionado(s).");
    EXPECT_FALSE(ed->activeCommand);
}

} // namespace
} // namespace kztest
