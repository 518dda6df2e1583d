// ESTILOCOTA: the dimension-style dialog. Pick a style, edit it on four tabs with a live sample,
// and on OK update it, copy it into a new one, rename, delete, make current or assign it to the
// selected dimensions. A dimension's own colour is never overwritten by editing its style.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/commands/dims/dim_style_dialog.h"
#include "core/commands/settings/module_services.h"
#include "core/document/editor/editor.h"
#include "core/document/model/aci_color.h"
#include "core/paint/contrast.h"
#include "core/document/model/dim_style.h"
#include "core/document/model/dim_text.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/document/view/draw_entity.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"

namespace kz {

namespace {

// This text is both the label in the list and the value the code compares with to know that a new
// style is being made, so both uses must go through the constant.
constexpr const char* kNewStyle = "+ Novo estilo (copia deste)";
constexpr const char* kAnnotative = "Anotativa (acompanha a escala)";
constexpr const char* kFixed = "Fixa (unidades do desenho)";
// The index in this list is the value stored in textPosition, so reordering the entries would
// change the meaning of existing styles.
constexpr const char* kPositions[] = {"Acima da linha", "Centrado na linha", "Abaixo da linha"};
// Entries 1 to 3 are matched by index when the dialog is read. Entry 0 leaves factor, suffix and
// decimals as typed.
constexpr const char* kUnits[] = {"(manter)", "Metros", "Centimetros", "Milimetros"};
constexpr const char* kAngleFormats[] = {"Graus min seg", "Graus decimais"};

std::string sizeText(double v) { return commaNumberText(v, 3); }

// A typed number, read locale-free; false for no number or one beyond any sensible size.
bool number(const Dialog& d, size_t i, double& v) {
    return i < d.fields.size() && parseNum(d.fields[i].value, v) && std::isfinite(v) && std::fabs(v) <= 1e9;
}

bool on(const Dialog& d, size_t i) { return i < d.fields.size() && d.fields[i].value == "1"; }

// A text that is not in the list gives back keep, so an unknown choice leaves the style's present
// value in place.
int32_t indexIn(const std::string& v, const std::vector<std::string>& names, int32_t keep) {
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k] == v) return int32_t(k);
    return keep;
}

// An unreadable field keeps the present colour, while a readable number outside 1 to 255 means by
// layer: 5 stays 5, 300 becomes 256, and 3.7 is cut to 3.
int32_t colorIn(const Dialog& d, size_t i, int32_t keep) {
    double v = 0;
    if (!number(d, i, v)) return keep;
    return v >= 1 && v <= 255 ? int32_t(v) : 256; // 0 (Automatica) and anything else: ByLayer
}

std::vector<std::string> list(const char* const* first, const char* const* last) { return stringList(first, last); }

// Ids in the selection that no longer resolve to an entity are skipped, as are objects that are
// not dimensions.
int32_t selectedDimensions(const Editor& ed) {
    int32_t n = 0;
    for (int32_t id : ed.selection)
        if (const Entity* e = ed.doc.findEntity(id); e && e->type == EntDimension) ++n;
    return n;
}

} // namespace

std::string dimTextHeightNote(const Editor& ed, const DimStyle& s) {
    // A scale of zero or less counts as 1, which keeps the division below valid.
    const int32_t a = ed.doc.annotationScale > 0 ? ed.doc.annotationScale : 1;
    // Metres in the drawing to millimetres on paper: a height of 0.25 at 1:100 is 1000 * 0.25 /
    // 100 = 2.5 mm.
    const std::string p = formatComma(1000 * s.textHeight / a, 2);
    if (s.annotative)
        return "Texto " + p + " mm no papel em 1:" + std::to_string(a) +
            " (muda junto com a escala de anotacao e nas vistas anotativas)";
    return "Texto " + formatComma(s.textHeight, 3) + " m no desenho (" + p + " mm no papel em 1:" + std::to_string(a) +
        "); nao muda com a escala";
}

