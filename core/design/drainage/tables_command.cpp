// DRENTABELA: the calculation sheet, the boxes table, the material list and the legend.
#include <set>

#include "core/commands/api/step_machine.h"
#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_calc.h"
#include "core/design/drainage/drn_labels.h"
#include "core/design/drainage/drn_pen.h"
#include "core/design/drainage/drn_reach_pick.h"
#include "core/design/drainage/drn_table_rows.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/extents.h"
#include "core/document/model/group_scope.h"
#include "core/document/text/accents.h"
#include "core/document/text/text.h"
#include "core/tables/insert_table.h"

namespace kz {

namespace {

// The union of the boxes of the entities of the last entity's group (the table just inserted).
Box lastGroupExtents(const Document& doc) {
    Box box;
    if (doc.entities.items().empty()) return box;
    // Relies on being called straight after an insertion, while the last entity still belongs to
    // the new table. An empty drawing gives an invalid box, and callers then estimate the
    // position.
    const int32_t group = doc.entities.items().back().group;
    for (const Entity& e : doc.entities.items())
        if (e.group == group) {
            const Box b = entityExtents(e);
            if (b.valid()) box.add(b);
        }
    return box;
}

// The legend names the program's kinds of section and box in correct Portuguese, capitals too.
void drawLegend(Document& doc, const DrnNetwork& net, Vec2 L, double X) {
    const int32_t group = doc.addGroup("Legenda da drenagem", true);
    GroupScope scope(doc, group);
    const DrnPen heading{&doc, "TABELAS", 4}, text{&doc, "TABELAS", 256};
    heading.text(L, "LEGENDA:", 1.2 * X, kDrnLeftBase, 0);
    // Centre line of the next row. With X = 1.5 the first row lies 3.6 below L and each later one
    // 3 lower.
    double y = L.y - 2.4 * X;
    // Sets remove repeats and sort by code, so the rows keep the same order whatever the order of
    // the reaches and nodes.
    std::set<int32_t> types, kinds;
    for (const DrnReach& r : net.reaches) types.insert(r.t);
    // Kind 7 gets no row, and neither does a node that no reach enters or leaves.
    for (const DrnNode& n : net.nodes)
        if (n.kind != 7 && (!n.inReaches.empty() || n.outReach >= 0)) kinds.insert(n.kind);
    for (int32_t t : types) {
        // The layer has to exist before the sample line is drawn on it, so that the line shows the
        // section as the plan does.
        ensureSectionLayer(doc, t);
        const DrnPen line{&doc, drnSectionLayer(t), 256};
        line.polyline({{L.x, y}, {L.x + 6 * X, y}}, false);
        text.text({L.x + 7 * X, y}, accentuate(upperAscii(drnSectionName(t))), 0.8 * X, kDrnLeftMiddle, 0);
        y -= 2 * X;
    }
    const DrnPen symbol{&doc, "DRN-CAIXA", 30};
    for (int32_t kind : kinds) {
        symbol.nodeSymbol(kind, {L.x + 3 * X, y}, 0.6 * X);
        text.text({L.x + 7 * X, y}, accentuate(upperAscii(drnNodeTypeName(kind))), 0.8 * X, kDrnLeftMiddle, 0);
        y -= 2 * X;
    }
    const DrnPen arrow{&doc, "DRN-SETA", 5};
    // A filled triangle with its tip to the right at 4 X and its base at 2.4 X, centred on the row
    // beside its text.
    arrow.solid({{L.x + 4 * X, y}, {L.x + 2.4 * X, y + 0.45 * X}, {L.x + 2.4 * X, y - 0.45 * X}});
    text.text({L.x + 7 * X, y}, "SENTIDO DO ESCOAMENTO", 0.8 * X, kDrnLeftMiddle, 0);
}

} // namespace

// A single question: a point inserts the tables there and another answer just ends the command.
// The command is not started when drnRequireReaches refuses the drawing.
std::unique_ptr<Command> cDrnTable() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& ed) { return drnRequireReaches(ed); };
    c->addP("Canto superior esquerdo das tabelas", [](Editor& ed, const Input& in) -> int32_t {
        if (in.kind == kInputPoint) insertDrainageTables(ed, in.point);
        return kFinish;
    });
    return c;
}

