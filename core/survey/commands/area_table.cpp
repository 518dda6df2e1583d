// QUADROAREAS: the area table of a land subdivision. Every closed polyline on a visible layer
// whose name names an area class is measured; the classes are summed, each given its share of
// the tract (or of their sum without one), the plots checked against the minimum plot area and
// the public areas against the minimum public share.
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/text/number_text.h"
#include "core/exchange/text/sigef_text.h"
#include "core/survey/commands/survey_builders.h"
#include "core/tables/insert_table.h"

namespace kz::survey {

namespace {

struct ClassTotal {
    int count = 0;
    double area = 0;
};

const char* const kRowOrder[] = {"Lotes", "Sistema viario", "Area verde", "Area institucional", "APP"};
const char* const kPublic[] = {"Sistema viario", "Area verde", "Area institucional"};

std::string commaNumber(double v) { return formatComma(v, 2); }

std::string share(double v, double reference) { return commaNumber(reference > 0 ? 100 * v / reference : 0) + " %"; }

bool closedRing(const Entity& e) {
    if (e.type != EntPolyline || e.vertices.size() < 3) return false;
    const Vec3 a = e.vertices.front(), b = e.vertices.back();
    return e.closed || std::hypot(a.x - b.x, a.y - b.y) < 1e-6;
}

// Shoelace over the straight vertex polygon, a closing vertex on the first left out.
double ringArea(const std::vector<Vec3>& v) {
    size_t n = v.size();
    if (n > 1 && std::hypot(v[n - 1].x - v[0].x, v[n - 1].y - v[0].y) <= 1e-9) --n;
    double twice = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec3& a = v[i];
        const Vec3& b = v[(i + 1) % n];
        twice += a.x * b.y - a.y * b.x;
    }
    return std::fabs(twice) / 2;
}

int32_t placeAreaTable(Editor& ed, Vec2 at) {
    // The minimums are said beside the table, not drawn in it: no sources of it.
    const double minPlot = ed.numSetting("LOT:AMIN", 125);
    const double minPublic = ed.numSetting("LOT:PUBMIN", 35);
    const SourceReading reading(ed.doc); // the outlines measured
    std::map<std::string, ClassTotal> totals;
    std::set<std::string> layers;
    int small = 0;
    for (const Entity& e : ed.doc.entities.items()) {
        if (!closedRing(e) || !ed.doc.isVisible(e)) continue;
        const std::string label = areaClassOfLayer(e.layer);
        if (label.empty()) continue;
        ed.doc.reading.note(ReadKind::Entity, e.id); // found by the walk, not by id
        const double a = ringArea(e.vertices);
        ClassTotal& t = totals[label];
        t.area += a;
        ++t.count;
        layers.insert(e.layer);
        if (label == "Lotes" && a < minPlot - 1e-6) ++small;
    }
    if (totals.empty()) {
        ed.warn("Nenhuma polilinha fechada em camadas reconhecidas (LOTES, SISTEMA VIARIO, AREA VERDE, "
                 "INSTITUCIONAL, APP, GLEBA).");
        return kFinish;
    }
    const auto tract = totals.find("Gleba");
    const double G = tract == totals.end() ? 0 : tract->second.area;
    double S = 0;
    for (const auto& [label, t] : totals)
        if (label != "Gleba") S += t.area;
    const double R = G > 0 ? G : S;

    std::vector<std::vector<std::string>> rows;
    for (const char* label : kRowOrder)
        if (const auto it = totals.find(label); it != totals.end())
            rows.push_back(
                {label, std::to_string(it->second.count), commaNumber(it->second.area), share(it->second.area, R)});
    rows.push_back({"Soma", "", commaNumber(S), share(S, R)});
    if (G > 0) {
        rows.push_back({"Gleba", std::to_string(tract->second.count), commaNumber(G), "100,00 %"});
        if (std::fabs(G - S) > 0.01 * G)
            rows.push_back({"Diferenca (gleba - soma)", "", commaNumber(G - S), share(G - S, G)});
    }
    ed.pushUndo();
    ed.doc.ensureLayer("LEV-TABELAS", 7);
    const int32_t firstId = ed.doc.nextId;
    // The rows' labels are the program's classes and words: shown in correct Portuguese.
    insertTable(ed, at, "QUADRO DE AREAS", {"Discriminacao", "Quant.", "Area (m2)", "%"}, ownWordsAccented(rows, {0}),
                {22, 7, 13, 9}, ed.doc.labelTextHeight(), "LEV-TABELAS");
    // Made from the outlines it measured: marked out of date when one of them changes or is erased.
    recordDrawingSince(ed.doc, firstId, "AREAS", "quadro de áreas", "QUADROAREAS", reading);
    ed.markChanged();

    double P = 0;
    for (const char* label : kPublic)
        if (const auto it = totals.find(label); it != totals.end()) P += it->second.area;
    if (R > 0 && P > 0 && minPublic - 1e-9 > 100 * P / R)
        ed.warn("ATENCAO: areas publicas (viario + verde + institucional) = " + commaNumber(100 * P / R) +
                 " % da gleba, abaixo de " + commaNumber(minPublic) + " % (CONFIGLOTES / lei municipal).");
    std::string used;
    for (const std::string& layer : layers) {
        if (!used.empty()) used += ", ";
        used += layer;
    }
    std::string last = "Quadro de areas por camada (" + used + ").";
    // The remark names the drawing's own minimum.
    if (small > 0) {
        const std::string minimum = withDecimalComma(fmtNumTrim(minPlot, 2));
        last += ' ';
        last += std::to_string(small);
        last += " lote(s) abaixo de ";
        last += minimum;
        last += " m2.";
    }
    ed.print(last, small > 0 ? LineKind::Warning : LineKind::Plain); // lots below the minimum warn
    return kFinish;
}

} // namespace

std::unique_ptr<Command> cAreaTable() {
    auto c = std::make_unique<W>();
    c->addP("Ponto de insercao do quadro de areas", [](Editor& ed, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        return placeAreaTable(ed, in.point);
    });
    return c;
}

} // namespace kz::survey
