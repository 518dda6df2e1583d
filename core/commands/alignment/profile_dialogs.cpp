// The profile style dialog "Perfil longitudinal" (which alignment, and the drawing's profile
// style; OK redraws a drawn profile in place or places a new one) and the section style dialog.
// Both read their fields back by position, as the other forms of the program do.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/text/typed_values.h"

namespace kz {

namespace {

// Positions of the profile dialog's fields.
enum ProfileField : int32_t {
    // The order must match the push_back calls in openProfileDialog, because fields are found by
    // index alone. A field inserted in one place and not the other shifts each later value onto
    // the wrong setting.
    pfAlignment,
    pfExaggeration,
    pfTextHeight,
    pfTitle,
    pfGridLines,
    pfGridH,
    pfGridV,
    pfBandStation,
    pfBandTerrain,
    pfBandDesign,
    pfBandCutFill,
    pfBandInterval,
    pfLabelPvis,
    pfLabelRamps,
    pfFill,
    pfGridColor,
    pfTerrainColor,
    pfDesignColor,
    pfTextColor,
    // The last three positions belong to fields shown on the first tab. The tab is set separately
    // through onTab, so position and place on screen are independent.
    pfHScale,
    pfAdaptive,
    pfInPlace,
    pfCount
};

// Positions of the section style dialog's fields.
enum SectionField : int32_t {
    // Must keep the order of the push_back calls in openSectionStyleDialog.
    sfPerColumn,
    sfExaggeration,
    sfTextHeight,
    sfGridInterval,
    sfGridLines,
    sfFrame,
    sfDesignElevations,
    sfAreas,
    sfFill,
    sfGridColor,
    sfTerrainColor,
    sfDesignColor,
    sfTextColor,
    sfHScale,
    sfAdaptive,
    sfCount
};

// Takes the field by value and returns it, so a field can be built and given its tab in one
// expression.
DialogField onTab(DialogField f, int32_t tab) {
    f.tab = tab;
    return f;
}

// Returns a reference, so a position outside the dialog needs an object that outlives the call;
// the static string is that object. A negative index turns into a huge size_t and takes the same
// path.
const std::string& valueAt(const Dialog& d, int32_t i) {
    static const std::string none;
    return size_t(i) < d.fields.size() ? d.fields[size_t(i)].value : none;
}

// A check field holds "1" when ticked; other text, or a position outside the dialog, counts as
// unticked.
bool checkAt(const Dialog& d, int32_t i) { return valueAt(d, i) == "1"; }

// The value's leading optional sign and digits; 0 without digits.
int32_t integerAt(const Dialog& d, int32_t i) {
    const std::string& t = valueAt(d, i);
    size_t k = 0;
    while (k < t.size() && t[k] == ' ') ++k;
    // Leading spaces are skipped, then one sign is read: " -12abc" gives -12.
    bool negative = false;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) negative = t[k++] == '-';
    // Digits stop being taken once v reaches 100000000, so the largest result is 999999999, which
    // fits in int32_t with either sign.
    int64_t v = 0;
    while (k < t.size() && t[k] >= '0' && t[k] <= '9' && v < 100000000) v = v * 10 + (t[k++] - '0');
    return int32_t(negative ? -v : v);
}

// A number read with parseNum, or nothing.
bool numberIn(const Dialog& d, int32_t i, double& out) { return parseNum(valueAt(d, i), out) && std::isfinite(out); }
// Unreadable, infinite, zero and negative entries all become 0, the value the dialog's labels
// offer as automatic or inherited.
double positiveOrZero(const Dialog& d, int32_t i) {
    double v = 0;
    return numberIn(d, i, v) && v > 0 ? v : 0;
}

// The choice field stores a name, so the index is looked up again here. The first alignment of
// that name wins, and an unknown name gives 0, which the caller must still check against the list
// size.
int32_t alignmentChoice(const Editor& e, const Dialog& d) {
    const std::string& name = valueAt(d, pfAlignment);
    for (size_t i = 0; i < e.doc.alignments.size(); ++i)
        if (e.doc.alignments[i].name == name) return int32_t(i);
    return 0;
}

} // namespace