// Recalculates the network, then stacks the calculation sheet, the boxes and the materials
// downwards from P, with the legend to the right of the last table. The position of each part
// comes from the measured extents of the one before, so the order of the insertions matters.
void insertDrainageTables(Editor& ed, Vec2 P) {
    Document& doc = ed.doc;
    const SourceReading reading(doc); // the network, its lines and terrain: what the tables are made from
    ed.pushUndo();
    DrnNetwork net;
    recalcDrainageNetwork(doc, net);
    doc.ensureLayer("TABELAS", 7);
    // Noted after the recalculation and before the first table, so that recordDrawingSince covers
    // the tables and the legend.
    const int32_t firstId = doc.nextId;
    // Unit of all the spacing and text here: the drawing's label height, or 1.5 when none is set.
    const double X = doc.labelTextHeight() > 0 ? doc.labelTextHeight() : 1.5;

    const std::vector<DrnRow> calc = drnCalcRows(net);
    // The headers also give the index of the last column, the one whose words get their accents in
    // the call below.
    const std::vector<std::string> calcHeaders(drnCalcColumns.begin(), drnCalcColumns.end());
    // The program's words of the cells in correct Portuguese, as the memorial shows them.
    insertTable(ed, P, "PLANILHA DE CALCULO DA DRENAGEM (metodo racional + Manning)", calcHeaders,
                ownWordsAccented(calc, {calcHeaders.size() - 1}), {6, 19, 6, 6, 7, 10, 7, 8, 7, 8, 6, 7, 9, 8, 8, 10},
                X, "TABELAS");
    Box box = lastGroupExtents(doc);
    // The next table starts 3 X under the measured one. Without a valid box the height is
    // estimated at 4 X per row, with three rows added for the headings: 5 rows and X = 1.5 give 8
    // * 6 = 48 below P.
    const double y1 = box.valid() ? box.ymin - 3 * X : P.y - double(calc.size() + 3) * 4 * X;

    const std::vector<DrnRow> boxes = drnBoxRows(net);
    if (!boxes.empty())
        insertTable(ed, {P.x, y1}, "CAIXAS E POCOS", drnBoxColumns, ownWordsAccented(boxes, {1}),
                    {6, 19, 7, 8, 8, 8, 11, 12}, X, "TABELAS");
    // If there were no boxes, the last group is still the calculation sheet; y2 then equals y1 and
    // the materials take the free place without a gap.
    box = lastGroupExtents(doc);
    const double y2 = box.valid() ? box.ymin - 3 * X : y1 - double(boxes.size() + 3) * 4 * X;

    const std::vector<DrnRow> material = drnMaterialRows(net);
    if (!material.empty())
        insertTable(ed, {P.x, y2}, "LISTA DE MATERIAL", {"QUANT.", "UNID.", "MATERIAL"},
                    ownWordsAccented(material, {2}), {7, 5, 36}, X, "TABELAS");
    box = lastGroupExtents(doc);
    // Level with the top of the material list, 4 X to the right of the last table inserted.
    // Without a valid box the legend goes 60 X to the right of P.
    const Vec2 L = box.valid() ? Vec2{box.xmax + 4 * X, y2 - 0.5 * X} : Vec2{P.x + 60 * X, y2};
    drawLegend(doc, net, L, X);
    // Made from the network: marked out of date when it changes.
    recordDrawingSince(doc, firstId, "DRNTABELA", "tabelas da drenagem", "DRENTABELA", reading);

    ed.print("Tabelas da drenagem inseridas: " + std::to_string(calc.size()) + " trecho(s) e " +
             std::to_string(boxes.size()) + " caixa(s), lista de material e legenda. " + drnNetworkSummary(net) + ".");
}

} // namespace kz
