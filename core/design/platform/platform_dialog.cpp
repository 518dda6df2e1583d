/*
 * Shows the shared platform parameters in a three-tab dialog, turns the confirmed texts back into
 * parameters and starts the build. openPlatformDialog keeps the texts as first shown and the
 * number of the drawing's tab; confirmPlatformDialog uses them to tell which fields the user
 * changed and to refuse a dialog that belongs to another drawing. Fields are read by position, so
 * platformFields and the kField indices must keep the same order. After a confirmation, a platform
 * being edited with its geometry complete is rebuilt at once, and the other cases go through the
 * stage VOLEIXO2.
 */
#include "core/design/platform/platform_dialog.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/commands/api/dialog.h"
#include "core/design/platform/platform_axis.h"
#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_state.h"
#include "core/design/platform/platform_styles.h"
#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/tin/surface.h"

namespace kz {

// The position in the list is the value stored in cross, so reordering the names would change what
// existing parameters mean. The list is static, which keeps the returned reference valid.
const std::vector<std::string>& crossFallModeNames() {
    static const std::vector<std::string> names = {
        "Nenhum (plataforma plana na transversal)", "Uma agua caindo para a direita", "Uma agua caindo para a esquerda",
        "Duas aguas (cai do eixo para as bordas)", "Duas aguas invertidas (calha no eixo)"};
    return names;
}

// Positions 0, 1 and 2 are matched by platformFields when it shows the mode and by the switch in
// applyFields when it reads it.
const std::vector<std::string>& widthModeNames() {
    static const std::vector<std::string> names = {"Fixa (distancias do eixo aos lados)",
                                                   "Linhas laterais (selecionar as duas linhas)",
                                                   "Contorno (polilinha fechada de qualquer forma)"};
    return names;
}

// The position is the value of side: 0 both, 1 left, 2 right, the same numbers PLATAFORMALADO sets
// from its click.
const std::vector<std::string>& sideModeNames() {
    static const std::vector<std::string> names = {"Os dois lados do eixo", "So para a esquerda (a linha e a borda)",
                                                   "So para a direita (a linha e a borda)"};
    return names;
}

const std::vector<std::string>& tableRowModeNames() {
    static const std::vector<std::string> names = {"Nas estacas (intervalo escolhido)",
                                                   "Em todas as secoes de calculo"};
    return names;
}

namespace {

// Takes the field by value and returns it, so that it can be used inside the list of
// platformFields.
DialogField onTab(DialogField f, int32_t tab) {
    f.tab = tab;
    return f;
}

DialogField number(const char* label, double v, int decimals, int32_t tab) {
    return onTab(numberField(label, v, decimals, {}), tab);
}

DialogField check(const char* label, bool on, int32_t tab) { return onTab(checkField(label, on), tab); }

DialogField choice(const char* label, const std::vector<std::string>& options, int32_t index, int32_t tab) {
    // A stored index outside the list shows the nearest end: with five options, 9 shows the last
    // and -1 the first. The list must not be empty.
    const int32_t last = int32_t(options.size()) - 1;
    return onTab(choiceField(label, options, options[size_t(std::clamp(index, 0, last))]), tab);
}

// Plan length of the centre line; 0 without one.
double centreLineLength(const Document& doc, int32_t id) {
    const Entity* e = doc.findEntity(id);
    double length = 0;
    // Sums the plan distances between successive vertices, leaving heights out; a missing entity
    // ends the loop before it starts.
    for (size_t i = 1; e && i < e->vertices.size(); ++i)
        length += std::hypot(e->vertices[i].x - e->vertices[i - 1].x, e->vertices[i].y - e->vertices[i - 1].y);
    return length;
}

// The smallest spacing that gives a centre line of this plan length no more than
// kMaxPlatformStations sections, as a figure of at most 6 significant digits: the value its text
// reads back to is the one tested, so that the figure the range says is taken. 0 without a line.
double sectionSpacingFloor(double length) {
    // Written as a negated comparison so that a NaN length is caught too.
    if (!(length > 0.01) || !std::isfinite(length)) return 0; // too short to build
    const double exact = length / kMaxPlatformStations;
    // Chooses the decimals that leave six significant digits: an exact spacing of 12.34567 gets 4
    // decimals, one of 0.123456789 gets 6, and one of 100000 or more gets none.
    const int decimals = std::max(0, 5 - int(std::floor(std::log10(exact))));
    const double unit = std::pow(10.0, -decimals);
    // Starts from the exact spacing rounded down and rises by one unit of the last decimal until
    // the section count fits. For 12.34567 the first try, 12.3456, gives too many sections and
    // 12.3457 is returned.
    for (double k = std::floor(exact / unit);; k += 1) {
        double v = 0;
        if (!parseNum(formatFixed(k * unit, decimals), v)) v = k * unit;
        if (v > 0 && !(length / v > kMaxPlatformStations)) return v;
    }
}

// The fields' ranges are what the build takes (platformValuesError, kMaxPlatformValue); a
// section spacing must also leave the centre line of `length` no more than kMaxPlatformStations
// sections. A value outside is refused at OK, never moved into its range.
std::vector<DialogField> platformFields(const VolAxisParams& p, double length) {
    // Contour is tested first, so it wins if both flags are set.
    const int32_t widthMode = p.contour ? 2 : p.lines ? 1 : 0;
    // Zero without a centre line, which then sets no lower limit. With a floor of 0.5, a
    // calculation step takes 0 or 0.5 and more, while the station interval starts at 1, the larger
    // of the two limits.
    const double spacing = sectionSpacingFloor(length);
    const double big = kMaxPlatformValue;
    // The order is the one the kField indices count on, and it is independent of the tabs, which
    // are given by the last number of an entry. Inserting a field in the middle would shift those
    // after it onto wrong parameters.
    return {
        number("Cota inicial (m)", p.z0, 3, 0).within(-big, big),
        number("Caimento ao longo do eixo (%; positivo desce, negativo sobe)", p.slope, 3, 0).within(-big, big),
        choice("Caimento transversal", crossFallModeNames(), p.cross, 0),
        number("Caimento transversal (%)", p.xs, 3, 0).within(0, big),
        choice("Largura", widthModeNames(), widthMode, 0),
        choice("Lados (largura fixa)", sideModeNames(), p.side, 0),
        number("Distancia do eixo ao lado esquerdo (m)", p.wl, 2, 0).within(0, big),
        number("Distancia do eixo ao lado direito (m)", p.wr, 2, 0).within(0, big),
        check("Inverter o sentido (cota inicial na outra ponta)", false, 0),
        number("Passo das secoes de calculo (m; 0 = automatico)", p.step, 2, 0).within(spacing, big).orZero(),
        check("Taludes nas bordas ate o terreno", p.talude, 0),
        number("Talude de corte (H para 1 V)", p.tCut, 2, 0).within(0.1, big),
        number("Talude de aterro (H para 1 V)", p.tFill, 2, 0).within(0.1, big),
        number("Intervalo das estacas (m)", p.stInt, 2, 1).within(std::max(1.0, spacing), big),
        check("Estacas e setas das secoes na planta", p.plan, 1),
        check("Perfis longitudinais (eixo e as duas bordas)", p.profile, 1),
        number("Exagero vertical do perfil (0 = automatico)", p.exag, 1, 1).within(0, HUGE_VAL),
        check("Secoes transversais", p.sections, 1),
        number("Intervalo das secoes transversais (m; 0 = o das estacas)", p.secInt, 2, 1)
            .within(spacing, big)
            .orZero(),
        number("Exagero vertical das secoes", p.secExag, 1, 1).within(0.5, HUGE_VAL),
        check("Tabela resumo (totais)", p.tSum, 2),
        check("Tabela de volumes por estaca", p.tVol, 2),
        check("Tabela de cotas nas 3 linhas (bordas e eixo)", p.tCot, 2),
        choice("Linhas das tabelas", tableRowModeNames(), p.table > 0 ? 1 : 0, 2),
        choice("Estilo dos desenhos", platformStyleNames(), p.style, 2),
        check("Superficie de comparacao projeto x TN (mapa de corte/aterro)", p.cmp, 2),
        check("Criar folha A1 com os desenhos enquadrados (plot adaptavel)", p.sheet || !p.sheetName.empty(), 2),
        number("Altura do texto dos desenhos (m; 0 = automatica pelo tamanho do plato)", p.txtH, 3, 1).within(0, big),
        check("Taludes tambem nas pontas (todas as extremidades)", p.tEnds, 0),
        check("Cota inicial compensada (corte = aterro)", p.bal, 0),
        number("Largura extra das secoes para cada lado (m; 0 = automatica; mostra platos e taludes vizinhos)",
               p.secExt, 2, 1)
            .within(0, HUGE_VAL),
        check("Faixas de cotas embaixo das secoes (afastamento, cota TN, cota de projeto, corte/aterro)", p.secBands,
              1),
        number("Intervalo das cotas nas secoes (m; 0 = automatico pelo tamanho)", p.secBandInt, 2, 1).within(0, HUGE_VAL),
        check("Pontos de locacao RTK (eixo e pes do talude em cada estaca; camada VE-LOCACAO)", p.loc, 1),
        check("Contorno: secoes acompanham as extremidades (1a secao sobre a ponta de partida, ultima sobre a final; "
              "bordas nos lados reais)",
              p.secFit, 0),
    };
}

// What the confirmation reads: a number field only when its text was changed, so that a value
// with more decimals than shown survives an edit of something else.
class FieldReader {
public:
    // Keeps references, not copies, so the dialog and the shown texts must outlive the reader.
    FieldReader(const Dialog& d, const std::vector<std::string>& shown) : d_(d), shown_(shown) {}

