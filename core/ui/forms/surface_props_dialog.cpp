// The surface properties dialog: name, style and layer, how the TIN is built, which points count
// as terrain, statistics of the current TIN and a live volume against a horizontal plane.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/tin/surface.h"
#include "core/ui/forms/form_fields.h"

namespace kz {
namespace {

// The position in this list is the value stored in dupElevationMode: openSurfaceProps shows the
// entry at that index and confirm stores the index of the chosen text, so "Maior cota" is saved as
// 2. Reordering the entries would change the meaning of surfaces that already hold a mode.
const char* const kElevationRules[] = {"Manter o primeiro", "Media das cotas", "Maior cota", "Menor cota"};

// These labels are also the keys by which updateVolumes finds its fields, so building and updating
// the dialog must go through the same constants.
const char* const kReference = "Cota de referencia do volume (m)";
const char* const kAbove = "Volume acima da referencia (m3)";
const char* const kBelow = "Volume abaixo da referencia (m3)";
const char* const kTotal = "Volume total: acima + abaixo (m3)";
const char* const kNet = "Volume liquido: acima - abaixo (m3)";

// The areas stay 0 without triangles. The elevations are filled in only together with any, so a
// caller must test it before showing them.
struct TinStats {
    bool any = false; // at least one vertex; without one the statistics show empty
    double low = 0, high = 0, mean = 0, area2d = 0, area3d = 0;
};

// Takes the elevations from the vertices and the areas from the triangles. The mean is a plain
// average over the vertices, not weighted by area, and a vertex that belongs to no triangle counts
// too.
TinStats tinStats(const Surface& s) {
    TinStats st;
    double sum = 0;
    // The starting values lie beyond any real elevation, so the first vertex replaces both. With
    // no vertex they never leave this function.
    double low = 1e300, high = -1e300;
    for (const Vec3& v : s.vertices) {
        low = std::min(low, v.z);
        high = std::max(high, v.z);
        sum += v.z;
    }
    const size_t n = s.vertices.size();
    // Three consecutive indices make a triangle. Testing t + 2 drops an incomplete last group
    // without subtracting from an unsigned size: with 7 indices t takes 0 and 3, and 6 fails
    // because 8 < 7 is false.
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
        int32_t ia = s.triangles[t], ib = s.triangles[t + 1], ic = s.triangles[t + 2];
        // A triangle with an index outside the vertex list is left out of both areas. The sign is
        // tested before the cast, which would turn a negative index into a huge one.
        if (ia < 0 || ib < 0 || ic < 0 || size_t(ia) >= n || size_t(ib) >= n || size_t(ic) >= n) continue;
        const Vec3 &a = s.vertices[size_t(ia)], &b = s.vertices[size_t(ib)], &c = s.vertices[size_t(ic)];
        double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        // The cross product of two edges has twice the triangle's area as its length, and its z
        // part is twice the plan area. For (0,0,0), (4,0,3), (0,2,0) it is (-6, 0, 8), which gives
        // 4 in plan and 10 / 2 = 5 on the slope.
        double cz = ux * vy - uy * vx;
        double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz;
        // The sign of cz depends on the winding, so without the absolute value triangles turned
        // opposite ways would cancel out.
        st.area2d += std::fabs(cz) / 2;
        st.area3d += std::sqrt(cx * cx + cy * cy + cz * cz) / 2;
    }
    if (n > 0) {
        st.any = true;
        st.low = low;
        st.high = high;
        st.mean = sum / double(n);
    }
    return st;
}

// The options compared on OK to decide whether the surface is triangulated again.
struct BuildOptions {
    bool constrained;
    double tolerance;
    // An index into kElevationRules.
    int32_t rule;
    double maxEdge, minAngle;
    bool borderOnly;
    std::string excluded;
    bool ignoreZero;
    // The limits hold -1e9 and 1e9 when the user sets none.
    double minZ, maxZ, k, minDiff;
};

// The struct is filled by position, so this order must follow the member order of BuildOptions.
// Two neighbouring doubles swapped here would still compile.
BuildOptions optionsOf(const Surface& s) {
    return {s.constrainedBreaklines,
            s.dupTolerance,
            s.dupElevationMode,
            s.maxEdge,
            s.minAngle,
            s.trimFromBorderOnly,
            s.excludeDescriptions,
            s.ignoreZeroElevation,
            s.minAcceptedZ,
            s.maxAcceptedZ,
            s.outlierK,
            s.outlierMinDiff};
}

// Only the triangulation options shape a TIN built from its own vertices; the point filters
// act on COGO points alone.
bool triangulationDiffers(const BuildOptions& a, const BuildOptions& b) {
    // Doubles are compared exactly, so the slightest change of a value counts as a change.
    return a.constrained != b.constrained || a.tolerance != b.tolerance || a.rule != b.rule || a.maxEdge != b.maxEdge ||
        a.minAngle != b.minAngle || a.borderOnly != b.borderOnly;
}

// This and triangulationDiffers together cover the twelve members of BuildOptions. A new option
// has to be added to one of the two, otherwise changing it on OK does not triangulate again.
bool filtersDiffer(const BuildOptions& a, const BuildOptions& b) {
    return a.excluded != b.excluded || a.ignoreZero != b.ignoreZero || a.minZ != b.minZ || a.maxZ != b.maxZ ||
        a.k != b.k || a.minDiff != b.minDiff;
}

// Text that does not parse leaves target as it was, so a badly typed number keeps the surface's
// present setting.
void readNumber(const Dialog& d, const char* label, double& target) {
    double v = 0;
    if (parseNum(valueLabelled(d, label), v)) target = v;
}

// Runs at each edit of the dialog and once before it opens. The index is checked each time because
// the handler keeps it while the dialog is open, and the list of surfaces may have become shorter.
void updateVolumes(Editor& e, Dialog& d, int32_t index) {
    if (index < 0 || size_t(index) >= e.doc.surfaces.size()) return;
    double z = 0;
    // While the reference is not a number, such as halfway through typing, the rows keep their
    // last values.
    if (!parseNum(valueLabelled(d, kReference), z)) return;
    double above = 0, below = 0, area = 0;
    // The call also yields an area, which is not shown. The other two rows follow from the
    // volumes: 120 above and 20 below give a total of 140 and a net of 100.
    e.doc.surfaces[size_t(index)].volumesAtElevation(z, above, below, area);
    const std::pair<const char*, double> rows[] = {
        {kAbove, above}, {kBelow, below}, {kTotal, above + below}, {kNet, above - below}};
    for (const auto& [label, value] : rows)
        if (DialogField* f = fieldLabelled(d, label)) f->value = formatComma(value, 2) + " m3";
}

// Copies the fields into the surface, then either triangulates again or only redraws the contours.
// It works field by field: a rejected name or style keeps its old value while the rest is still
// applied.
void confirm(Editor& e, Dialog& d, int32_t index) {
    if (index < 0 || size_t(index) >= e.doc.surfaces.size()) return;
    // Taken before the first field is written, and after the index check so that a vanished
    // surface adds no undo step.
    e.pushUndo();
    Surface& s = e.doc.surfaces[size_t(index)];

    // Fields are found by their visible label, so the texts in this function must match the ones
    // openSurfaceProps builds with, letter for letter.
    const std::string name = valueLabelled(d, "Nome");
    bool taken = false;
    // The surface itself is skipped, so leaving the name unchanged is not a clash.
    for (size_t i = 0; i < e.doc.surfaces.size(); ++i)
        if (i != size_t(index) && e.doc.surfaces[i].name == name) taken = true;
    // A taken name gives a warning and an empty one is ignored silently; both keep the old name.
    if (taken) e.warn("Ja existe superficie com esse nome.");
    else if (!name.empty()) s.name = name;

    const std::string style = valueLabelled(d, "Estilo");
    if (e.doc.findSurfaceStyle(style)) s.styleName = style;
    const std::string layer = valueLabelled(d, "Camada");
    if (!layer.empty()) {
        s.layer = layer;
        // The layer is free text and may name one the document does not have yet.
        e.doc.ensureLayer(layer, 3);
    }
    s.autoRebuild = valueLabelled(d, "Reconstruir sozinha quando os pontos mudarem") == "1";

    // Copied before the first build option is overwritten. Name, style, layer and automatic
    // rebuilding are handled above because they do not call for a new triangulation.
    const BuildOptions before = optionsOf(s);
    s.constrainedBreaklines =
        valueLabelled(d, "Linhas de quebra como arestas obrigatorias (triangulacao restrita)") == "1";
    readNumber(d, "Tolerancia de pontos coincidentes (m)", s.dupTolerance);
    // Clamping comes before the second copy of the options, so a negative entry on a surface that
    // already has 0 ends as 0 again and does not count as a change.
    if (s.dupTolerance <= 0) s.dupTolerance = 0;
    const std::string rule = valueLabelled(d, "Cota dos pontos coincidentes");
    // Turns the chosen text back into its index. A text that matches no rule leaves the stored
    // mode alone.
    for (int32_t i = 0; i < 4; ++i)
        if (rule == kElevationRules[i]) s.dupElevationMode = i;
    readNumber(d, "Comprimento maximo de aresta (m, 0 = sem limite)", s.maxEdge);
    if (s.maxEdge <= 0) s.maxEdge = 0;
    readNumber(d, "Angulo minimo na borda (graus, 0 = nao remover)", s.minAngle);
    // Limits the angle to 0 to 45 degrees: 60 becomes 45 and -3 becomes 0.
    s.minAngle = s.minAngle < 0 ? 0 : s.minAngle > 45 ? 45 : s.minAngle;
    s.trimFromBorderOnly = valueLabelled(d, "Remover so a partir da borda (nao abrir buracos no meio)") == "1";
    s.excludeDescriptions = valueLabelled(d, "Excluir descricoes (curingas, separadas por ;)");
    s.ignoreZeroElevation = valueLabelled(d, "Ignorar pontos com cota 0") == "1";
    double z = 0;
    // Unlike readNumber, text that does not parse resets the limit to a value far outside any
    // terrain, which is how emptying the field removes the limit.
    s.minAcceptedZ = parseNum(valueLabelled(d, "Cota minima aceita (vazio = sem limite)"), z) ? z : -1e9;
    s.maxAcceptedZ = parseNum(valueLabelled(d, "Cota maxima aceita (vazio = sem limite)"), z) ? z : 1e9;
    readNumber(d, "Fator K sobre o desvio mediano dos vizinhos (0 = desligado, 3 tipico)", s.outlierK);
    if (s.outlierK <= 0) s.outlierK = 0;
    readNumber(d, "Diferenca minima para descartar (m)", s.outlierMinDiff);
    if (s.outlierMinDiff <= 0) s.outlierMinDiff = 0;
    const BuildOptions after = optionsOf(s);

    // A surface of its own vertices (an imported, fixed mesh) is triangulated again only when a
    // triangulation option changed, and keeps its breaklines; the point filters act on COGO points.
    const bool rebuild = s.fromPoints ? triangulationDiffers(before, after) || filtersDiffer(before, after)
                                      : triangulationDiffers(before, after);
    // Styled first: a rebuild draws the contours with the style's settings; without one only the
    // contours follow the style.
    e.doc.applySurfaceStyle(s);
    if (rebuild) {
        if (s.fromPoints) e.rebuildSurface(s);
        else s.build(s.breaklines, 0.0);
        // The counts are read after the build so that they describe the new TIN. Zero counters are
        // left out: 36 indices, 2 outliers and 1 point without height read "12 triangulos, 2
        // pontos discrepantes descartados (1 sem cota)."
        std::string msg = "Triangulacao recalculada: " + std::to_string(s.triangles.size() / 3) + " triangulos";
        if (s.outliersDiscarded != 0)
            msg += ", " + std::to_string(s.outliersDiscarded) + " pontos discrepantes descartados";
        if (s.excludedByFilters != 0) msg += ", " + std::to_string(s.excludedByFilters) + " excluidos pelos filtros";
        if (s.withoutHeight != 0) msg += " (" + std::to_string(s.withoutHeight) + " sem cota)";
        e.print(msg + ".");
    } else {
        s.buildContours();
    }
    e.markChanged(Change::Shown);
    e.print("Superficie " + s.name + " - estilo " + s.styleName + ".");
}

} // namespace