// Turns the selection into an alignment index, either from a selected alignment or from an entity
// on one of its profile layers. Selected ids are tried in order and the first that qualifies wins;
// -1 means none did. With drawnOnly, alignments without a placed profile are passed over.
int32_t Editor::selectedProfileAlignment(bool drawnOnly) const {
    for (int32_t id : selection) {
        for (size_t i = 0; i < doc.alignments.size(); ++i)
            if (id != 0 && doc.alignments[i].id == id) {
                if (!drawnOnly || doc.alignments[i].profilePlaced) return int32_t(i);
            }
        const Entity* e = doc.findEntity(id);
        // Profile entities are recognised by layer name alone, so the prefix must agree with the
        // layers the profile drawing uses.
        if (!e || e->layer.rfind("PRF-", 0) != 0) continue;
        // The longest matching prefix wins, because one name can begin another. Layer
        // "PRF-EIXO-1-A-X" matches both EIXO-1 (11 characters with prefix and hyphen) and EIXO-1-A
        // (13), and the second is taken.
        int32_t best = -1;
        size_t bestLength = 0;
        for (size_t i = 0; i < doc.alignments.size(); ++i) {
            std::string prefix = "PRF-";
            prefix += doc.alignments[i].name;
            // The closing hyphen keeps EIXO-1 from matching the layers of EIXO-10.
            prefix += '-';
            if (e->layer.rfind(prefix, 0) == 0 && prefix.size() > bestLength) {
                best = int32_t(i);
                bestLength = prefix.size();
            }
        }
        // A match refused for lack of a drawn profile does not end the search; the next selected
        // id is tried.
        if (best >= 0 && (!drawnOnly || doc.alignments[size_t(best)].profilePlaced)) return best;
    }
    return -1;
}

// Keeps the in-place box and the OK label in step with the chosen alignment. Changes to other
// fields pass through without effect.
void onProfileDialogChange(Editor& e, Dialog& d, int32_t field) {
    // pfInPlace is the last field, so this one test also covers the lower positions used below.
    if (size_t(pfInPlace) >= d.fields.size()) return;
    if (field == pfAlignment) {
        const std::string& name = valueAt(d, pfAlignment);
        bool drawn = false;
        for (const Alignment& a : e.doc.alignments)
            if (a.name == name) {
                drawn = a.profilePlaced;
                break;
            }
        // Choosing another alignment resets the box to whether that one has a drawn profile,
        // replacing what the user had ticked.
        d.fields[size_t(pfInPlace)].value = std::string(1, drawn ? '1' : '0');
    }
    // Runs after the box was updated above, so the label reflects the new alignment and not the
    // previous one.
    if (field == pfAlignment || field == pfInPlace) {
        static const std::string apply = "Aplicar", place = "Posicionar";
        d.okLabel = checkAt(d, pfInPlace) ? apply : place;
    }
}

