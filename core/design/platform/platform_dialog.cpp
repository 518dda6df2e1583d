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

const std::vector<std::string>& crossFallModeNames() {
    static const std::vector<std::string> names = {
        "Nenhum (plataforma plana na transversal)", "Uma agua caindo para a direita", "Uma agua caindo para a esquerda",
        "Duas aguas (cai do eixo para as bordas)", "Duas aguas invertidas (calha no eixo)"};
    return names;
}

const std::vector<std::string>& widthModeNames() {
    static const std::vector<std::string> names = {"Fixa (distancias do eixo aos lados)",
                                                   "Linhas laterais (selecionar as duas linhas)",
                                                   "Contorno (polilinha fechada de qualquer forma)"};
    return names;
}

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

DialogField onTab(DialogField f, int32_t tab) {
    f.tab = tab;
    return f;
}

DialogField number(const char* label, double v, int decimals, int32_t tab) {
    return onTab(numberField(label, v, decimals, {}), tab);
}

DialogField check(const char* label, bool on, int32_t tab) { return onTab(checkField(label, on), tab); }

DialogField choice(const char* label, const std::vector<std::string>& options, int32_t index, int32_t tab) {
    const int32_t last = int32_t(options.size()) - 1;
    return onTab(choiceField(label, options, options[size_t(std::clamp(index, 0, last))]), tab);
}