std::string newDimStyleName(const Document& doc) {
    // The search ends because the table is finite: with k styles, one of the first k + 1 names
    // must be free. With "Estilo 1" and "Estilo 3" taken it returns "Estilo 2".
    for (int n = 1;; ++n) {
        const std::string name = "Estilo " + std::to_string(n);
        if (std::none_of(doc.dimStyles.begin(), doc.dimStyles.end(), [&](const DimStyle& s) { return s.name == name; }))
            return name;
    }
}

// Starts from the base style and replaces a value only when its field reads and passes its limit,
// so a half-typed or refused number leaves the base value. That makes it usable while the user is
// still typing, for the sample and the paper note, as well as on OK. The field numbers follow the
// order in which openDimStyleDialog adds them.
DimStyle dimStyleFromDialog(const Dialog& d, DimStyle s) {
    // With an incomplete field list the base comes back unchanged; past this test the fixed
    // indices below are in range.
    if (d.fields.size() < 34) return s;
    double v = 0;
    s.annotative = d.fields[2].value != kFixed;
    if (number(d, 7, v) && v > 0) s.textHeight = v;
    if (number(d, 8, v) && v >= 0) s.textGap = v;
    s.arrowKind = indexIn(d.fields[9].value, arrowheadNames(), s.arrowKind);
    if (number(d, 10, v) && v > 0) s.arrowSize = v;
    s.color = colorIn(d, 11, s.color);
    s.textColor = colorIn(d, 12, s.textColor);
    s.textPosition = indexIn(d.fields[13].value, list(std::begin(kPositions), std::end(kPositions)), s.textPosition);
    s.textFrame = on(d, 14);
    s.textHorizontal = on(d, 15);
    // Decimals are capped at 8 and cut to a whole number: 12 becomes 8 and 2.9 becomes 2.
    if (number(d, 16, v) && v >= 0) s.decimals = int32_t(std::min(v, 8.0));
    s.decimalComma = on(d, 17);
    s.prefix = d.fields[18].value;
    s.suffix = d.fields[19].value;
    // Zero is refused because it would turn every measurement into 0.
    if (number(d, 20, v) && v != 0) s.measureFactor = v;
    if (number(d, 22, v) && v >= 0) s.roundingStep = v;
    s.suppressTrailingZeros = on(d, 23);
    // The style keeps 0 for decimal degrees and 1 for degrees, minutes and seconds.
    s.angleFormat = d.fields[24].value == kAngleFormats[0] ? 1 : 0;
    if (number(d, 25, v) && v >= 0) s.angleDecimals = int32_t(std::min(v, 4.0));
    if (number(d, 26, v) && v >= 0) s.extensionOffset = v;
    if (number(d, 27, v) && v >= 0) s.extensionBeyond = v;
    if (number(d, 28, v) && v >= 0) s.fixedExtensionLength = v;
    s.hideExtension1 = on(d, 29);
    s.hideExtension2 = on(d, 30);
    if (number(d, 31, v) && v >= 0) s.dimLineExtension = v;
    if (number(d, 32, v) && v > 0) s.baselineSpacing = v;
    s.layer = d.fields[33].value;
    // The unit is read last because it overrides the factor and suffix taken from their own fields
    // above. Choosing millimetres makes a drawn length of 12.345 m show as 12345 mm, hence no
    // decimals in that case.
    const std::string& unit = d.fields[21].value;
    if (unit == kUnits[1]) {
        s.measureFactor = 1;
        s.suffix = " m";
    } else if (unit == kUnits[2]) {
        s.measureFactor = 100;
        s.suffix = " cm";
    } else if (unit == kUnits[3]) {
        s.measureFactor = 1000;
        s.suffix = " mm";
        s.decimals = 0;
    }
    return s;
}