    // An index past the end gives an empty text; the string is static so that the returned
    // reference stays valid.
    const std::string& text(size_t i) const {
        static const std::string none;
        return i < d_.fields.size() ? d_.fields[i].value : none;
    }
    // A field with no shown text to compare with counts as changed.
    bool changed(size_t i) const { return i >= shown_.size() || text(i) != shown_[i]; }
    // True with the number when the field was changed; parsed tells whether its text is a number.
    bool edited(size_t i, double& v, bool& parsed) const {
        // On an unchanged field v and parsed are left untouched, so the caller must not use them
        // after a false result.
        if (!changed(i)) return false;
        double x = 0;
        parsed = parseNum(text(i), x);
        v = parsed ? x : 0;
        return true;
    }
    bool ticked(size_t i) const { return text(i) == "1"; }
    int32_t option(size_t i) const { return d_.choiceAt(i); }

private:
    const Dialog& d_;
    const std::vector<std::string>& shown_;
};

// A changed number field's value as typed, the fallback for an empty field (left to the dialog:
// OK refused any other text that is no number, and every number outside the field's range).
void readNumber(const FieldReader& f, size_t i, double& value, double fallback) {
    // For example, a left width of 12.3456 is shown with 2 decimals; if its text is not touched,
    // the parameter keeps 12.3456.
    double v = 0;
    bool parsed = false;
    if (f.edited(i, v, parsed)) value = parsed ? v : fallback;
}

// The refusal OK gives the first changed field whose text it refuses; empty when none. The same
// rule for a confirmation that did not come through OK.
std::string firstRefusal(const Dialog& d, const FieldReader& f) {
    // Unchanged fields are skipped, so a stored value outside today's range does not block a
    // change to something else.
    for (size_t i = 0; i < d.fields.size(); ++i)
        if (f.changed(i))
            if (std::string refusal = fieldRefusal(d.fields[i]); !refusal.empty()) return refusal;
    return {};
}

void applyFields(Editor& editor, const FieldReader& f, VolAxisParams& p) {
    // Both are kept before the fields overwrite them, for the check on the compensated elevation
    // further down.
    const bool oldBal = p.bal;
    const double oldZ0 = p.z0;
    readNumber(f, kFieldZ0, p.z0, p.z0);
    readNumber(f, kFieldSlope, p.slope, p.slope);

    // Changing the width mode drops the side ids, since lines cannot serve as a contour or the
    // reverse; the confirmation then has them picked. An unchanged mode keeps its ids. The old
    // flags must be tested before they are set.
    switch (f.option(kFieldWidthMode)) {
    case 2:
        if (!p.contour) p.left = p.right = 0;
        p.contour = true;
        p.lines = false;
        break;
    case 1:
        if (p.contour || !p.lines) p.left = p.right = 0;
        p.lines = true;
        p.contour = false;
        break;
    default:
        p.left = p.right = 0;
        p.lines = p.contour = false;
        break;
    }

    // An emptied width becomes 10 m; other fields fall back to their own default or to the value
    // they had.
    readNumber(f, kFieldLeftWidth, p.wl, 10);
    readNumber(f, kFieldRightWidth, p.wr, 10);
    // The box is a request to turn the axis round, not a state: it is shown unticked each time,
    // and ticking it flips whatever direction the platform has.
    if (f.ticked(kFieldReverse)) p.rev = !p.rev;

    readNumber(f, kFieldStep, p.step, 0);
    p.talude = f.ticked(kFieldSlopes);
    readNumber(f, kFieldCutSlope, p.tCut, p.tCut);
    readNumber(f, kFieldFillSlope, p.tFill, p.tFill);
    readNumber(f, kFieldStationInterval, p.stInt, 20);
    p.plan = f.ticked(kFieldPlan);
    p.profile = f.ticked(kFieldProfile);
    readNumber(f, kFieldProfileExag, p.exag, 0);
    p.sections = f.ticked(kFieldSections);
    if (f.changed(kFieldSectionInterval)) {
        // Read into a copy first, because the old interval is still needed for the comparison
        // below.
        double interval = p.secInt;
        readNumber(f, kFieldSectionInterval, interval, 20);
        // The user's own sections were placed for the old interval.
        if (std::fabs(interval - p.secInt) > 1e-9) p.secList.clear(), p.secDel.clear();
        p.secInt = interval;
    }
    // An interval of 0 takes that of the stations, which must have been read by now: with stations
    // every 25 m, secInt becomes 25.
    if (!(p.secInt > 0)) p.secInt = p.stInt;
    readNumber(f, kFieldSectionExag, p.secExag, 2);
    p.tSum = f.ticked(kFieldSummaryTable);
    p.tVol = f.ticked(kFieldVolumeTable);
    p.tCot = f.ticked(kFieldElevationTable);
    p.table = f.option(kFieldTableRows);
    p.style = f.option(kFieldStyle);
    p.cmp = f.ticked(kFieldComparison);
    p.sheet = f.ticked(kFieldSheet);
    // The name has to go too, since platformFields ticks the box whenever a sheet name is present
    // and it would come back ticked.
    if (!p.sheet) p.sheetName.clear();
    readNumber(f, kFieldTextHeight, p.txtH, 0);
    p.tEnds = f.ticked(kFieldEndSlopes);
    p.bal = f.ticked(kFieldBalanced);
    readNumber(f, kFieldSectionExtra, p.secExt, 0);
    p.secBands = f.ticked(kFieldSectionBands);
    readNumber(f, kFieldBandInterval, p.secBandInt, 0);
    p.loc = f.ticked(kFieldStakeout);
    p.secFit = f.ticked(kFieldSectionFit);

    // A typed start elevation wins over the compensated one.
    if (oldBal && p.bal && std::fabs(p.z0 - oldZ0) > 1e-6) {
        // Applies only if compensation was on before and is still ticked. Ticking it in the same
        // confirmation as a new elevation keeps it on.
        p.bal = false;
        editor.print("Cota inicial digitada (" + formatComma(p.z0, 3) + "): a cota compensada foi desligada.");
    }
    p.side = f.option(kFieldSide);
    p.cross = f.option(kFieldCross);
    readNumber(f, kFieldCrossPercent, p.xs, 2);
}

} // namespace

void openPlatformDialog(Editor& editor) {
    PlatformModuleState& m = platformModule();
    VolAxisParams& p = m.currentVolAxis;
    const int terrain = terrainSurfaceIndex(editor.doc);
    // An edited platform keeps its stored elevation and a converted pad its own; a new one
    // proposes the terrain's at the starting end, to the centimetre: 101.2367 becomes 101.24.
    // Without an axis, or where the terrain gives no elevation, z0 stays as it was.
    if (!m.editingPlatform && !m.convertingPad && terrain >= 0)
        if (const Entity* axis = editor.doc.findEntity(p.axis); axis && !axis->vertices.empty()) {
            const Vec3 start = p.rev ? axis->vertices.back() : axis->vertices.front();
            double z = 0;
            if (editor.doc.surfaces[size_t(terrain)].elevationAt(start.xy(), z)) p.z0 = std::round(z * 100) / 100;
        }

    auto d = std::make_unique<Dialog>();
    const bool editing = m.editingPlatform;
    d->title = editing ? "Editar plataforma pelo eixo (EDITARPLATAFORMA)" : "Plataforma pelo eixo (PLATAFORMA)";
    d->subtitle = std::string(editing ? "Refaz superficie, volumes, planta, perfis, secoes, tabelas e folha com os "
                                        "novos valores. "
                                      : "Cota inicial na extremidade de partida (estaca 0); caimento positivo desce "
                                        "no sentido do estaqueamento. ") +
        "Terreno: " + (terrain >= 0 ? editor.doc.surfaces[size_t(terrain)].name : std::string()) + ".";
    d->command = "NIVELAR";
    d->width = 660;
    d->tabs = {"Projeto", "Estacas e desenhos", "Tabelas, estilo e folha"};
    d->okLabel = editing ? "Refazer" : "Calcular";
    // Made after the start elevation is settled, so that the field shows it.
    d->fields = platformFields(p, centreLineLength(editor.doc, p.axis));
    // The texts exactly as first shown; the confirmation compares against them to find the edited
    // fields.
    std::vector<std::string> shown;
    for (const DialogField& f : d->fields) shown.push_back(f.value);
    const int tab = liveTabNumber(editor);
    // Captured by value, because the callback runs after this function has returned.
    d->onOk = [shown, tab](Editor& e, Dialog& self) { confirmPlatformDialog(e, self, shown, tab); };
    if (editor.dialogsAllowed()) {
        editor.pushDialog(std::move(d));
        return;
    }
    // Without dialogs the fields are confirmed just as they were made; with no text changed, the
    // number fields leave their parameters alone.
    confirmPlatformDialog(editor, *d, shown, tab);
}

void confirmPlatformDialog(Editor& editor, const Dialog& dialog, const std::vector<std::string>& shown, int tabNumber) {
    PlatformModuleState& m = platformModule();
    // The ids in the current parameters are those of the drawing the dialog was opened for.
    if (liveTabNumber(editor) != tabNumber || !currentPlatformIsLive(editor)) {
        editor.warn("O dialogo da plataforma foi aberto em outro desenho: volte a ele e rode o comando de novo.");
        return;
    }
    const FieldReader fields(dialog, shown);
    // Checked before the parameters are touched, so a refused value leaves none of the others
    // applied.
    if (const std::string refusal = firstRefusal(dialog, fields); !refusal.empty()) {
        editor.warn(refusal);
        return;
    }
    // The changes are made on a copy, which then replaces the current parameters in one call.
    VolAxisParams p = m.currentVolAxis;
    applyFields(editor, fields, p);
    setCurrentPlatform(editor, p);

    bool rebuild = false;
    // A platform being edited is rebuilt directly only if its sides are known. With one missing,
    // VOLEIXO2 asks for it and rebuilds in place, as idx is still in the parameters.
    if (p.lines) {
        rebuild = m.editingPlatform && p.left != 0 && p.right != 0;
    } else if (p.contour) {
        rebuild = m.editingPlatform && p.left != 0;
    } else {
        // Fixed widths need a positive width on the side in use: with side 1, wl = 0 and wr = 8
        // are refused, while with both sides the same widths pass, as their sum is 8.
        const bool usable = p.side == 1 ? p.wl > 0 : p.side == 2 ? p.wr > 0 : p.wl + p.wr > 0;
        if (!usable) {
            editor.warn(p.side != 0 ? "Informe a largura do lado escolhido." : "Informe as distancias aos lados.");
            return;
        }
        rebuild = m.editingPlatform;
    }
    // Cleared before either path runs, so that the next dialog is not taken for an edit; the
    // decision is already held in rebuild.
    m.editingPlatform = false;
    if (rebuild) {
        // The command an out-of-date report names: it draws that one afresh.
        runVolAxis(editor, p.hasPt, {p.px, p.py}, true);
        return;
    }
    // The build runs as an inner stage; its card shows the command the user ran.
    editor.runStage("VOLEIXO2");
}

} // namespace kz