// Fills the dialog from the surface's present values and hands it over; the edited values reach
// the surface only through confirm, on OK.
void Editor::openSurfaceProps(int32_t index) {
    if (index < 0 || size_t(index) >= doc.surfaces.size()) {
        warn("Nenhuma superficie.");
        return;
    }
    // Used only while the fields are built. The handlers below capture the index instead, because
    // this reference could dangle once the list of surfaces changes.
    const Surface& s = doc.surfaces[size_t(index)];
    const TinStats st = tinStats(s);
    std::vector<std::string> styles;
    for (const SurfaceStyle& ss : doc.surfaceStyles) styles.push_back(ss.name);
    std::vector<std::string> rules = stringList(std::begin(kElevationRules), std::end(kElevationRules));
    // Keeps the index into rules valid for any stored mode: 7 shows the last rule and -1 the
    // first.
    const int32_t rule = s.dupElevationMode < 0 ? 0 : s.dupElevationMode > 3 ? 3 : s.dupElevationMode;

    auto d = std::make_unique<Dialog>();
    d->title = "Propriedades da superficie";
    d->command = "SUPERFICIE";
    d->width = 600;
    d->subtitle = "Definicao TIN  -  " + std::to_string(s.vertices.size()) + " pontos";
    d->tabs = {"Informacoes", "Definicao do TIN", "Filtros dos pontos", "Estatisticas", "Volume"};
    // The tab number is a position in d->tabs, and within a tab the fields keep the order of these
    // calls. The lambda refers to d, so it must not be used after d is moved away at the end.
    auto add = [&d](int32_t tab, DialogField f) {
        f.tab = tab;
        d->fields.push_back(std::move(f));
    };
    auto count = [](int64_t v) { return std::to_string(v); };
    add(0, textField("Nome", s.name));
    add(0, choiceField("Estilo", styles, s.styleName));
    add(0, textField("Camada", s.layer));
    add(0,
        infoField("Origem",
                  s.fromPoints
                      ? "Pontos COGO" + (s.pointGroup.empty() ? std::string(" (todos)") : " - grupo " + s.pointGroup)
                      : std::string("Importada / malha fixa")));
    add(0, checkField("Reconstruir sozinha quando os pontos mudarem", s.autoRebuild));
    add(1, headingField("Construcao da triangulacao"));
    add(1, checkField("Linhas de quebra como arestas obrigatorias (triangulacao restrita)", s.constrainedBreaklines));
    // HUGE_VAL leaves the upper end open. The lower bound is enforced again in confirm.
    add(1,
        numberField("Tolerancia de pontos coincidentes (m)", s.dupTolerance,
                    "Pontos mais proximos que isto viram um so vertice")
            .within(0, HUGE_VAL));
    add(1, choiceField("Cota dos pontos coincidentes", rules, rules[size_t(rule)]));
    add(1, headingField("Limpeza da borda"));
    add(1,
        numberField("Comprimento maximo de aresta (m, 0 = sem limite)", s.maxEdge,
                    "Remove triangulos longos da borda")
            .within(0, HUGE_VAL));
    add(1,
        numberField("Angulo minimo na borda (graus, 0 = nao remover)", s.minAngle,
                    "Remove triangulos finos (lascas) da borda; 10 a 20 graus e tipico")
            .within(0, 45));
    add(1, checkField("Remover so a partir da borda (nao abrir buracos no meio)", s.trimFromBorderOnly));
    add(2, headingField("Pontos que nao sao terreno"));
    add(2,
        textField("Excluir descricoes (curingas, separadas por ;)", s.excludeDescriptions,
                  "Ex.: ARV*;POSTE*;CASA*;MURO*"));
    add(2, checkField("Ignorar pontos com cota 0", s.ignoreZeroElevation));
    // A text field, since empty has a meaning here. Anything at or below -1e8 counts as no limit,
    // so the -1e9 stored by confirm comes back as an empty field.
    add(2,
        textField("Cota minima aceita (vazio = sem limite)",
                  s.minAcceptedZ > -1e8 ? commaNumberText(s.minAcceptedZ, 3) : std::string()));
    add(2,
        textField("Cota maxima aceita (vazio = sem limite)",
                  s.maxAcceptedZ < 1e8 ? commaNumberText(s.maxAcceptedZ, 3) : std::string()));
    add(2, headingField("Pontos discrepantes (erros grosseiros)"));
    add(2, numberField("Fator K sobre o desvio mediano dos vizinhos (0 = desligado, 3 tipico)", s.outlierK).within(0, HUGE_VAL));
    add(2, numberField("Diferenca minima para descartar (m)", s.outlierMinDiff).within(0, HUGE_VAL));
    // Without a vertex there is nothing to measure: the elevation rows stay empty.
    add(3, infoField("Triangulos", count(int64_t(s.triangles.size() / 3))));
    add(3, infoField("Vertices usados", count(int64_t(s.vertices.size()))));
    // One hectare is 10000 m2, so 25000 m2 also reads as 2.5 ha.
    add(3, infoField("Area 2D", formatComma(st.area2d, 2) + " m2  (" + formatComma(st.area2d / 10000, 4) + " ha)"));
    add(3, infoField("Area 3D (superficial)", formatComma(st.area3d, 2) + " m2"));
    add(3,
        infoField("Cota minima / maxima",
                  st.any ? formatComma(st.low, 3) + "  /  " + formatComma(st.high, 3) : std::string()));
    add(3, infoField("Cota media", st.any ? formatComma(st.mean, 3) : std::string()));
    add(3, infoField("Curvas de nivel", count(int64_t(s.contours.size())) + " linhas"));
    add(3, infoField("Pontos coincidentes unidos", count(s.mergedDuplicates)));
    add(3, infoField("Pontos excluidos pelos filtros", count(s.excludedByFilters)));
    add(3, infoField("Pontos discrepantes descartados", count(s.outliersDiscarded)));
    add(3, infoField("Triangulos removidos da borda", count(s.trianglesRemoved)));
    add(3, infoField("Linhas de quebra nao inseridas", count(s.breaklinesNotInserted)));
    add(4, headingField("Volume do terreno x plano horizontal (calculo exato pelos triangulos)"));
    // Begins as an empty text field, which is what a surface without vertices keeps. With vertices
    // it is replaced by a number field that takes over the same hint.
    DialogField reference = textField(
        kReference, "", "Plano horizontal; padrao = cota minima (volume total do terreno acima do ponto mais baixo)");
    // The lowest elevation is rounded to the millimetre: 512.34567 is offered as 512.346.
    if (st.any) reference = numberField(kReference, std::round(st.low * 1000) / 1000, reference.hint);
    // Makes the empty variant a number field as well.
    reference.kind = DialogField::kNumber;
    add(4, reference);
    // The result rows start empty and are filled by updateVolumes through their labels.
    add(4, infoField(kAbove, ""));
    add(4, infoField(kBelow, ""));
    add(4, infoField(kTotal, ""));
    add(4, infoField(kNet, ""));
    add(4, infoField("Entre duas superficies", "use VOLUMES (painel de volumes) ou VOLSUP"));

    d->onEdit = [index](Editor& e, Dialog& self, int) { updateVolumes(e, self, index); };
    // Called once by hand so that the volumes are there when the dialog appears. It must come
    // after the last field is added and before d is moved. Without a vertex the reference is empty
    // and the rows stay so.
    d->onEdit(*this, *d, 0);
    d->onOk = [index](Editor& e, Dialog& self) { confirm(e, self, index); };
    // Ownership passes on here, and d is null afterwards.
    pushDialog(std::move(d));
}

} // namespace kz
