// The dialog that chooses the symbol and size of every CAD point of the drawing, with a preview
// of the symbol at four sizes.
#include <cmath>
#include <memory>
#include <string>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/document/view/draw_entity.h"

namespace kz {
namespace {

constexpr double kScreenPercentMax = 100; // a size in percent of the screen's height

const char* const kSymbols[] = {"Ponto",       "X",        "Cruz +",    "Circulo",
                                "Circulo + X", "Quadrado", "Triangulo", "Circulo + cruz"};

int32_t symbolIndex(const std::string& name) {
    for (int32_t i = 0; i < 8; ++i)
        if (name == kSymbols[i]) return i;
    return -1;
}

// The size field's range follows its unit: a percent of the screen's height up to the whole
// screen, a size in units as any size is read.
DialogField sizedFor(const DialogField& size, bool absolute) {
    return absolute ? size.above(0).below(kCoordinateLimit) : size.above(0, kScreenPercentMax);
}

} // namespace

void Editor::openPointTypeDialog() {
    size_t count = 0;
    for (const Entity& en : doc.entities)
        if (en.type == 5) ++count;
    auto d = std::make_unique<Dialog>();
    d->title = "Estilo dos pontos CAD";
    d->command = "TIPOPONTO";
    d->width = 520;
    d->subtitle = std::to_string(count) + " ponto(s) CAD no desenho (comando PONTO)";
    std::vector<std::string> symbols = stringList(std::begin(kSymbols), std::end(kSymbols));
    int32_t symbol = doc.pointDisplay < 0 ? 0 : doc.pointDisplay > 7 ? 7 : doc.pointDisplay;
    d->fields.push_back(choiceField("Simbolo", symbols, symbols[size_t(symbol)]));
    d->fields.push_back(sizedFor(numberField("Tamanho", doc.pointSize), doc.pointSizeAbsolute));
    d->fields.push_back(
        choiceField("Tamanho em", {"% da tela", "Unidades"}, doc.pointSizeAbsolute ? "Unidades" : "% da tela"));
    d->onChange = [](Editor&, Dialog& self, int field) {
        if (field == 2 && self.fields.size() > 2)
            self.fields[1] = sizedFor(self.fields[1], self.fields[2].value == "Unidades");
    };
    d->preview = [](Editor&, Painter& p, Dialog& self, double x, double y, double, double h) {
        int32_t s = symbolIndex(self.fields[0].value);
        if (s < 0) s = 1;
        for (int j = 0; j < 4; ++j) drawPointSymbol(p, s, x + 24 + 34 * j, y + h / 2, 8 + 4 * j, aciColor(7));
    };
    d->onOk = [](Editor& e, Dialog& self) {
        int32_t s = symbolIndex(self.fields[0].value);
        if (s >= 0) e.doc.pointDisplay = s;
        const bool absolute = self.fields[2].value == "Unidades";
        std::string shown = self.fields[1].value; // the size as typed, unless the range changed it
        double v = 0;
        if (parseNum(shown, v) && v > 0) {
            if (!absolute || parseSize(shown, v)) e.doc.pointSize = v; // a percent is bounded below
            else e.warn("Tamanho fora do intervalo: " + shown);
        }
        e.doc.pointSizeAbsolute = absolute;
        // No more than the whole screen, also for a size in units kept when switching to percent.
        if (!absolute && e.doc.pointSize > kScreenPercentMax) {
            e.doc.pointSize = kScreenPercentMax;
            shown = fmtNumTrim(kScreenPercentMax, 3);
        }
        e.markChanged();
        e.print("Pontos CAD: " + self.fields[0].value + ", tamanho " + shown + (absolute ? " unid." : " % da tela") +
                ".");
    };
    pushDialog(std::move(d));
}

} // namespace kz