// Stores the whole style first, then either redraws the chosen profile where it stands or starts
// the command that places a new one. The style stays changed even when no drawing follows.
void applyProfileStyle(Editor& e, const Dialog& d) {
    ProfileStyle& st = e.doc.profileStyle;
    double v = 0;
    // An unreadable entry falls back to 10 and a readable one is raised to at least 0.1, so 0
    // gives 0.1 and not 10.
    st.verticalExaggeration = numberIn(d, pfExaggeration, v) ? std::max(v, 0.1) : 10;
    st.textHeight = positiveOrZero(d, pfTextHeight);
    st.title = valueAt(d, pfTitle);
    st.gridLines = checkAt(d, pfGridLines);
    st.gridInterval = positiveOrZero(d, pfGridH);
    st.elevationInterval = positiveOrZero(d, pfGridV);
    st.bandStation = checkAt(d, pfBandStation);
    st.bandTerrain = checkAt(d, pfBandTerrain);
    st.bandDesign = checkAt(d, pfBandDesign);
    st.bandCutFill = checkAt(d, pfBandCutFill);
    st.valueInterval = positiveOrZero(d, pfBandInterval);
    st.pviLabels = checkAt(d, pfLabelPvis);
    st.gradeLabels = checkAt(d, pfLabelRamps);
    st.cutFillFill = checkAt(d, pfFill);
    st.gridColor = integerAt(d, pfGridColor);
    st.terrainColor = integerAt(d, pfTerrainColor);
    st.designColor = integerAt(d, pfDesignColor);
    st.textColor = integerAt(d, pfTextColor);
    // Held between 0.01 and 100, the same limits the field declares; an unreadable entry means 1,
    // the real scale.
    st.horizontalScale = numberIn(d, pfHScale, v) ? std::clamp(v, 0.01, 100.0) : 1;
    // When this is on, the redraw below receives 0 in place of a fixed exaggeration.
    st.adaptiveExaggeration = checkAt(d, pfAdaptive);
    const int32_t c = alignmentChoice(e, d);
    // Marked here because the style has changed whichever way the function goes on, including the
    // early returns.
    e.markChanged(Change::Drawing);
    // A ticked box is not enough: an alignment without a placed profile has no position to reuse
    // and goes on to placement.
    if (checkAt(d, pfInPlace) && size_t(c) < e.doc.alignments.size() && e.doc.alignments[size_t(c)].profilePlaced) {
        if (e.doc.surfaces.empty()) return;
        // The surface the profile follows, as its refresh does: restyling keeps it on that surface.
        const int32_t t = followedProfileSurface(e, c);
        // Without a followed surface there is nothing to redraw against, so the function leaves
        // before taking an undo step.
        if (t < 0) return;
        // The style fields are already written at this point, as in the profile command, where the
        // setting is also stored ahead of the undo step.
        e.pushUndo();
        Alignment& al = e.doc.alignments[size_t(c)];
        // A height given in the style clears the one stored on the alignment. With 0 in the style
        // the alignment keeps its own.
        if (st.textHeight > 0) al.profileTextHeight = 0;
        // Drawn again where the user put it, as the user left it, or left as it was and said.
        if (redrawProfileInPlace(e, c, e.doc.surfaces[size_t(t)],
                                 st.adaptiveExaggeration ? 0 : st.verticalExaggeration))
            e.print("Estilo aplicado ao perfil " + e.doc.alignments[size_t(c)].name + " (no mesmo lugar).");
        return;
    }
    // Must be set before the command starts, because the onStart of the profile command reads this
    // index and clears it.
    e.pendingProfileAlignment = c;
    e.runStageWith("-PERFIL", {});
}

