// The norms dialog: the drawing's norm profile in five tabs (model, road, slopes, soils,
// terrain), presets and profile files read into the fields, and the design values that follow
// from them while the user types.
#include "core/norms/norms_dialog.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/norm_text.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/io/files/atomic_write.h"
#include "core/norms/norm_formulas.h"
#include "core/norms/norm_presets.h"

namespace kz {

namespace {

using F = DialogField;

// The position in this list is the level stored in the profile and passed to fsMinimumFor, so Alto
// must stay at 0 and Baixo at 2.
const std::vector<std::string>& levelChoices() {
    static const std::vector<std::string> list = {"Alto", "Medio", "Baixo"};
    return list;
}
const std::vector<std::string>& confirmChoices() {
    // applyNormsDialog acts on the position, not the text: 1 verifies the project and 2 exports
    // the profile.
    static const std::vector<std::string> list = {"Aplicar", "Aplicar e verificar o projeto",
                                                  "Aplicar e exportar perfil (.kzn)"};
    return list;
}
const std::vector<std::string>& markChoices() {
    static const std::vector<std::string> list = {"Atencao, alerta e critico", "Alerta e critico", "So critico"};
    return list;
}

// One profile field shown in the dialog: its index, how many decimals, and where it lives.
struct NumberRow {
    int field;
    int decimals;
    // A pointer to member lets one table drive both directions: fillNormsDialog reads the profile
    // through it and readNormsDialog writes through it.
    double NormProfile::*value;
};
// The gaps in the field numbers are the check boxes, choices and info lines, which are handled
// apart. A number missing here would be neither filled from the profile nor read back.
const NumberRow kNumbers[] = {
    {6, 0, &NormProfile::velocidade},         {7, 2, &NormProfile::superelevacaoMax},
    {8, 3, &NormProfile::atritoMax},          {9, 2, &NormProfile::rampaMax},
    {10, 2, &NormProfile::rampaMin},          {11, 1, &NormProfile::kConvexa},
    {12, 1, &NormProfile::kConcava},          {13, 2, &NormProfile::larguraFaixa},
    {15, 2, &NormProfile::rampaAcessivelMax}, {18, 2, &NormProfile::corteHv},
    {19, 2, &NormProfile::aterroHv},          {20, 2, &NormProfile::alturaBerma},
    {23, 2, &NormProfile::fsMin},             {27, 1, &NormProfile::coesao},
    {28, 1, &NormProfile::atritoGraus},       {29, 1, &NormProfile::pesoEspecifico},
    {30, 1, &NormProfile::aterroCoesao},      {31, 1, &NormProfile::aterroAtrito},
    {32, 1, &NormProfile::aterroPeso},        {33, 2, &NormProfile::ru},
    {34, 2, &NormProfile::profRuptura},       {36, 1, &NormProfile::declividadeLoteamento},
    {37, 1, &NormProfile::appGraus},          {38, 1, &NormProfile::usoRestritoGraus},
    {39, 0, &NormProfile::areaMinM2},         {41, 1, &NormProfile::desnivelMin},
};
struct CheckRow {
    int field;
    bool NormProfile::*value;
};
const CheckRow kChecks[] = {{5, &NormProfile::rodovia},   {14, &NormProfile::acessibilidade},
                            {17, &NormProfile::taludes},  {24, &NormProfile::alertaAutomatico},
                            {35, &NormProfile::terrenoNatural}};

// As every dialog shows a number (commaNumberText): "1,5", a whole number without decimals.
std::string numberText(double v, int decimals) { return commaNumberText(v, decimals); }
void setNumber(Dialog& d, size_t i, double v, int decimals) {
    if (i < d.fields.size()) d.fields[i].value = numberText(v, decimals);
}
// Leaves out untouched when the field is missing or its text is no number, so the caller's earlier
// value survives a half-typed entry.
bool readNumber(const Dialog& d, size_t i, double& out) {
    double v = 0;
    if (i >= d.fields.size() || !parseNum(d.fields[i].value, v)) return false;
    out = v;
    return true;
}
bool checked(const Dialog& d, size_t i) { return i < d.fields.size() && d.fields[i].value == "1"; }

int clampLevel(int v) { return std::clamp(v, 0, 2); }

F field(int kind, const std::string& label, int tab) {
    F f;
    f.kind = kind;
    f.label = label;
    f.tab = tab;
    return f;
}

} // namespace

// The extra last entry stands for a profile whose name is no preset; choosing it loads nothing.
std::vector<std::string> normsModelChoices() {
    std::vector<std::string> list = normPresetNames();
    list.push_back("Personalizado");
    return list;
}

// Builds the fields in a fixed order, then fills them from the profile, and only then computes the
// result lines, which are derived from the field texts.
Dialog makeNormsDialog(const NormProfile& profile) {
    Dialog d;
    d.title = "Normas do projeto";
    d.command = "NORMAS";
    d.width = 600;
    d.subtitle = "Modelos de referencia (DNIT, NBR, leis). Confira com a edicao vigente e com o orgao contratante.";
    d.tabs = {"Modelo", "Rodovia (DNIT)", "Taludes (NBR 11682)", "Solos", "Terreno"};
    // A row's position is the field index used by kNumbers, kChecks and the literal indices in the
    // functions below. New rows therefore go at the end, whatever their tab, as rows 40 (tab 0)
    // and 41 (tab 4) do; one inserted in the middle would shift the later indices. The size 42 is
    // also the count that the functions below test before indexing.
    const struct {
        int kind;
        const char* label;
        int tab;
    } rows[42] = {
        {F::kChoice, "Modelo de norma", 0},
        {F::kText, "Nome do perfil", 0},
        {F::kFile, "Importar perfil (.kzn)", 0},
        {F::kChoice, "Ao confirmar", 0},
        {F::kInfo, "Importante", 0},
        {F::kCheck, "Verificar rodovia (curvas, rampas, curvas verticais)", 1},
        {F::kNumber, "Velocidade diretriz (km/h)", 1},
        {F::kNumber, "Superelevacao maxima (%)", 1},
        {F::kNumber, "Atrito transversal maximo (0 = tabela)", 1},
        {F::kNumber, "Rampa maxima (%)", 1},
        {F::kNumber, "Rampa minima para drenagem (%)", 1},
        {F::kNumber, "K minimo convexa (0 = tabela)", 1},
        {F::kNumber, "K minimo concava (0 = tabela)", 1},
        {F::kNumber, "Largura da faixa (m)", 1},
        {F::kCheck, "Rampas acessiveis (NBR 9050)", 1},
        {F::kNumber, "Rampa acessivel maxima (%)", 1},
        {F::kInfo, "Resultado", 1},
        {F::kCheck, "Verificar taludes das superficies de projeto", 2},
        {F::kNumber, "Corte: inclinacao maxima H:V (1 = 1:1)", 2},
        {F::kNumber, "Aterro: inclinacao maxima H:V (1,5 = 1,5:1)", 2},
        {F::kNumber, "Altura maxima sem berma (m)", 2},
        {F::kChoice, "Seguranca contra perda de vidas", 2},
        {F::kChoice, "Seguranca contra danos materiais", 2},
        {F::kNumber, "FS minimo (NBR 11682)", 2},
        {F::kCheck, "Alerta automatico de instabilidade (TALUDE, CORREDOR, NIVELAR)", 2},
        {F::kInfo, "FS nos limites", 2},
        {F::kChoice, "Solo do corte (valores tipicos)", 3},
        {F::kNumber, "Corte: coesao c' (kPa)", 3},
        {F::kNumber, "Corte: angulo de atrito (graus)", 3},
        {F::kNumber, "Corte: peso especifico (kN/m3)", 3},
        {F::kNumber, "Aterro: coesao c' (kPa)", 3},
        {F::kNumber, "Aterro: angulo de atrito (graus)", 3},
        {F::kNumber, "Aterro: peso especifico (kN/m3)", 3},
        {F::kNumber, "Poropressao ru (0 = seco, 0,5 = saturado)", 3},
        {F::kNumber, "Profundidade da ruptura (m)", 3},
        {F::kCheck, "Encostas naturais (informativo; areas de obra ficam de fora)", 4},
        {F::kNumber, "Loteamento: declividade maxima (%) - Lei 6.766 (0 = nao)", 4},
        {F::kNumber, "APP: encosta acima de (graus) - Lei 12.651", 4},
        {F::kNumber, "Uso restrito a partir de (graus) - Lei 12.651 art. 11", 4},
        {F::kNumber, "Area minima de uma mancha (m2)", 4},
        {F::kChoice, "Marcar no desenho", 0},
        {F::kNumber, "Desnivel minimo da encosta (m)", 4},
    };
    for (const auto& r : rows) d.fields.push_back(field(r.kind, r.label, r.tab));
    // The values the checks can work with: a speed of the design tables, slopes that are no
    // vertical wall, a soil that weighs. One outside is refused at OK, never moved into them.
    d.fields[6] = d.fields[6].within(20, 150);
    // HUGE_VAL leaves the upper end open. These lower limits are the same as the floors in
    // readNormsDialog, so change both together.
    d.fields[18] = d.fields[18].within(0.1, HUGE_VAL);
    d.fields[19] = d.fields[19].within(0.1, HUGE_VAL);
    d.fields[29] = d.fields[29].within(1, HUGE_VAL);
    d.fields[32] = d.fields[32].within(1, HUGE_VAL);
    d.fields[0].options = normsModelChoices();
    d.fields[2].options = {"Perfil de normas (*.kzn)|*.kzn|Todos (*.*)|*.*"};
    d.fields[2].hint = "Arquivo texto chave=valor exportado por outro projeto ou pela empresa";
    d.fields[3].options = confirmChoices();
    d.fields[3].value = confirmChoices()[0];
    d.fields[4].value = "Valores de pre-projeto. O FS por talude infinito nao substitui analise geotecnica.";
    d.fields[21].options = levelChoices();
    d.fields[22].options = levelChoices();
    d.fields[26].options = soilNames();
    d.fields[40].options = markChoices();
    fillNormsDialog(d, profile);
    updateNormsResults(d, profile);
    return d;
}

// Overwrites the fields of the whole profile, so loading a preset or a file replaces what was
// typed. The confirm action and the file path are not part of the profile and stay.
void fillNormsDialog(Dialog& d, const NormProfile& p) {
    if (d.fields.size() < 42) return;
    const std::vector<std::string> models = normsModelChoices();
    // Only the name decides the model shown; the name field beside it keeps the profile's own name
    // even when this one reads Personalizado.
    d.fields[0].value = std::find(models.begin(), models.end(), p.nome) != models.end() ? p.nome : "Personalizado";
    d.fields[1].value = p.nome;
    for (const NumberRow& r : kNumbers) setNumber(d, size_t(r.field), p.*r.value, r.decimals);
    for (const CheckRow& r : kChecks) d.fields[size_t(r.field)].value.assign(1, p.*r.value ? '1' : '0');
    d.fields[21].value = levelChoices()[size_t(clampLevel(p.nivelVidas))];
    d.fields[22].value = levelChoices()[size_t(clampLevel(p.nivelMateriais))];
    const std::vector<std::string>& soils = soilNames();
    // A stored soil outside 0..6 is moved to the nearest end, since it indexes the list directly.
    d.fields[26].value = soils[size_t(std::clamp(p.solo, 0, int32_t(soils.size()) - 1))];
    // The profile counts severities from 1 and the list from 0: a stored 2 selects entry 1,
    // "Alerta e critico". readNormsDialog adds the 1 back.
    d.fields[40].value = markChoices()[size_t(clampLevel(p.marcarAPartir - 1))];
}

// Starts from base and replaces only what the dialog can supply, so profile members without a
// field, and numbers that do not parse, keep base's value. It changes neither the dialog nor the
// drawing, which lets updateNormsResults call it on unfinished input.
NormProfile readNormsDialog(const Dialog& d, const NormProfile& base) {
    NormProfile p = base;
    if (d.fields.size() < 42) return p;
    p.nome = d.fields[1].value.empty() ? "Personalizado" : d.fields[1].value;
    for (const CheckRow& r : kChecks) p.*r.value = checked(d, size_t(r.field));
    for (const NumberRow& r : kNumbers) {
        // The two H:V slopes are read by parseScale instead of parseNum, and a ratio of zero or
        // less is ignored, keeping base's. The continue stops the plain reader from handling the
        // same text again.
        if (r.field == 18 || r.field == 19) {
            double ratio = 0;
            if (parseScale(d.fields[size_t(r.field)].value, ratio) && ratio > 0) p.*r.value = ratio;
            continue;
        }
        readNumber(d, size_t(r.field), p.*r.value);
    }
    p.nivelVidas = d.choiceAt(21);
    p.nivelMateriais = d.choiceAt(22);
    p.solo = d.choiceAt(26);
    p.marcarAPartir = d.choiceAt(40) + 1;
    // Result lines are computed from text still being typed, before OK has checked any range.
    // These limits keep the divisions by slope ratio and unit weight finite: a speed typed as 5
    // counts as 20, and a cut ratio of 0,05 as 0,1.
    p.velocidade = std::clamp(p.velocidade, 20.0, 150.0);
    p.corteHv = std::max(p.corteHv, 0.1);
    p.aterroHv = std::max(p.aterroHv, 0.1);
    p.pesoEspecifico = std::max(p.pesoEspecifico, 1.0);
    p.aterroPeso = std::max(p.aterroPeso, 1.0);
    return p;
}

// Recomputes the two info lines, fields 16 and 25, from the current texts and writes no other
// field, so it can run after any change.
void updateNormsResults(Dialog& d, const NormProfile& base) {
    if (d.fields.size() < 42) return;
    const NormProfile p = readNormsDialog(d, base);
    std::string road = "Rmin ";
    road += formatComma(minRadius(p), 0);
    road += " m  |  K conv. ";
    // A K of 0 means the table's value at the design speed. With both at 0 and 100 km/h, the line
    // shows 58 for crest, 36 for sag and a DVP of 155 m.
    road += formatComma(p.kConvexa > 0 ? p.kConvexa : kCrestFor(p.velocidade), 0);
    road += " / conc. ";
    road += formatComma(p.kConcava > 0 ? p.kConcava : kSagFor(p.velocidade), 0);
    road += "  |  DVP ";
    road += formatComma(stoppingDistanceFor(p.velocidade), 0);
    road += " m";
    d.fields[16].value = road;
    // Tests the steepest cut the profile permits at the full rupture depth. The ratio is
    // horizontal per vertical, so its inverse is the tangent of the slope angle: 1,5 gives about
    // 33.7 degrees. The fill below is treated alike with its own soil.
    const double cut = infiniteSlopeFs(p.coesao, p.atritoGraus, p.pesoEspecifico, p.profRuptura,
                                       std::atan(1 / p.corteHv), p.ru);
    const double fill = infiniteSlopeFs(p.aterroCoesao, p.aterroAtrito, p.aterroPeso, p.profRuptura,
                                        std::atan(1 / p.aterroHv), p.ru);
    std::string slopes = "corte ";
    slopes += formatComma(cut, 2);
    slopes += "  |  aterro ";
    slopes += formatComma(fill, 2);
    slopes += "  (minimo ";
    slopes += formatComma(p.fsMin, 2);
    slopes += ")";
    d.fields[25].value = slopes;
}

// Reacts to a finished change of one field by rewriting the fields that depend on it, then
// refreshes the results. Nothing reaches the drawing here; applyNormsDialog does that.
void normsDialogChanged(const NormProfile& base, Editor& editor, Dialog& d, int index) {
    if (d.fields.size() < 42) return;
    if (index == 0 && d.fields[0].value != "Personalizado") {
        // Presets start from a default profile, so soils, terrain limits and other members the
        // preset does not set return to their defaults too.
        fillNormsDialog(d, normPreset(d.fields[0].value));
    } else if (index == 2 && !d.fields[2].value.empty()) {
        std::string text, error;
        // Seeded from the dialog rather than the drawing, so keys absent from the file keep what
        // the user has typed. If reading fails, this copy is dropped and the fields stay as they
        // were.
        NormProfile read = readNormsDialog(d, base);
        if (readWholeFile(d.fields[2].value, text, error, size_t(1) << 20) && normFromText(text, read)) {
            fillNormsDialog(d, read);
            editor.print("Perfil lido: " + read.nome + " (confirme com OK).");
        } else {
            editor.warn("Arquivo de normas nao reconhecido.");
        }
    } else if (index == 21 || index == 22) {
        // Choosing a level replaces the typed minimum: Alto with Medio gives 1,5 and Medio with
        // Medio gives 1,4. The field can still be edited afterwards.
        d.fields[23].value = commaNumberText(fsMinimumFor(d.choiceAt(21), d.choiceAt(22)), 2);
    } else if (index == 26) {
        double c = 0, phi = 0, gamma = 0;
        // The outputs are loaded from the fields first because soilParams writes nothing for
        // "Personalizado (ensaios)"; without this, that choice would put zeros in place of the
        // test values. "Areia compacta" (3) gives 0, 33 and 19.
        if (readNumber(d, 27, c) && readNumber(d, 28, phi) && readNumber(d, 29, gamma)) {
            soilParams(d.choiceAt(26), c, phi, gamma);
            d.fields[27].value = commaNumberText(c, 1);
            d.fields[28].value = commaNumberText(phi, 1);
            d.fields[29].value = commaNumberText(gamma, 1);
        }
    }
    // Runs after every branch, and also for fields that have none, such as a check box or a plain
    // number.
    updateNormsResults(d, base);
}

void applyNormsDialog(Editor& editor, const Dialog& d) {
    // The undo step must be taken before the profile is replaced, or undo would return to the new
    // values.
    editor.pushUndo();
    // The base is the drawing's profile at the moment of OK, not the copy taken when the dialog
    // opened.
    editor.doc.norm = readNormsDialog(d, editor.doc.norm);
    editor.markChanged(Change::Drawing);
    editor.print("Perfil de normas: " + editor.doc.norm.nome + ".");
    const int action = d.fields.size() > 3 ? d.choiceAt(3) : 0;
    // Both follow-ups come after the profile is stored, because they work on the drawing: the
    // export writes doc.norm, so it gets the values just confirmed.
    if (action == 1) editor.verifyProjectCommand();
    else if (action == 2) editor.runCommand("EXPORTARNORMA");
}

void openNormsDialog(Editor& editor) {
    const NormProfile base = editor.doc.norm;
    auto d = std::make_unique<Dialog>(makeNormsDialog(base));
    // The callbacks hold their own copy of base, since they run after this function has returned
    // and a reference to the local would dangle. A finished change may rewrite other fields, while
    // an edit in progress only refreshes the results, so typing is not overwritten.
    d->onChange = [base](Editor& e, Dialog& dialog, int index) { normsDialogChanged(base, e, dialog, index); };
    d->onEdit = [base](Editor&, Dialog& dialog, int) { updateNormsResults(dialog, base); };
    d->onOk = [](Editor& e, Dialog& dialog) { applyNormsDialog(e, dialog); };
    // The editor takes ownership of the dialog; d is empty after this line.
    editor.pushDialog(std::move(d));
}

} // namespace kz
