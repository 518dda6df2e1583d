// The dialogs of DRENTRECHO, DRENCAIXA and DRENREDE: every OK ends in the same apply as the
// command line, so both paths store the same records.
#include "core/design/drainage/drn_dialogs.h"

#include <algorithm>
#include <memory>

#include "core/commands/api/dialog.h"
#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_network.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"

namespace kz {

namespace {

// The position in this list is the section type itself, since drnReachFromDialog stores the chosen
// index as r.t. The names must stay in type order; nodeNames follows the same rule.
std::vector<std::string> sectionNames() {
    std::vector<std::string> out;
    for (int32_t t = 0; t < 8; ++t) out.push_back(drnSectionName(t));
    return out;
}

std::vector<std::string> nodeNames() {
    std::vector<std::string> out;
    for (int32_t t = 0; t < 8; ++t) out.push_back(drnNodeTypeName(t));
    return out;
}

// The chosen index is stored as rv, so the options keep the order of drainageLinings.
std::vector<std::string> liningOptions() {
    std::vector<std::string> out;
    for (const DrnLining& l : drainageLinings())
        out.push_back(std::string(l.name) + " (n " + formatComma(l.n, 3) + ", Vmax " + formatComma(l.vmax, 1) + " m/s)");
    return out;
}

// The order carries meaning: index 1 is the reversed direction, and the index into kElevations is
// the value of el that computeInverts tests.
const char* const kDirections[] = {"Como a linha foi desenhada", "Invertido"};
const char* const kElevations[] = {"Automaticas (terreno e recobrimento)", "Da polilinha (z dos vertices)",
                                   "Digitadas"};

DialogField on(DialogField f, int32_t tab) {
    f.tab = tab;
    return f;
}

// The number of field i (an untouched one as it was stored), or the fallback when its text is
// no number.
double fieldNumber(const Dialog& d, size_t i, double fallback) { return d.numberAt(i, fallback); }

// NaN fails the comparison and gives 0 as well.
double positiveOrZero(double v) { return v > 0 ? v : 0; }

} // namespace

// Builds a reach from the fields by position, so the indexes must match the list in
// offerReachDialog; a field inserted there shifts all that follow it. Lengths get a lower limit
// here too, so a text that slipped past the dialog's own range cannot give a section without size.
DrnReach drnReachFromDialog(const Dialog& d) {
    DrnReach r;
    r.vx = 0;
    r.t = d.choiceAt(0);
    r.D = std::max(fieldNumber(d, 1, 0.6), 0.05);
    r.b = std::max(fieldNumber(d, 2, 0.5), 0.05);
    r.h = std::max(fieldNumber(d, 3, 0.5), 0.02);
    r.z = positiveOrZero(fieldNumber(d, 4, 1));
    r.rv = d.choiceAt(5);
    r.n = positiveOrZero(fieldNumber(d, 6, 0));
    r.A = positiveOrZero(fieldNumber(d, 7, 0));
    // Not clamped, because a negative C tells the calculation to use the network's default. The
    // cover in field 14 is left negative for the same reason.
    r.C = fieldNumber(d, 8, -1);
    r.Qx = positiveOrZero(fieldNumber(d, 9, 0));
    r.inv = d.choiceAt(10);
    r.el = d.choiceAt(11);
    r.zi = fieldNumber(d, 12, 0);
    r.zf = fieldNumber(d, 13, 0);
    r.cov = fieldNumber(d, 14, -1);
    r.nm = d.fields.size() > 15 ? d.fields[15].value : std::string();
    return r;
}

// When the section type changes, loads the dimensions and lining a new reach of that type starts
// with, replacing what was typed in fields 1 to 6. Flow, levels and name are left alone. The size
// test protects the writes up to index 6.
void drnReachDialogChanged(Dialog& d, int32_t field) {
    if (field != 0 || d.fields.size() < 7) return;
    DrnReach r;
    r.setSectionType(d.choiceAt(0));
    d.fields[1].value = commaNumberText(r.D, 2);
    d.fields[2].value = commaNumberText(r.b, 2);
    d.fields[3].value = commaNumberText(r.h, 2);
    d.fields[4].value = commaNumberText(r.z, 2);
    const std::vector<std::string> linings = liningOptions();
    // The value has to be the option's full text, and the clamp keeps an out-of-range lining index
    // inside the list.
    d.fields[5].value = linings[size_t(std::clamp<int32_t>(r.rv, 0, int32_t(linings.size()) - 1))];
    // A 0 means that n comes from the lining, so an n typed for the previous type does not linger.
    d.fields[6].value.assign(1, '0');
}

// Opens one dialog for all the given reaches, filled from r. Nothing is applied until OK, when the
// same values go to all of ids.
bool offerReachDialog(Editor& ed, const std::vector<int32_t>& ids, const DrnReach& r) {
    auto d = std::make_unique<Dialog>();
    if (ids.size() == 1) d->title = "Trecho de drenagem";
    else d->title.append("Trechos de drenagem (").append(std::to_string(ids.size())).append(")");
    d->subtitle = "Troque o tipo a qualquer momento: valeta aberta, meia-cana, canaleta, galeria ou tubo. Recalcule "
                  "com DRENCALC.";
    d->command = "MANNING";
    d->width = 640;
    d->tabs = {"Secao", "Vazao", "Cotas e sentido"};
    const std::vector<std::string> linings = liningOptions();
    // Sixteen fields, read back by index in drnReachFromDialog and, for the first seven, written
    // by drnReachDialogChanged. The tab number changes where a field appears, not its index. The
    // name starts empty when several reaches are edited, so the name of one is not offered to them
    // all.
    d->fields = {
        on(choiceField("Tipo de secao", sectionNames(), drnSectionName(r.t)), 0),
        on(numberField("Diametro D (m) - tubo e meia-cana", r.D, 2, {}).within(0.05, HUGE_VAL), 0),
        on(numberField("Largura b (m) - fundo / vao", r.b, 2, {}).within(0.05, HUGE_VAL), 0),
        on(numberField("Altura h (m) - valeta, canaleta, galeria, guia da sarjeta", r.h, 2, {}).within(0.02, HUGE_VAL), 0),
        on(numberField("Talude z (H:V) - trapezio/triangulo; sarjeta: 1/declividade transversal", r.z, 2, {})
               .within(0, HUGE_VAL),
           0),
        on(choiceField("Revestimento", linings,
                       linings[size_t(std::clamp<int32_t>(r.rv, 0, int32_t(linings.size()) - 1))]),
           0),
        on(numberField("n de Manning (0 = pelo revestimento)", r.n, 4, {}).within(0, HUGE_VAL), 0),
        on(numberField("Area de contribuicao propria (ha)", r.A, 4,
                       "BACIA mede a area; a das contribuicoes de montante ja entra sozinha")
               .within(0, HUGE_VAL),
           1),
        on(numberField("Coeficiente C (-1 = padrao da rede)", r.C, 2, {}), 1),
        on(numberField("Vazao extra concentrada (L/s)", r.Qx, 1, {}).within(0, HUGE_VAL), 1),
        on(choiceField("Sentido do escoamento", stringList(std::begin(kDirections), std::end(kDirections)),
                       kDirections[r.inv != 0 ? 1 : 0]),
           2),
        on(choiceField("Cotas de fundo", stringList(std::begin(kElevations), std::end(kElevations)),
                       kElevations[r.el == 1 ? 1 : r.el == 2 ? 2 : 0]),
           2),
        on(numberField("Cota de fundo no inicio (digitada)", r.zi, 3, {}), 2),
        on(numberField("Cota de fundo no fim (digitada)", r.zf, 3, {}), 2),
        on(numberField("Recobrimento proprio (m; -1 = da rede)", r.cov, 2, {}), 2),
        on(textField("Nome (vazio = automatico)", ids.size() == 1 ? r.nm : std::string()), 2),
    };
    d->onChange = [](Editor&, Dialog& dialog, int field) { drnReachDialogChanged(dialog, field); };
    // The ids are captured by value because the callback runs after this function has returned and
    // the caller's list may be gone.
    d->onOk = [ids](Editor& editor, Dialog& dialog) {
        applyDrainageReach(editor, ids, drnReachFromDialog(dialog), true);
    };
    ed.pushDialog(std::move(d));
    return true;
}

// Offers type, size and name of one node; a size of 0 leaves it to the rules in computeNode, as
// does an empty name.
bool offerNodeDialog(Editor& ed, const DrnNodeChoice& choice) {
    auto d = std::make_unique<Dialog>();
    d->title = "Caixa de drenagem";
    d->command = "MANNING";
    d->width = 520;
    d->fields = {
        choiceField("Tipo", nodeNames(), drnNodeTypeName(choice.type)),
        numberField("Dimensao interna (m; 0 = automatica)", choice.size, 2, {}).within(0, HUGE_VAL),
        textField("Nome (vazio = automatico)", choice.name),
    };
    // The point is not shown in the dialog, so it is copied into the callback to say which node
    // the answer belongs to. The indexes 0 to 2 follow the field list above.
    d->onOk = [point = choice.point](Editor& editor, Dialog& dialog) {
        DrnNodeChoice c;
        c.point = point;
        c.type = dialog.choiceAt(0);
        c.size = positiveOrZero(fieldNumber(dialog, 1, 0));
        c.name = dialog.fields[2].value;
        applyDrainageNode(editor, c, true);
    };
    ed.pushDialog(std::move(d));
    return true;
}

// Reads the criteria back from the dialog, checks them as a set and stores them. Returns false,
// with a warning and nothing stored, when the check refuses them.
bool saveDrainageCriteriaDialog(Editor& ed, const Dialog& d) {
    DrnNetwork net;
    // The stored criteria are loaded again to serve as fallback, so a field whose text is no
    // number keeps its present value.
    loadDrainageNetwork(ed.doc, net);
    DrnConfig k = net.config;
    // Pointers into the local copy k, in the order of the numeric fields of offerNetworkDialog. A
    // criterion added to one list must go to the same place in the other.
    double* fields[16] = {&k.K,   &k.a,    &k.b,  &k.c,    &k.T,  &k.tc0, &k.C,   &k.Smin,
                          &k.cov, &k.Dmin, &k.yD, &k.yO,   &k.vmin, &k.esp, &k.snap, &k.ex};
    // The offset of one skips the heading, which takes index 0: K is field 1 and ex is field 16.
    for (size_t i = 0; i < 16; ++i) *fields[i] = fieldNumber(d, i + 1, *fields[i]);
    // The check box follows the numbers at index 17; a dialog without that field counts as
    // switched off.
    k.autoSize = d.fields.size() > 17 && d.fields[17].value == "1";
    std::string why;
    // The check works on the copy, before anything is written, so a refused set leaves the
    // drawing's criteria as they were.
    if (!checkDrainageCriteria(k, &why)) {
        ed.warn(why);
        return false;
    }
    storeDrainageCriteria(ed, k);
    // The intensity shown is the one at tc0, which is what the head reaches are calculated with.
    ed.print("Parametros da rede gravados (i = " + fmtComma(k.intensity(k.tc0), 1) + " mm/h para T = " +
             fmtComma(k.T, 0) + " anos e t = " + fmtComma(k.tc0, 0) + " min). DRENCALC recalcula.");
    return true;
}

// Opens the network's criteria, filled with those stored in the drawing. Saving them does not
// recalculate the network.
bool offerNetworkDialog(Editor& ed) {
    DrnNetwork net;
    loadDrainageNetwork(ed.doc, net);
    const DrnConfig& k = net.config;
    auto d = std::make_unique<Dialog>();
    d->title = "Rede de drenagem - parametros";
    d->subtitle = "Metodo racional acumulado (Q = C.i.A/360) e Manning. Valores usuais do Manual de Drenagem do DNIT; "
                  "ajuste a norma local.";
    d->command = "RACIONAL";
    d->width = 620;
    d->tabs = {"Chuva (IDF)", "Criterios"};
    // The heading counts as field 0, and saveDrainageCriteriaDialog relies on these eighteen
    // positions.
    d->fields = {
        on(headingField("i = K . T^a / (t + b)^c   (mm/h; t em minutos). Padrao = Curitiba (exemplo): use a IDF da "
                        "sua cidade (ex.: Pluvio/UFV)."),
           0),
        on(numberField("K", k.K, 3, {}), 0),
        on(numberField("a", k.a, 4, {}), 0),
        on(numberField("b", k.b, 3, {}), 0),
        on(numberField("c", k.c, 4, {}), 0),
        on(numberField("Periodo de retorno T (anos)", k.T, 0, {}), 0),
        on(numberField("Tempo de concentracao inicial nas cabeceiras (min)", k.tc0, 1, {}), 0),
        on(numberField("Coeficiente de escoamento C padrao", k.C, 2,
                       "Pavimento 0.90, telhado 0.95, solo exposto 0.5, grama 0.25, mata 0.15"),
           0),
        on(numberField("Declividade minima (%)", k.Smin, 2, {}), 1),
        on(numberField("Recobrimento minimo dos condutos fechados (m)", k.cov, 2, {}), 1),
        on(numberField("Diametro minimo de tubo (m)", k.Dmin, 2, {}), 1),
        on(numberField("Lamina maxima em conduto fechado (y/D)", k.yD, 2, {}).within(0.1, 1), 1),
        on(numberField("Lamina maxima em canal aberto (fracao da altura)", k.yO, 2, {}).within(0.1, 1), 1),
        on(numberField("Velocidade minima (m/s)", k.vmin, 2, {}), 1),
        on(numberField("Espacamento maximo entre caixas (m)", k.esp, 0, {}), 1),
        on(numberField("Tolerancia para ligar pontas (m)", k.snap, 2, {}).within(0.001, HUGE_VAL), 1),
        on(numberField("Exagero vertical do perfil", k.ex, 0, {}).within(1, HUGE_VAL), 1),
        on(checkField("Dimensionar automaticamente (aumenta a secao que nao comporta)", k.autoSize), 1),
    };
    // The returned flag is not needed here, because a refusal has already been shown as a warning.
    d->onOk = [](Editor& editor, Dialog& dialog) { saveDrainageCriteriaDialog(editor, dialog); };
    ed.pushDialog(std::move(d));
    return true;
}

} // namespace kz