// The reverse of dimStyleFromDialog over the same field numbers. Besides the style it fills two
// things that depend on the drawing: the tick for the current style and the paper note.
void dimStyleToDialog(const Editor& ed, Dialog& d, const DimStyle& s) {
    if (d.fields.size() < 34) return;
    auto set = [&](size_t i, std::string v) { d.fields[i].value = std::move(v); };
    auto check = [&](size_t i, bool b) { set(i, b ? "1" : "0"); };
    // The name goes in through setNameField and is read back with nameTyped, not through the plain
    // value as the other fields are.
    setNameField(d.fields[1], s.name);
    set(2, s.annotative ? kAnnotative : kFixed);
    check(3, s.name == ed.doc.currentDimStyleName);
    // Loading a style clears the delete tick, so a tick set for one style cannot carry over to the
    // next one chosen.
    check(6, false);
    set(5, dimTextHeightNote(ed, s));
    // Sizes are written as text with a decimal comma; number() reads them back through parseNum.
    // The decimals and colours are whole numbers and are written separately below.
    for (auto [i, v] : {std::pair<size_t, double>{7, s.textHeight}, {8, s.textGap}, {10, s.arrowSize},
                        {20, s.measureFactor}, {22, s.roundingStep}, {26, s.extensionOffset}, {27, s.extensionBeyond},
                        {28, s.fixedExtensionLength}, {31, s.dimLineExtension}, {32, s.baselineSpacing}})
        set(i, sizeText(v));
    set(16, std::to_string(s.decimals));
    set(25, std::to_string(s.angleDecimals));
    set(9, arrowheadNames()[size_t(std::clamp(s.arrowKind, 0, 6))]);
    set(11, std::to_string(s.color == 256 ? 0 : s.color));
    set(12, std::to_string(s.textColor == 256 ? 0 : s.textColor));
    set(13, kPositions[std::clamp(s.textPosition, 0, 2)]);
    // The indices clamped just above keep an out-of-range arrow kind or text position from reading
    // past its list.
    check(14, s.textFrame);
    check(15, s.textHorizontal);
    check(17, s.decimalComma);
    set(18, s.prefix);
    set(19, s.suffix);
    set(21, kUnits[0]);
    // The unit field was just reset to its keep entry. Any other entry would make the next read
    // overwrite the style's own factor and suffix.
    check(23, s.suppressTrailingZeros);
    set(24, kAngleFormats[s.angleFormat != 0 ? 0 : 1]);
    check(29, s.hideExtension1);
    check(30, s.hideExtension2);
    set(33, s.layer);
}

