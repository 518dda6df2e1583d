// The elevation legend's dialog: whether and where the legend is drawn, its title and decimals.
#include <cmath>
#include <memory>
#include <string>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/typed_values.h"

namespace kz {
namespace {

// A label's position in this array is the number kept as the legend's corner, so "Sup. dir." is 1.
// Reordering the labels would move the legend in drawings that already hold a corner.
const char* const kCorners[] = {"Inf. dir.", "Sup. dir.", "Inf. esq.", "Sup. esq."};

} // namespace

// The fields are read back by position, 0 to 4, in the order they are pushed here.
void Editor::openLegendDialog() {
    const LegendSettings& lg = doc.legend;
    auto d = std::make_unique<Dialog>();
    d->title = "Legenda de elevacoes";
    d->command = "LEGENDA";
    d->width = 500;
    d->subtitle = "Usa o esquema e as faixas do estilo da superficie";
    std::vector<std::string> corners = stringList(std::begin(kCorners), std::end(kCorners));
    // The clamp keeps the index inside the four labels: a corner of 7 shows "Sup. esq.", one of -2
    // shows "Inf. dir.".
    int32_t corner = lg.corner < 0 ? 0 : lg.corner > 3 ? 3 : lg.corner;
    d->fields.push_back(checkField("Mostrar legenda", lg.shown));
    d->fields.push_back(choiceField("Posicao", corners, corners[size_t(corner)]));
    d->fields.push_back(textField("Titulo", lg.title));
    d->fields.push_back(numberField("Casas decimais", double(lg.decimals)).within(0, 4, true));
    d->fields.push_back(checkField("Mostrar tambem na vista 3D", lg.alsoIn3d));
    d->onOk = [](Editor& e, Dialog& self) {
        LegendSettings& s = e.doc.legend;
        s.shown = self.fields[0].value == "1";
        // A text that matches no label leaves the corner as it was.
        for (int32_t i = 0; i < 4; ++i)
            if (self.fields[1].value == kCorners[i]) s.corner = i;
        s.title = self.fields[2].value;
        double v = 0;
        if (parseNum(self.fields[3].value, v)) {
            // Fractions are cut, so 2.9 gives 2. Clamping comes before the conversion, so a huge
            // number never reaches int32_t.
            double t = std::trunc(v);
            s.decimals = t < 0 ? 0 : t > 4 ? 4 : int32_t(t);
        }
        s.alsoIn3d = self.fields[4].value == "1";
        e.markChanged();
    };
    pushDialog(std::move(d));
}

} // namespace kz