// Checks the same two needs as the profile command, an alignment and a surface, before building
// anything. The fields start from the stored style, and applyProfileStyle writes them back on OK.
void Editor::openProfileDialog() {
    if (doc.alignments.empty() || doc.surfaces.empty()) {
        warn("Precisa de um eixo (ALINHAMENTO) e uma superficie (SUPERFICIE).");
        return;
    }
    auto d = std::make_unique<Dialog>();
    d->title = "Perfil longitudinal";
    d->command = "PERFIL";
    d->width = 600;
    d->tabs = {"Geral", "Grade", "Faixas de dados", "Projeto e cores"};
    std::vector<std::string> names;
    for (const Alignment& a : doc.alignments) names.push_back(a.name);
    // Passing false accepts alignments that have no drawn profile yet, since the dialog can also
    // place a new one.
    int32_t chosen = selectedProfileAlignment(false);
    if (chosen < 0) chosen = 0;
    // Sets the subtitle, the starting state of the in-place box and the OK label together, so the
    // three agree when the dialog opens.
    const bool drawn = doc.alignments[size_t(chosen)].profilePlaced;
    d->subtitle = drawn ? "Perfil ja desenhado: OK aplica o estilo no mesmo lugar (desmarque Redesenhar no lugar para "
                          "posicionar outro quadro)"
                        : "Apos OK, clique onde posicionar o quadro (uma previa acompanha o cursor)";
    const ProfileStyle& st = doc.profileStyle;
    std::vector<DialogField>& f = d->fields;
    // From here on the order of the calls is the order of ProfileField. The number given to onTab
    // decides the tab, not the position.
    f.push_back(onTab(choiceField("Alinhamento", names, names[size_t(chosen)]), 0));
    // The lower limit is the same 0.1 that applyProfileStyle enforces.
    f.push_back(onTab(numberField("Exagero vertical (taxa das cotas)", st.verticalExaggeration, 2, "").within(0.1, HUGE_VAL), 0));
    f.push_back(onTab(numberField("Altura do texto (0 = altura dos rotulos)", st.textHeight, 3, "").within(0, HUGE_VAL), 0));
    f.push_back(onTab(textField("Titulo (vazio = automatico)", st.title, ""), 0));
    f.push_back(onTab(checkField("Mostrar linhas de grade", st.gridLines), 1));
    f.push_back(
        onTab(numberField("Intervalo horizontal (m; 0 = automatico pelas estacas)", st.gridInterval, 2, "").within(0, HUGE_VAL), 1));
    f.push_back(onTab(numberField("Intervalo vertical de cotas (m; 0 = automatico)", st.elevationInterval, 2, "").within(0, HUGE_VAL), 1));
    f.push_back(onTab(checkField("Estaca", st.bandStation), 2));
    f.push_back(onTab(checkField("Cota do terreno", st.bandTerrain), 2));
    f.push_back(onTab(checkField("Cota de projeto (greide)", st.bandDesign), 2));
    f.push_back(onTab(checkField("Corte / aterro", st.bandCutFill), 2));
    f.push_back(onTab(numberField("Intervalo dos valores (m; 0 = igual a grade)", st.valueInterval, 2, "").within(0, HUGE_VAL), 2));
    f.push_back(onTab(checkField("Rotular PIVs (estaca e cota)", st.pviLabels), 3));
    f.push_back(onTab(checkField("Rotular rampas (%) e comprimentos", st.gradeLabels), 3));
    f.push_back(onTab(checkField("Preencher corte (azul) e aterro (vermelho)", st.cutFillFill), 3));
    f.push_back(onTab(colorField("Cor da grade", st.gridColor), 3));
    f.push_back(onTab(colorField("Cor do terreno", st.terrainColor), 3));
    f.push_back(onTab(colorField("Cor do projeto", st.designColor), 3));
    f.push_back(onTab(colorField("Cor dos textos", st.textColor), 3));
    f.push_back(onTab(numberField("Escala horizontal (taxa das distancias; 1 = real)", st.horizontalScale, 3, "").within(0.01, 100), 0));
    f.push_back(
        onTab(checkField("Adaptavel: calcular o exagero vertical sozinho pelo desnivel", st.adaptiveExaggeration), 0));
    // onProfileDialogChange finds this box at pfInPlace, so it has to stay at that position.
    f.push_back(onTab(checkField("Redesenhar no lugar o perfil ja desenhado (sem reposicionar)", drawn), 0));
    d->okLabel = drawn ? "Aplicar" : "Posicionar";
    // The callbacks capture nothing and receive the editor and the dialog as arguments, so they
    // hold no pointer to this function's locals.
    d->onOk = [](Editor& e, Dialog& dialog) { applyProfileStyle(e, dialog); };
    d->onChange = [](Editor& e, Dialog& dialog, int field) { onProfileDialogChange(e, dialog, field); };
    // Ownership passes on here; d and the reference f must not be used afterwards.
    pushDialog(std::move(d));
}