std::vector<DialogField> platformFields(const VolAxisParams& p) {
    const int32_t widthMode = p.contour ? 2 : p.lines ? 1 : 0;
    return {
        number("Cota inicial (m)", p.z0, 3, 0),
        number("Caimento ao longo do eixo (%; positivo desce, negativo sobe)", p.slope, 3, 0),
        choice("Caimento transversal", crossFallModeNames(), p.cross, 0),
        number("Caimento transversal (%)", p.xs, 3, 0).within(0, HUGE_VAL),
        choice("Largura", widthModeNames(), widthMode, 0),
        choice("Lados (largura fixa)", sideModeNames(), p.side, 0),
        number("Distancia do eixo ao lado esquerdo (m)", p.wl, 2, 0).within(0, HUGE_VAL),
        number("Distancia do eixo ao lado direito (m)", p.wr, 2, 0).within(0, HUGE_VAL),
        check("Inverter o sentido (cota inicial na outra ponta)", false, 0),
        number("Passo das secoes de calculo (m; 0 = automatico)", p.step, 2, 0).within(0, kMaxPlatformValue),
        check("Taludes nas bordas ate o terreno", p.talude, 0),
        number("Talude de corte (H para 1 V)", p.tCut, 2, 0).within(0.1, HUGE_VAL),
        number("Talude de aterro (H para 1 V)", p.tFill, 2, 0).within(0.1, HUGE_VAL),
        number("Intervalo das estacas (m)", p.stInt, 2, 1).within(1, kMaxPlatformValue),
        check("Estacas e setas das secoes na planta", p.plan, 1),
        check("Perfis longitudinais (eixo e as duas bordas)", p.profile, 1),
        number("Exagero vertical do perfil (0 = automatico)", p.exag, 1, 1).within(0, HUGE_VAL),
        check("Secoes transversais", p.sections, 1),
        number("Intervalo das secoes transversais (m; 0 = o das estacas)", p.secInt, 2, 1).within(0, kMaxPlatformValue),
        number("Exagero vertical das secoes", p.secExag, 1, 1).within(0.5, HUGE_VAL),
        check("Tabela resumo (totais)", p.tSum, 2),
        check("Tabela de volumes por estaca", p.tVol, 2),
        check("Tabela de cotas nas 3 linhas (bordas e eixo)", p.tCot, 2),
        choice("Linhas das tabelas", tableRowModeNames(), p.table > 0 ? 1 : 0, 2),
        choice("Estilo dos desenhos", platformStyleNames(), p.style, 2),
        check("Superficie de comparacao projeto x TN (mapa de corte/aterro)", p.cmp, 2),
        check("Criar folha A1 com os desenhos enquadrados (plot adaptavel)", p.sheet || !p.sheetName.empty(), 2),
        number("Altura do texto dos desenhos (m; 0 = automatica pelo tamanho do plato)", p.txtH, 3, 1).within(0, HUGE_VAL),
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
    FieldReader(const Dialog& d, const std::vector<std::string>& shown) : d_(d), shown_(shown) {}

    const std::string& text(size_t i) const {
        static const std::string none;
        return i < d_.fields.size() ? d_.fields[i].value : none;
    }
    bool changed(size_t i) const { return i >= shown_.size() || text(i) != shown_[i]; }
    // True with the number when the field was changed; parsed tells whether its text is a number.
    bool edited(size_t i, double& v, bool& parsed) const {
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

// A non-negative value of a field whose rule is "parsed: not above 0 becomes 0; else fallback".
void readNonNegative(const FieldReader& f, size_t i, double& value, double fallback) {
    double v = 0;
    bool parsed = false;
    if (!f.edited(i, v, parsed)) return;
    value = parsed ? std::max(v, 0.0) : fallback;
}

// A spacing the build would refuse is not taken.
bool spacingUsable(Editor& editor, const char* what, double v) {
    if (v <= kMaxPlatformValue) return true;
    editor.warn(std::string(what) + " acima de " + formatComma(kMaxPlatformValue, 0) + " m: mantido o anterior.");
    return false;
}

// A section spacing raised as the build raises it, so that the centre line holds no more than
// kMaxPlatformStations of them; said to the user.
double boundedSectionSpacing(Editor& editor, const char* what, double v, double length) {
    if (!(v > 0) || !(length / v > kMaxPlatformStations)) return v;
    const double raised = length / kMaxPlatformStations;
    editor.warn("Espacamento " + std::string(what) + " de " + formatComma(v, 4) + " m elevado para " +
                 formatComma(raised, 4) + " m (secoes demais).");
    return raised;
}

// Plan length of the centre line; 0 without one.
double centreLineLength(const Document& doc, int32_t id) {
    const Entity* e = doc.findEntity(id);
    double length = 0;
    for (size_t i = 1; e && i < e->vertices.size(); ++i)
        length += std::hypot(e->vertices[i].x - e->vertices[i - 1].x, e->vertices[i].y - e->vertices[i - 1].y);
    return length;
}

void applyFields(Editor& editor, const FieldReader& f, VolAxisParams& p) {
    const bool oldBal = p.bal;
    const double oldZ0 = p.z0;
    double v = 0;
    bool parsed = false;

    if (f.edited(kFieldZ0, v, parsed) && parsed) p.z0 = v;
    if (f.edited(kFieldSlope, v, parsed) && parsed) p.slope = v;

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

    readNonNegative(f, kFieldLeftWidth, p.wl, 10);
    readNonNegative(f, kFieldRightWidth, p.wr, 10);
    if (f.ticked(kFieldReverse)) p.rev = !p.rev;

    const double length = centreLineLength(editor.doc, p.axis);
    if (f.edited(kFieldStep, v, parsed)) {
        const double step = parsed ? std::max(v, 0.0) : 0;
        if (spacingUsable(editor, "Passo das secoes de calculo", step))
            p.step = boundedSectionSpacing(editor, "de calculo", step, length);
    }
    p.talude = f.ticked(kFieldSlopes);
    for (const auto& [i, slope] : {std::pair{size_t(kFieldCutSlope), &p.tCut}, {size_t(kFieldFillSlope), &p.tFill}})
        if (f.changed(i)) {
            double ratio = 0;
            if (parseScale(f.text(i), ratio)) *slope = ratio;
            *slope = std::max(*slope, 0.1);
        }
    if (f.edited(kFieldStationInterval, v, parsed)) {
        const double interval = parsed ? std::max(v, 1.0) : 20;
        if (spacingUsable(editor, "Intervalo das estacas", interval)) p.stInt = interval;
    }
    p.plan = f.ticked(kFieldPlan);
    p.profile = f.ticked(kFieldProfile);
    readNonNegative(f, kFieldProfileExag, p.exag, 0);
    p.sections = f.ticked(kFieldSections);
    if (f.edited(kFieldSectionInterval, v, parsed)) {
        double interval = parsed ? std::max(v, 0.0) : 20;
        if (spacingUsable(editor, "Intervalo das secoes transversais", interval)) {
            interval = boundedSectionSpacing(editor, "das secoes", interval, length);
            // The user's own sections were placed for the old interval.
            if (std::fabs(interval - p.secInt) > 1e-9) p.secList.clear(), p.secDel.clear();
            p.secInt = interval;
        }
    }
    if (!(p.secInt > 0)) p.secInt = p.stInt;
    if (f.edited(kFieldSectionExag, v, parsed)) p.secExag = parsed ? std::max(v, 0.5) : 2;
    p.tSum = f.ticked(kFieldSummaryTable);
    p.tVol = f.ticked(kFieldVolumeTable);
    p.tCot = f.ticked(kFieldElevationTable);
    p.table = f.option(kFieldTableRows);
    p.style = f.option(kFieldStyle);
    p.cmp = f.ticked(kFieldComparison);
    p.sheet = f.ticked(kFieldSheet);
    if (!p.sheet) p.sheetName.clear();
    readNonNegative(f, kFieldTextHeight, p.txtH, 0);
    p.tEnds = f.ticked(kFieldEndSlopes);
    p.bal = f.ticked(kFieldBalanced);
    readNonNegative(f, kFieldSectionExtra, p.secExt, 0);
    p.secBands = f.ticked(kFieldSectionBands);
    readNonNegative(f, kFieldBandInterval, p.secBandInt, 0);
    p.loc = f.ticked(kFieldStakeout);
    p.secFit = f.ticked(kFieldSectionFit);

    // A typed start elevation wins over the compensated one.
    if (oldBal && p.bal && std::fabs(p.z0 - oldZ0) > 1e-6) {
        p.bal = false;
        editor.print("Cota inicial digitada (" + formatComma(p.z0, 3) + "): a cota compensada foi desligada.");
    }
    p.side = f.option(kFieldSide);
    p.cross = f.option(kFieldCross);
    readNonNegative(f, kFieldCrossPercent, p.xs, 2);
}

} // namespace

void openPlatformDialog(Editor& editor) {
    PlatformModuleState& m = platformModule();
    VolAxisParams& p = m.currentVolAxis;
    const int terrain = terrainSurfaceIndex(editor.doc);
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
    d->fields = platformFields(p);
    std::vector<std::string> shown;
    for (const DialogField& f : d->fields) shown.push_back(f.value);
    const int tab = liveTabNumber(editor);
    d->onOk = [shown, tab](Editor& e, Dialog& self) { confirmPlatformDialog(e, self, shown, tab); };
    if (editor.dialogsAllowed()) {
        editor.pushDialog(std::move(d));
        return;
    }
    confirmPlatformDialog(editor, *d, shown, tab);
}

void confirmPlatformDialog(Editor& editor, const Dialog& dialog, const std::vector<std::string>& shown, int tabNumber) {
    PlatformModuleState& m = platformModule();
    // The ids in the current parameters are those of the drawing the dialog was opened for.
    if (liveTabNumber(editor) != tabNumber || !currentPlatformIsLive(editor)) {
        editor.warn("O dialogo da plataforma foi aberto em outro desenho: volte a ele e rode o comando de novo.");
        return;
    }
    VolAxisParams p = m.currentVolAxis;
    applyFields(editor, FieldReader(dialog, shown), p);
    setCurrentPlatform(editor, p);

    bool rebuild = false;
    if (p.lines) {
        rebuild = m.editingPlatform && p.left != 0 && p.right != 0;
    } else if (p.contour) {
        rebuild = m.editingPlatform && p.left != 0;
    } else {
        const bool usable = p.side == 1 ? p.wl > 0 : p.side == 2 ? p.wr > 0 : p.wl + p.wr > 0;
        if (!usable) {
            editor.warn(p.side != 0 ? "Informe a largura do lado escolhido." : "Informe as distancias aos lados.");
            return;
        }
        rebuild = m.editingPlatform;
    }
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
