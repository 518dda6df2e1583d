// The lineweight dialog: the weight of the selection and of new objects, and how weights are
// displayed, with a preview line drawn by the same pen rule as the drawing's entities.
#include "core/ui/forms/lineweight_dialog.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/model/lineweight.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/paint/painter.h"
#include "core/ui/theme/ui_theme.h"

namespace kz {

// The preview and OK both turn the chosen label into a weight here. "PorCamada" is tested first;
// the value starts at -3, which is what a label the overload does not recognise gives.
int32_t lineweightFromText(const std::string& label) {
    if (label == lineweightText(-1)) return -1;
    int32_t value = -3;
    lineweightFromText(std::string_view(label), value);
    return value;
}

void Editor::openLineweightDialog() {
    int32_t start = doc.currentLineweight;
    // With several objects selected, the first one alone sets the starting weight, even if the
    // others differ. An id that no longer finds its entity leaves the drawing's current weight.
    if (!selection.empty())
        if (const Entity* en = doc.findEntity(*selection.begin())) start = en->lineweight;
    const std::string startLabel = lineweightText(start);

    auto d = std::make_unique<Dialog>();
    d->title = "Espessura de linha";
    d->command = "ESPESSURA";
    d->width = 540;
    d->subtitle = selection.empty() ? std::string("Espessura atual para novos objetos")
                                    : std::to_string(selection.size()) + " objeto(s) selecionado(s)";
    std::vector<std::string> options = {lineweightText(-1), lineweightText(-3)};
    for (int32_t w : standardLineweights()) options.push_back(lineweightText(w));
    d->fields.push_back(choiceField("Espessura", options, startLabel));
    // The two switches start opposite: with a selection OK changes the objects, without one it
    // sets the weight of new objects. The user may turn on both.
    d->fields.push_back(checkField("Aplicar aos objetos selecionados", !selection.empty()));
    d->fields.push_back(checkField("Usar como espessura atual (novos objetos)", selection.empty()));
    d->fields.push_back(headingField("Exibicao"));
    d->fields.push_back(checkField("Mostrar espessuras na tela (botao ESP)", lwDisplay));
    d->fields.push_back(
        numberField("Escala de exibicao", lwScale, -1, "1 = tamanho real aproximado em pixels; aumente para destacar")
            .above(0, 10));
    d->fields.push_back(infoField("Padrao", lineweightText(25) + " (camadas novas)"));

    d->preview = [](Editor&, Painter& p, Dialog& self, double x, double y, double w, double h) {
        int32_t lw = lineweightFromText(self.fields[0].value);
        // Weights are hundredths of a millimetre, so 50 is 0.5 mm. The negative values have no
        // width of their own and are previewed as 0.25 mm.
        double mm = lw < 0 ? 0.25 : lw / 100.0;
        double scale = 1;
        if (!parseNum(self.fields[5].value, scale)) scale = 1;
        // Millimetres become pixels at 96 per inch. A weight of 50 at scale 2 gives 3.8 px; 25 at
        // scale 1 gives 0.94, raised to 1 so that the line stays visible.
        double px = std::clamp(mm * 96 / 25.4 * scale, 1.0, 12.0);
        p.setPen(0xFFEBEBEBu, px, false);
        p.line(x + 16, y + h / 2, x + w - 90, y + h / 2);
        p.text(x + w - 80, y + h / 2 + 4, formatComma(px, 1) + " px", 11, 0, uiPalette().textSecondary);
    };
    // A starting weight outside the list (33 from an imported file) is shown by its own label; an
    // OK that leaves that label alone keeps every weight as it was instead of storing "Padrao".
    d->onOk = [start, startLabel](Editor& e, Dialog& self) {
        const bool untouched = self.fields[0].value == startLabel;
        const int32_t lw = untouched ? start : lineweightFromText(self.fields[0].value);
        if (!untouched && self.fields[1].value == "1" && !e.selection.empty()) {
            // The undo state is taken before the first entity changes, once for the whole
            // selection.
            e.pushUndo();
            for (int32_t id : e.selection)
                if (Entity* en = e.doc.findEntity(id)) en->lineweight = lw;
            e.markChanged(Change::Shown);
        }
        if (!untouched && self.fields[2].value == "1") e.doc.currentLineweight = lw;
        e.lwDisplay = self.fields[4].value == "1";
        double v = 0;
        // Zero, a negative number or unreadable text keeps the previous scale; anything above 10
        // is stored as 10.
        if (parseNum(self.fields[5].value, v) && v > 0) e.lwScale = std::min(v, 10.0);
        e.saveSettings();
        e.markChanged();
        e.print("Espessura: " + lineweightText(lw) + ".");
    };
    pushDialog(std::move(d));
}

} // namespace kz
