// The levelling centre's area form: the remembered LevelSettings on four tabs, the templates that fill
// it, and the base level proposed from the terrain under the areas.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/commands/api/dialog.h"
#include "core/design/grading/levelling/level_center.h"
#include "core/design/grading/levelling/level_templates.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"

namespace kz {

namespace grading {

// Hands back one shared LevelSettings by reference: openAreaLevelForm fills the form's fields from
// it and levelAreas writes the confirmed form into it, so a value changed through this reference
// shows up at the next opening.
LevelSettings& rememberedLevelSettings() { return processCache<LevelSettings>(processState().levelSettings); }

// Works on the dialog's field texts alone; the remembered settings change only when levelAreas
// reads the form. The base level, the swell factor and the output options are not written here, so
// they survive a change of template.
void fillFromTemplate(Dialog& d, int32_t changed) {
    // The setters below index fields without checking, so a form with fewer fields than the enum
    // is refused whole rather than filled in part.
    if (changed != kFormTemplate || d.fields.size() < size_t(kLevelFormFieldCount)) return;
    // The template is found by the text shown in the choice, so the names in levelTemplates must
    // differ from each other: the first match wins.
    const auto t = std::find_if(levelTemplates.begin(), levelTemplates.end(),
                                [&](const LevelTemplate& row) { return d.fields[kFormTemplate].value == row.name; });
    // A negative method marks a row that carries no values to copy.
    if (t == levelTemplates.end() || t->method < 0) return;
    auto set = [&](int32_t i, std::string v) { d.fields[size_t(i)].value = std::move(v); };
    // Check fields hold text, and readLevelForm takes exactly "1" as on.
    auto check = [](bool on) { return std::string(on ? "1" : "0"); };
    set(kFormMethod, levelMethodName(t->method));
    set(kFormCompensated, check(t->compensated));
    set(kFormFallSlope, commaNumberText(t->fallSlope, 3));
    set(kFormFallAzimuth, commaNumberText(t->fallAzimuth, 2));
    set(kFormSlopeX, commaNumberText(t->slopeX, 3));
    set(kFormSlopeY, commaNumberText(t->slopeY, 3));
    set(kFormHeight, commaNumberText(t->heightOverTerrain, 3));
    set(kFormGridSpacing, commaNumberText(t->gridSpacing, 2));
    set(kFormSlopesToTerrain, check(t->slopesToTerrain));
    set(kFormCutSlope, commaNumberText(t->cutSlope, 2));
    set(kFormFillSlope, commaNumberText(t->fillSlope, 2));
}

} // namespace grading

namespace {

using namespace grading;

// The mean terrain elevation at the areas' vertices (a circle's centre), to the centimetre; 0
// when none lies on the terrain.
double meanTerrainLevel(const Editor& ed, const std::vector<int32_t>& ids) {
    const int32_t t = terrainSurfaceIndex(ed);
    if (t < 0) return 0;
    const Surface& terrain = ed.doc.surfaces[size_t(t)];
    double sum = 0;
    size_t n = 0;
    for (int32_t id : ids) {
        const Entity* e = ed.doc.findEntity(id);
        if (!e) continue;
        // Only the centre counts for a circle; the min keeps a circle without vertices from being
        // read past its end.
        const size_t count = e->type == EntCircle ? std::min<size_t>(1, e->vertices.size()) : e->vertices.size();
        for (size_t k = 0; k < count; ++k) {
            double z = 0;
            // A vertex off the terrain is left out of both sum and count. With 100.00 and 101.00
            // on the terrain and a third vertex outside, the mean is 100.50, not 67.00.
            if (terrain.elevationAt(e->vertices[k].xy(), z)) {
                sum += z;
                ++n;
            }
        }
    }
    // For a mean of 101.23456, 10123.456 rounds to 10123 and gives 101.23. The test on n avoids
    // dividing by zero.
    return n == 0 ? 0 : std::round(sum / double(n) * 100) / 100;
}

std::vector<std::string> templateNames() {
    std::vector<std::string> out;
    for (const LevelTemplate& t : levelTemplates) out.emplace_back(t.name);
    return out;
}

template <size_t N> std::vector<std::string> names(const std::array<const char*, N>& table) {
    return stringList(table.data(), table.data() + N);
}

// Takes the field by value and returns it, so a field can be built and put on its tab within one
// push_back.
DialogField onTab(DialogField f, int32_t tab) {
    f.tab = tab;
    return f;
}

} // namespace

void openAreaLevelForm(Editor& ed, const std::vector<int32_t>& areaIds) {
    if (areaIds.empty()) return;
    LevelSettings& settings = rememberedLevelSettings();
    // Zero stands for "not set yet". The proposal goes into the remembered settings at once, so it
    // stays even if the form is not confirmed, and a nonzero one is kept for the next areas.
    if (std::fabs(settings.baseLevel) < 1e-12) settings.baseLevel = meanTerrainLevel(ed, areaIds);

    auto d = std::make_unique<Dialog>();
    d->title = "Central de nivelamento (" + std::to_string(areaIds.size()) + " area(s))";
    d->subtitle = "O mesmo metodo e variaveis sao aplicados a cada area selecionada; cada uma gera superficie e "
                  "volume proprios";
    d->okLabel = "Nivelar";
    d->command = "NIVELAMENTO";
    d->width = 760;
    d->tabs = {"Metodo", "Variaveis", "Taludes e volumes", "Saidas"};
    std::vector<DialogField>& f = d->fields;
    // Both remembered choices index name tables below, so they are first clamped to a valid entry.
    const int32_t method = std::clamp(settings.method, 0, int32_t(levelMethodNames.size()) - 1);
    const int32_t direction = std::clamp(settings.sectionDirection, 0, int32_t(sectionDirectionNames.size()) - 1);
    // From here the push order must follow LevelFormField, because readLevelForm and
    // fillFromTemplate address fields by position. The two info fields take positions too (4 and
    // 23); a field added or moved here needs the same change in the enum. The template choice
    // starts on the first row each time, while the other fields show remembered values.
    f.push_back(onTab(choiceField("Modelo pronto", templateNames(), levelTemplates[0].name), 0));
    f.push_back(onTab(choiceField("Metodo", names(levelMethodNames), levelMethodNames[size_t(method)]), 0));
    f.push_back(onTab(checkField("Cota compensada: corte x fator = aterro (ignora a cota base)", settings.compensated), 0));
    f.push_back(onTab(numberField("Cota base no centro (m)", settings.baseLevel, 3, ""), 0));
    f.push_back(onTab(infoField("Dica", "Metodo pelos vertices: edite as cotas com LRELEV"), 0));
    f.push_back(onTab(numberField("Declividade de caimento (%)", settings.fallSlope, 3, ""), 1));
    f.push_back(onTab(numberField("Azimute do caimento (graus; 0 = Norte)", settings.fallAzimuth, 2, ""), 1));
    f.push_back(onTab(numberField("Declividade em X / Leste (%)", settings.slopeX, 3, ""), 1));
    f.push_back(onTab(numberField("Declividade em Y / Norte (%)", settings.slopeY, 3, ""), 1));
    f.push_back(onTab(numberField("Altura sobre o terreno (m)", settings.heightOverTerrain, 3, ""), 1));
    // The same 0.25 floor is applied again in readLevelForm, as are the other lower limits set
    // here; change both together.
    f.push_back(onTab(numberField("Espacamento da malha (m)", settings.gridSpacing, 2, "").within(0.25, HUGE_VAL), 1));
    f.push_back(onTab(checkField("Projetar taludes ate o terreno", settings.slopesToTerrain), 2));
    // Horizontal run per unit of height: 1.5 means 1.5 m across for 1 m of rise. On reading, a
    // ratio such as "3:2" is accepted as well.
    f.push_back(onTab(numberField("Talude de corte (H para 1 V)", settings.cutSlope, 2, "").within(0.05, HUGE_VAL), 2));
    f.push_back(onTab(numberField("Talude de aterro (H para 1 V)", settings.fillSlope, 2, "").within(0.05, HUGE_VAL), 2));
    f.push_back(onTab(numberField("Fator corte -> aterro (empolamento)", settings.swellFactor, 3, "").within(0.1, HUGE_VAL), 2));
    f.push_back(onTab(checkField("Rotulos na malha (terreno, projeto, corte/aterro)", settings.gridLabels), 3));
    f.push_back(onTab(checkField("Criar terreno modificado (terreno + projeto)", settings.modifiedTerrain), 3));
    f.push_back(onTab(checkField("Inserir quadro-resumo", settings.summaryTable), 3));
    f.push_back(onTab(
        checkField("Secoes transversais com graficos (corte/aterro, como na PLATAFORMA)", settings.sectionGraphs), 3));
    f.push_back(onTab(
        choiceField("Direcao das secoes", names(sectionDirectionNames), sectionDirectionNames[size_t(direction)]), 3));
    f.push_back(onTab(numberField("Intervalo entre secoes (m; 0 = automatico)", settings.sectionInterval, 2, "").within(0, HUGE_VAL), 3));
    f.push_back(onTab(numberField("Numero de secoes radiais", settings.radialCount, 0, "").within(1, 36, true), 3));
    f.push_back(onTab(numberField("Exagero vertical das secoes (0 = automatico)", settings.sectionExaggeration, 2, "").within(0, HUGE_VAL), 3));
    f.push_back(onTab(infoField("Estilo", "ESTILOSECAO muda cores, escala, grade e rotulos dos graficos"), 3));
    // The ids are copied because the form outlives this call and the caller's vector may not.
    // levelAreas looks each one up again and skips those no longer in the drawing.
    d->onOk = [ids = areaIds](Editor& e, Dialog& dialog) { levelAreas(e, dialog, ids); };
    // Runs for changes to other fields too, but only position 0 has an effect, so values edited
    // after picking a template stay as typed.
    d->onChange = [](Editor&, Dialog& dialog, int changed) { fillFromTemplate(dialog, changed); };
    // Ownership passes to the editor here; d and the reference f must not be used afterwards.
    ed.pushDialog(std::move(d));
}

} // namespace kz