namespace {

// Draws from the field values as they stand, so unsaved edits show at once. Only the look is
// sampled: the text is drawn at size 12 and the lines at fixed offsets, whatever sizes the style
// holds.
void drawSample(Editor& ed, Painter& p, const Dialog& d, double x, double y, double w, double h) {
    const DimStyle s = dimStyleFromDialog(d, ed.doc.currentDimStyle());
    Entity sample = makeEntity(EntDimension, "0");
    sample.style = 1;
    // Two origins 12.345 apart, so that decimals, rounding, factor and decimal comma all have
    // digits to act on; the third point is the place of the dimension line.
    sample.vertices = {{0, 0, 0}, {12.345, 0, 0}, {0, 1, 0}};
    const std::string t = dimText(sample, s);
    // A text under the line needs the line higher up to stay inside the panel.
    const double yl = s.textPosition == 2 ? y + h - 23 : y + h - 9, xa = x + 20, xb = x + w - 20, xc = (xa + xb) / 2;
    const double tw = p.textWidth(t, 12);
    // The sample takes the style's colours (colour 7 and "by layer" read as the panel's ink), made
    // to show on the dialog's own panel, light or dark.
    const uint32_t ink = readableOn(s.color >= 1 && s.color <= 255 ? aciColor(s.color) : rgba(235, 235, 235),
                                     d.previewFill);
    p.setPen(ink, 1, false);
    // Centred text needs a gap in the line: with a text 40 wide around x = 100, the line stops at
    // 74 and starts again at 126.
    if (s.textPosition == 1) {
        p.line(xa, yl, xc - tw / 2 - 6, yl);
        p.line(xc + tw / 2 + 6, yl, xb, yl);
    } else {
        p.line(xa, yl, xb, yl);
    }
    if (!s.hideExtension1) p.line(xa, yl + 5, xa, y + 4);
    if (!s.hideExtension2) p.line(xb, yl + 5, xb, y + 4);
    // Kind 4 shows no end marks; the other kinds all share one symbol here.
    if (s.arrowKind != 4) {
        drawPointSymbol(p, 0, xa, yl, 3, ink);
        drawPointSymbol(p, 0, xb, yl, 3, ink);
    }
    const double yt = s.textPosition == 0 ? yl - 4 : s.textPosition == 1 ? yl + 4 : yl + 14;
    // A text colour outside 1 to 255 follows the ink of the line, as the dialog's automatic choice
    // promises.
    const uint32_t tc = s.textColor >= 1 && s.textColor <= 255 ? readableOn(aciColor(s.textColor), d.previewFill) : ink;
    p.text(xc - tw / 2, yt, t, 12, 0, tc);
    if (s.textFrame) {
        p.setPen(tc, 1, false);
        p.polyline({{xc - tw / 2 - 4, yt - 14}, {xc + tw / 2 + 4, yt - 14}, {xc + tw / 2 + 4, yt + 4}, {xc - tw / 2 - 4, yt + 4}},
                   true);
    }
}

// Runs on OK. Deleting is handled first and returns, so the other fields are ignored then.
// Otherwise the style is built and its name checked before the undo step is pushed, which means a
// refused name changes nothing and leaves no empty undo step. References from dimensions to styles
// are by name, so renaming and deleting must both walk the entities.
void applyDimStyleDialog(Editor& ed, const Dialog& d) {
    if (d.fields.size() < 34) return;
    Document& doc = ed.doc;
    const std::string v = d.fields[0].value;
    const bool creating = v == kNewStyle;
    // An existing style must still be in the table; if it is not, nothing is applied.
    if (!creating && !doc.findDimStyle(v)) return;

    if (!creating && on(d, 6)) {
        // Besides the rule shown to the user, this guarantees that front() below has a style to
        // return after the erase.
        if (doc.dimStyles.size() <= 1) return ed.warn("O desenho precisa de pelo menos um estilo de cota.");
        ed.pushUndo();
        const auto it = std::find_if(doc.dimStyles.begin(), doc.dimStyles.end(), [&](const DimStyle& s) { return s.name == v; });
        doc.dimStyles.erase(it);
        // Read after the erase, so deleting the first style itself also works: with A and B,
        // deleting A moves its dimensions to B. The name is copied because it is written into many
        // entities.
        const std::string first = doc.dimStyles.front().name;
        int32_t moved = 0;
        for (size_t i = 0; i < doc.entities.size(); ++i)
            if (const Entity& e = std::as_const(doc.entities)[i]; e.type == EntDimension && e.dimStyle == v) {
                // The test reads through a const view, and the mutable access is used only for
                // entities that really change.
                doc.entities[i].dimStyle = first;
                ++moved;
            }
        if (doc.currentDimStyleName == v) doc.currentDimStyleName = first;
        ed.markChanged();
        return ed.print("Estilo " + v + " excluido; " + std::to_string(moved) + " cota(s) passaram para " + first + ".");
    }

    // A copy, not a reference: the old name and colour are still needed after the table entry is
    // overwritten, and push_back may move the table's elements.
    const DimStyle base = creating ? doc.currentDimStyle() : *doc.findDimStyle(v);
    DimStyle s = dimStyleFromDialog(d, base);
    std::string name = nameTyped(d.fields[1]);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // An empty name is not an error: a new style gets the next free one and an existing style
    // keeps its own.
    if (name.empty()) name = creating ? newDimStyleName(doc) : base.name;
    const DimStyle* clash = doc.findDimStyle(name);
    // A style may keep its own name when edited; a new style may not take any name already in use.
    if (clash && (creating || clash->name != base.name)) return ed.warn("Ja existe um estilo chamado " + name + ".");
    ed.pushUndo();
    s.name = name;
    if (creating) {
        doc.dimStyles.push_back(s);
    } else {
        *doc.findDimStyle(base.name) = s;
        // Every dimension that names the style must follow the rename, and so must the drawing's
        // current name, or they would point to a style that is gone.
        if (name != base.name) {
            for (size_t i = 0; i < doc.entities.size(); ++i)
                if (const Entity& e = std::as_const(doc.entities)[i]; e.type == EntDimension && e.dimStyle == base.name)
                    doc.entities[i].dimStyle = name;
            if (doc.currentDimStyleName == base.name) doc.currentDimStyleName = name;
        }
    }
    // The style's colour reaches its dimensions: those drawn by layer and those that followed the
    // style's old colour take the new one; a colour a dimension was given of its own stays.
    const bool first = doc.dimStyles.front().name == name;
    const int32_t before = creating ? s.color : base.color;
    for (size_t i = 0; i < doc.entities.size(); ++i) {
        const Entity& e = std::as_const(doc.entities)[i];
        if (e.type != EntDimension || !(e.dimStyle == name || (first && e.dimStyle.empty()))) continue;
        // If the style goes from colour 3 to 5, dimensions with 256 or 3 become 5 and one with
        // colour 1 keeps it.
        if (e.color == 256 || e.color == before) doc.entities[i].color = s.color;
    }
    int32_t assigned = 0;
    // Assigning is an explicit choice for the selected dimensions, so here the style's colour
    // replaces even a colour of their own.
    if (on(d, 4))
        for (int32_t id : ed.selection)
            if (Entity* e = doc.findEntity(id); e && e->type == EntDimension) {
                e->dimStyle = name;
                e->color = s.color;
                ++assigned;
            }
    // A new style always becomes current. Clearing the tick on the current style does not take
    // that role away, since nothing else would be named in its place.
    const bool current = creating || on(d, 3);
    if (current) doc.currentDimStyleName = name;
    ed.markChanged();
    std::string msg = std::string(creating ? "Estilo de cota criado: " : "Estilo de cota atualizado: ") + name +
        (s.annotative ? " (anotativa)" : " (fixa)");
    if (assigned > 0) msg += "; aplicado a " + std::to_string(assigned) + " cota(s)";
    if (doc.currentDimStyleName == name) msg += "; e o estilo atual";
    ed.print(msg + ".");
}

} // namespace