// Stores the style and redraws nothing itself; the closing message tells the user to run SECOES.
// Unreadable numbers fall back to a default or to 0, so the function has no failure path.
void applySectionStyle(Editor& e, const Dialog& d) {
    SectionStyle& st = e.doc.sectionStyle;
    double v = 0;
    // Truncated and clamped while still a double, so the cast to int32_t is in range: 7.9 gives 7,
    // 250 gives 100 and 0.4 gives 1. An unreadable entry gives 5.
    st.sectionsPerColumn = numberIn(d, sfPerColumn, v) ? int32_t(std::clamp(std::trunc(v), 1.0, 100.0)) : 5;
    st.verticalExaggeration = numberIn(d, sfExaggeration, v) ? std::max(v, 0.1) : 1;
    st.textHeight = positiveOrZero(d, sfTextHeight);
    // Here 0 asks for the automatic interval, as the field's label says.
    st.offsetGridInterval = positiveOrZero(d, sfGridInterval);
    st.gridLines = checkAt(d, sfGridLines);
    st.frame = checkAt(d, sfFrame);
    st.designElevations = checkAt(d, sfDesignElevations);
    st.cutFillAreas = checkAt(d, sfAreas);
    st.cutFillFill = checkAt(d, sfFill);
    st.gridColor = integerAt(d, sfGridColor);
    st.terrainColor = integerAt(d, sfTerrainColor);
    st.designColor = integerAt(d, sfDesignColor);
    st.textColor = integerAt(d, sfTextColor);
    // The lower limit is 0.05, not the 0.01 of the profile style, and it matches the limit on the
    // field.
    st.horizontalScale = numberIn(d, sfHScale, v) ? std::clamp(v, 0.05, 100.0) : 1;
    st.adaptiveExaggeration = checkAt(d, sfAdaptive);
    e.markChanged(Change::Drawing);
    e.print("Estilo das secoes atualizado. Rode SECOES para redesenhar.");
}

// Needs no alignment or surface, since it edits a drawing-wide style for sections drawn later.
void Editor::openSectionStyleDialog() {
    auto d = std::make_unique<Dialog>();
    d->title = "Estilo das secoes transversais";
    d->command = "SECOES";
    d->width = 560;
    d->subtitle = "Vale para as proximas secoes desenhadas (SECOES)";
    const SectionStyle& st = doc.sectionStyle;
    std::vector<DialogField>& f = d->fields;
    // First of the fields in SectionField order. No tabs are used here, so the position is the
    // only thing that ties a field to its setting.
    f.push_back(numberField("Secoes por coluna", st.sectionsPerColumn, 0, "").within(1, 100, true));
    f.push_back(numberField("Exagero vertical", st.verticalExaggeration, 2, "").within(0.1, HUGE_VAL));
    f.push_back(numberField("Altura do texto (0 = altura dos rotulos)", st.textHeight, 3, "").within(0, HUGE_VAL));
    f.push_back(numberField("Intervalo da grade de afastamentos (m; 0 = automatico)", st.offsetGridInterval, 2, "").within(0, HUGE_VAL));
    f.push_back(checkField("Linhas de grade", st.gridLines));
    f.push_back(checkField("Moldura em cada secao", st.frame));
    f.push_back(checkField("Cotas nos pontos do projeto", st.designElevations));
    f.push_back(checkField("Areas de corte e aterro", st.cutFillAreas));
    f.push_back(checkField("Preencher corte (azul) e aterro (vermelho)", st.cutFillFill));
    f.push_back(colorField("Cor da grade", st.gridColor));
    f.push_back(colorField("Cor do terreno", st.terrainColor));
    f.push_back(colorField("Cor do projeto", st.designColor));
    f.push_back(colorField("Cor dos textos", st.textColor));
    // Kept behind the colours because sfHScale and sfAdaptive are the last two positions of the
    // enum.
    f.push_back(numberField("Escala horizontal (taxa dos afastamentos; 1 = real)", st.horizontalScale, 3, "").within(0.05, 100));
    f.push_back(checkField("Adaptavel: calcular o exagero vertical sozinho", st.adaptiveExaggeration));
    d->onOk = [](Editor& e, Dialog& dialog) { applySectionStyle(e, dialog); };
    pushDialog(std::move(d));
}

} // namespace kz