void openDimStyleDialog(Editor& ed, const std::string& style) {
    Document& doc = ed.doc;
    // An empty table gets its default style first, so that the list below has an entry to choose.
    if (doc.dimStyles.empty()) doc.currentDimStyle();
    // An empty or unknown style name opens the dialog on the current style.
    const DimStyle initial = !style.empty() && doc.findDimStyle(style) ? *doc.findDimStyle(style) : doc.currentDimStyle();
    const int32_t n = selectedDimensions(ed);
    int32_t dims = 0;
    for (const Entity& e : doc.entities.items()) dims += e.type == EntDimension;
    auto d = std::make_unique<Dialog>();
    d->title = "Estilos de cota";
    d->command = "ESTILOCOTA";
    d->width = 660;
    d->subtitle = std::to_string(dims) + " cota(s) no desenho, " + std::to_string(doc.dimStyles.size()) +
        " estilo(s). Atual: " + doc.currentDimStyleName;
    d->tabs = {"Estilo", "Texto e setas", "Medidas", "Linhas"};
    std::vector<std::string> names;
    for (const DimStyle& s : doc.dimStyles) names.push_back(s.name);
    names.push_back(kNewStyle);
    // The order of these calls is the numbering used by the functions above: the first field added
    // is 0 and the last is 33. Inserting or moving one shifts all later indices, so the reading,
    // the filling, the callbacks and the count of 34 must change with it.
    auto add = [&](DialogField f, int32_t tab) {
        f.tab = tab;
        d->fields.push_back(std::move(f));
    };
    add(choiceField("Estilo", names, initial.name), 0);
    add(textField("Nome", ""), 0);
    add(choiceField("Tamanho", {kAnnotative, kFixed}, kAnnotative), 0);
    add(checkField("Estilo atual (usado nas cotas novas)", false), 0);
    // Ticked in advance only when the caller named a style and at least one dimension is selected.
    // Filling the dialog later does not touch this tick.
    add(checkField("Aplicar as cotas selecionadas (" + std::to_string(n) + ")", n >= 1 && !style.empty()), 0);
    add(infoField("No papel", ""), 0);
    add(checkField("Excluir este estilo (as cotas dele passam para o primeiro estilo)", false), 0);
    // The limits given to the number fields match the tests in dimStyleFromDialog, where a value
    // outside them is skipped or capped.
    add(numberField("Altura do texto", 0).above(0), 1);
    add(numberField("Afastamento do texto", 0).within(0, HUGE_VAL), 1);
    add(choiceField("Ponta", arrowheadNames(), arrowheadNames()[0]), 1);
    add(numberField("Tamanho da ponta", 0).above(0), 1);
    add(colorField("Cor da cota (Automatica = PorCamada)", 0), 1);
    add(colorField("Cor do texto (Automatica = a da cota)", 0), 1);
    add(choiceField("Posicao do texto", list(std::begin(kPositions), std::end(kPositions)), kPositions[0]), 1);
    add(checkField("Moldura em volta do texto", false), 1);
    add(checkField("Texto sempre na horizontal", false), 1);
    add(numberField("Casas decimais", 0).within(0, 8, true), 2);
    add(checkField("Virgula decimal (12,50)", false), 2);
    add(textField("Prefixo", ""), 2);
    add(textField("Sufixo", "", "Ex.: \" m\""), 2);
    add(numberField("Fator de escala da medida", 1, "Ex.: 1000 para mostrar mm num desenho em metros"), 2);
    add(choiceField("Unidade mostrada (desenho em metros)", list(std::begin(kUnits), std::end(kUnits)), kUnits[0]), 2);
    add(numberField("Arredondar a medida (0 = nao)", 0, "Ex.: 0.05 mostra 12.35 para 12.33").within(0, HUGE_VAL), 2);
    add(checkField("Suprimir zeros a direita (12.50 -> 12.5)", false), 2);
    add(choiceField("Angulos", list(std::begin(kAngleFormats), std::end(kAngleFormats)), kAngleFormats[0]), 2);
    add(numberField("Casas dos angulos", 0).within(0, 4, true), 2);
    add(numberField("Afastamento da linha de chamada", 0).within(0, HUGE_VAL), 3);
    add(numberField("Prolongamento alem da cota", 0).within(0, HUGE_VAL), 3);
    add(numberField("Comprimento fixo da linha de chamada (0 = ate o objeto)", 0).within(0, HUGE_VAL), 3);
    add(checkField("Ocultar a 1a linha de chamada", false), 3);
    add(checkField("Ocultar a 2a linha de chamada", false), 3);
    add(numberField("Prolongar a linha de cota alem das chamadas", 0).within(0, HUGE_VAL), 3);
    add(numberField("Espacamento (COTABASE)", 0).above(0), 3);
    add(textField("Camada das cotas (vazio = atual)", ""), 3);
    // The empty texts and zeros above are placeholders; this call puts in the real values and must
    // follow the last add, as it does nothing with fewer than 34 fields.
    dimStyleToDialog(ed, *d, initial);
    // The callbacks capture nothing and work on the editor and dialog they are handed, so they
    // hold no reference to this function's locals.
    d->onChange = [](Editor& e, Dialog& self, int field) {
        if (field == 0) {
            if (self.fields[0].value == kNewStyle) {
                // Choosing the new-style entry keeps the values on screen as the starting point of
                // the copy and changes only the name and two ticks.
                setNameField(self.fields[1], newDimStyleName(e.doc));
                self.fields[3].value.assign(1, '1');
                self.fields[6].value.assign(1, '0');
            } else if (const DimStyle* s = e.doc.findDimStyle(self.fields[0].value)) {
                dimStyleToDialog(e, self, *s);
            }
        } else if (field == 2) {
            self.fields[5].value = dimTextHeightNote(e, dimStyleFromDialog(self, e.doc.currentDimStyle()));
        }
    };
    d->onEdit = [](Editor& e, Dialog& self, int field) {
        // Refreshes the paper note while the height is being typed. If the text does not read as a
        // number, the note falls back to the current style's height.
        if (field == 7) self.fields[5].value = dimTextHeightNote(e, dimStyleFromDialog(self, e.doc.currentDimStyle()));
    };
    d->preview = [](Editor& e, Painter& p, Dialog& self, double x, double y, double w, double h) {
        drawSample(e, p, self, x, y, w, h);
    };
    d->onOk = [](Editor& e, Dialog& self) { applyDimStyleDialog(e, self); };
    ed.pushDialog(std::move(d));
}

} // namespace kz
