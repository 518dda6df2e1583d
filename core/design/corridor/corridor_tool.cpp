// The corridor module's commands: GREIDEAUTO, COTAEIXO, CORREDOR, EDITARCORREDOR, CORREDORALVO and
// QUADROCORREDOR.
#include <cmath>
#include <cstdlib>

#include "core/commands/api/make_command.h"
#include "core/design/corridor/corridor_commands.h"
#include "core/design/corridor/corridor_state.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/input/picking.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/group_ids.h"
#include "core/document/records/volume_row.h"
#include "core/document/text/accents.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/host/process_state.h"
#include "core/tables/insert_table.h"

namespace kz {

namespace {

bool isAxisObject(const Document& doc, int32_t id) {
    if (id == 0) return false;
    if (doc.findAlignment(id)) return true;
    const Entity* e = doc.findEntity(id);
    return e && (e->type == EntLine || e->type == EntPolyline);
}

std::unique_ptr<Command> cAxisElevation() {
    auto c = std::make_unique<AxisElevationCommand>();
    AxisElevationCommand* self = c.get();
    c->onStart = [self](Editor& ed) {
        for (int32_t id : ed.selection)
            if (isAxisObject(ed.doc, id)) {
                self->axisId = id;
                self->firstStep = 1;
                return true;
            }
        self->firstStep = 0;
        return true;
    };
    c->addStep(
        kStepPick, [] { return std::string("Selecione o alinhamento, a linha ou a polilinha"); },
        [self](Editor& ed, const Input& in) { return pickAxisObject(*self, ed, in); });
    c->addNum("Cota no inicio", &c->startElevation);
    c->addNum("Rampa ao longo (%; 0 = cota constante)", &c->ramp, false,
              [self](Editor& ed) { return applyAxisElevations(*self, ed); });
    return c;
}

// The corridor a command works on: the current one when valid, else the last.
int32_t currentOrLast(const Editor& ed) {
    const int32_t current = ed.corridorModule->currentCorridor;
    if (current >= 0 && size_t(current) < ed.doc.corridors.size()) return current;
    return int32_t(ed.doc.corridors.size()) - 1;
}

std::unique_ptr<Command> cCorridorEdges() {
    auto c = std::make_unique<CorridorEdgeCommand>();
    CorridorEdgeCommand* self = c.get();
    c->onStart = [self](Editor& ed) {
        if (ed.doc.corridors.empty()) {
            ed.warn("Nenhum corredor (use CORREDOR).");
            return false;
        }
        self->corridorIndex = currentOrLast(ed);
        ed.print("Corredor " + ed.doc.corridors[size_t(self->corridorIndex)].name +
                 ": clique a polilinha do bordo de cada lado (Enter = largura fixa).");
        return true;
    };
    c->addStep(
        kStepPick, [] { return std::string("Polilinha do bordo ESQUERDO da pista (Enter = largura fixa)"); },
        [self](Editor& ed, const Input& in) { return pickCorridorEdge(*self, ed, in, false); });
    c->addStep(
        kStepPick, [] { return std::string("Polilinha do bordo DIREITO da pista (Enter = largura fixa)"); },
        [self](Editor& ed, const Input& in) { return pickCorridorEdge(*self, ed, in, true); });
    return c;
}

std::unique_ptr<Command> cCorridorVolumeTable() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& ed) {
        if (ed.doc.corridors.empty()) {
            ed.warn("Nenhum corredor.");
            return false;
        }
        ed.corridorModule->currentCorridor = currentOrLast(ed);
        return true;
    };
    c->addP("Clique onde inserir o quadro de volumes do corredor",
            [](Editor& ed, const Input& in) { return ed.insertCorridorVolumeTable(in); });
    return c;
}

std::unique_ptr<Command> cCorridor() {
    return cOneShot([](Editor& ed) { ed.openCorridorDialog(corridorFromSelection(ed)); });
}

std::unique_ptr<Command> cEditCorridor() {
    return cOneShot([](Editor& ed) {
        if (ed.doc.corridors.empty()) {
            ed.warn("Nenhum corredor (use CORREDOR).");
            return;
        }
        ed.openCorridorDialog(int32_t(ed.doc.corridors.size()) - 1);
    });
}

// One row per command of the module.
constexpr CommandRow kCorridorCommands[] = {
    {"GREIDEAUTO", cAutoGrade},        {"COTAEIXO", cAxisElevation},     {"CORREDOR", cCorridor},
    {"EDITARCORREDOR", cEditCorridor}, {"CORREDORALVO", cCorridorEdges}, {"QUADROCORREDOR", cCorridorVolumeTable},
};

} // namespace

int32_t pickAxisObject(AxisElevationCommand& c, Editor& ed, const Input& in) {
    if (in.kind != kInputPoint && in.kind != kInputPicked) return kFinish;
    int32_t taken = isAxisObject(ed.doc, in.objectId) ? in.objectId : 0;
    if (taken == 0)
        for (int32_t id : pickAt(ed, in.point, ed.pickbox2))
            if (isAxisObject(ed.doc, id)) {
                taken = id;
                break;
            }
    if (taken == 0) {
        ed.print("Selecione um alinhamento, linha ou polilinha.");
        return kStay;
    }
    c.axisId = taken;
    return kNext;
}

int32_t applyAxisElevations(AxisElevationCommand& c, Editor& ed) {
    ed.pushUndo();
    const bool ramped = std::fabs(c.ramp) > 1e-12;
    if (Alignment* a = ed.doc.findAlignment(c.axisId)) {
        const double length =
            a->elements.empty() ? 0 : a->elements.back().station + a->elements.back().length - a->startStation;
        const double end = c.startElevation + c.ramp / 100 * length;
        a->pvis = {{a->startStation, c.startElevation, 0}, {a->startStation + length, end, 0}};
        if (ramped)
            ed.print("Greide de " + a->name + ": cota " + formatComma(c.startElevation, 3) + " no inicio, rampa " +
                     formatComma(c.ramp, 3) + "%, cota " + formatComma(end, 3) + " no fim.");
        else ed.print("Greide de " + a->name + ": cota " + formatComma(c.startElevation, 3) + " constante.");
    } else if (Entity* e = ed.doc.findEntity(c.axisId)) {
        double run = 0;
        for (size_t k = 0; k < e->vertices.size(); ++k) {
            if (k > 0)
                run += std::hypot(e->vertices[k].x - e->vertices[k - 1].x, e->vertices[k].y - e->vertices[k - 1].y);
            e->vertices[k].z = c.startElevation + c.ramp / 100 * run;
        }
        ed.print("Cotas aplicadas a " + std::to_string(e->vertices.size()) + " vertices" +
                 (ramped ? " (rampa " + formatComma(c.ramp, 3) + "%)." : std::string(" (cota constante).")));
    }
    ed.markChanged(Change::Drawing);
    if (c.axisId != 0) ed.selection.insert(c.axisId);
    return kFinish;
}

int32_t pickCorridorEdge(CorridorEdgeCommand& c, Editor& ed, const Input& in, bool right) {
    if (c.corridorIndex < 0 || size_t(c.corridorIndex) >= ed.doc.corridors.size()) return kFinish;
    int32_t id = 0;
    if (in.kind == kInputPicked || (in.kind == kInputPoint && in.objectId != 0)) {
        const std::string prefix = corridorLayerPrefix(ed.doc.corridors[size_t(c.corridorIndex)]);
        int32_t picked = in.objectId;
        const Entity* e = ed.doc.findEntity(picked);
        if (e && e->layer.rfind(prefix, 0) == 0) {
            // One of the corridor's own lines: the nearest object of the user's instead.
            picked = 0;
            for (int32_t near : pickNearest(ed, in.point, 2 * ed.pickbox2)) {
                const Entity* n = ed.doc.findEntity(near);
                if (n && n->layer.rfind(prefix, 0) != 0) {
                    picked = near;
                    break;
                }
            }
            e = ed.doc.findEntity(picked);
        }
        if (!e || (e->type != EntLine && e->type != EntPolyline)) {
            ed.print("Selecione uma polilinha ou linha (que nao seja do proprio corredor).");
            return kStay;
        }
        id = picked;
    }
    if (!right) {
        c.leftEdgeId = id;
        return kNext;
    }
    // Both ids go into the record only now, behind one snapshot; a rebuild that fails leaves the
    // drawing as it was, so the snapshot is dropped again and the old ids stay.
    RunCheckpoint checkpoint(ed);
    Corridor work = ed.doc.corridors[size_t(c.corridorIndex)];
    work.leftEdgeId = c.leftEdgeId;
    work.rightEdgeId = id;
    std::string error;
    if (!ed.rebuildCorridor(work, &error)) {
        checkpoint.drop();
        ed.print("Desfeito."); // the lines of an undo, though nothing is left to redo
        ed.warn("; Corredor nao refeito: " + error + ".");
        return kFinish;
    }
    ed.doc.corridors[size_t(c.corridorIndex)] = work;
    ed.markChanged(Change::Drawing);
    checkpoint.keep();
    ed.print("Corredor " + work.name + " refeito: bordo esquerdo " +
             (work.leftEdgeId != 0 ? "segue a polilinha" : "largura fixa") + ", direito " +
             (work.rightEdgeId != 0 ? "segue a polilinha" : "largura fixa") + ". Corte " +
             formatComma(work.cutVolume, 1) + " m3, aterro " + formatComma(work.fillVolume, 1) + " m3.");
    if (const std::string skipped = corridorSkipMessage(ed.doc, work); !skipped.empty()) ed.warn(skipped);
    return kFinish;
}

std::vector<std::vector<std::string>> corridorVolumeRows(const Corridor& c, double stationInterval) {
    std::vector<std::vector<std::string>> rows;
    double cut = 0, fill = 0;
    for (const CorridorStation& s : c.stations) {
        cut += s.cutVolume;
        fill += s.fillVolume;
        rows.push_back({stationText(s.station, stationInterval), formatComma(s.cutArea, 2), formatComma(s.fillArea, 2),
                        formatComma(s.cutVolume, 1), formatComma(s.fillVolume, 1), formatComma(cut, 1),
                        formatComma(fill, 1)});
    }
    rows.push_back({"TOTAL", "", "", formatComma(c.cutVolume, 1), formatComma(c.fillVolume, 1),
                    formatComma(netVolume(c.cutVolume, c.fillVolume), 1),
                    c.cutVolume >= c.fillVolume ? "(sobra)" : "(falta)"});
    if (c.surfacingThickness + c.baseThickness + c.subbaseThickness > 0) {
        rows.push_back({"PAVIMENTO", accentuate("area (m2)"), formatComma(c.pavementArea, 1), "", "", "", ""});
        const struct {
            const char* name;
            double thickness, volume;
        } layers[] = {{"Revestimento", c.surfacingThickness, c.surfacingVolume},
                      {"Base", c.baseThickness, c.baseVolume},
                      {"Sub-base", c.subbaseThickness, c.subbaseVolume}};
        for (const auto& l : layers)
            if (l.thickness > 0)
                rows.push_back({l.name, "esp. " + formatComma(l.thickness, 3) + " m", "",
                                formatComma(l.volume, 1) + " m3", "", "", ""});
    }
    return rows;
}

namespace {

// The interval of the corridor's stations, its alignment's: read as the table reads it.
double corridorStationInterval(const Document& doc, const Corridor& c) {
    for (const Alignment& a : doc.alignments)
        if (a.name == c.alignmentName) return a.stationLength();
    return 0;
}

} // namespace

namespace {

// The rows of a corridor's volume table, read as the table reads them: the corridor's results
// (findCorridor notes them, and the names it finds its alignment and terrain by) and its
// alignment's station interval.
std::vector<std::vector<std::string>> corridorTableRows(const Document& doc, const Corridor& c) {
    const Corridor* read = doc.findCorridor(c.name);
    return corridorVolumeRows(read ? *read : c, corridorStationInterval(doc, read ? *read : c));
}

void recordCorridorTable(Editor& editor, const Corridor& c, int32_t tableId, const SourceReading& reading) {
    recordSources(editor.doc, tableOwnerKey(tableId), {"quadro de volumes do corredor " + c.name, "QUADROCORREDOR", {}},
                  reading);
}

} // namespace

namespace {

// Brings one volume table of the corridor to its results: its cells rewritten, or drawn anew, as
// the user left it, and records what its rows read. Else it is left as it is: what the user did,
// for the mark.
std::string refreshCorridorTable(Editor& editor, const Corridor& c, int32_t tableId, TableSpec& stored) {
    const SourceReading reading(editor.doc); // what its rows and its text height are made from
    const std::vector<std::vector<std::string>> rows = corridorTableRows(editor.doc, c);
    // Drawn at the drawing's text height: one changed draws it anew at the new one.
    const double height = editor.doc.labelTextHeight();
    if (stored.textHeight != height) {
        stored.textHeight = height;
        stored.rows = rows;
        std::string why;
        if (!updateTable(editor, tableId, &stored, &why))
            return why.empty() ? std::string("sua definição guardada não se lê") : why;
    } else if (stored.rows != rows) {
        // Its cells written in place, or the table drawn anew, as the user left it.
        std::string why;
        CellsWritten written = updateTableCells(editor, tableId, stored, rows, &why);
        if (written == CellsWritten::Reshaped) {
            stored.rows = rows;
            written = updateTable(editor, tableId, &stored, &why) ? CellsWritten::Written : CellsWritten::Refused;
        }
        if (written == CellsWritten::Refused) return why.empty() ? std::string("sua definição guardada não se lê") : why;
    }
    recordCorridorTable(editor, c, tableId, reading);
    return {};
}

// A volume table whose recorded sources changed (its corridor's alignment renamed, say) is brought
// to its corridor as a rebuild brings it; one of no corridor is not carried.
FollowResult followCorridorTable(Editor& editor, const std::string& key, std::string& why) {
    const int32_t id = std::atoi(key.c_str() + kTableKeyPrefix.size());
    TableSpec stored;
    if (!storedTable(editor, id, stored)) return FollowResult::Forgotten;
    for (const Corridor& c : editor.doc.corridors)
        if (corridorOwnerKey(c) == stored.ownerKey) {
            if (c.stations.empty()) {
                why = "o corredor " + c.name + " não está calculado";
                return FollowResult::NotCarried;
            }
            const Corridor corridor = c; // the table's refresh changes the drawing's lists
            why = refreshCorridorTable(editor, corridor, id, stored);
            return why.empty() ? FollowResult::Drawn : FollowResult::NotCarried;
        }
    why = "o corredor de que foi feito não existe mais";
    return FollowResult::NotCarried;
}

const DrawnFollowerInstaller followsCorridorTables(std::string(kTableKeyPrefix).c_str(), followCorridorTable);

} // namespace

void refreshCorridorTables(Editor& editor, const Corridor& c) {
    const std::string owner = corridorOwnerKey(c);
    for (const TableEntry& t : listTables(editor)) {
        TableSpec stored;
        if (!storedTable(editor, t.id, stored) || stored.ownerKey != owner) continue;
        if (isOutOfDate(editor.doc, tableOwnerKey(t.id))) continue;
        // Left as it is when what the user did to it cannot be carried, said once.
        const std::string why = refreshCorridorTable(editor, c, t.id, stored);
        if (!why.empty())
            sayOutOfDate(editor, tableOwnerKey(t.id), "quadro de volumes do corredor " + c.name, why, "QUADROCORREDOR");
    }
}

int32_t Editor::insertCorridorVolumeTable(const Input& in) {
    if (in.kind != kInputPoint) return kFinish;
    int32_t index = corridorModule->currentCorridor;
    if (index < 0 || size_t(index) >= doc.corridors.size()) index = int32_t(doc.corridors.size()) - 1;
    if (index < 0) return kFinish;
    RunCheckpoint checkpoint(*this);
    // The results of a rebuild are not saved with the drawing: a corridor just read has none, and
    // its table is drawn from a rebuild, never from the empty results (all its volumes 0).
    if (doc.corridors[size_t(index)].stations.empty()) {
        std::string error;
        if (!rebuildCorridor(doc.corridors[size_t(index)], &error)) {
            checkpoint.restore();
            warn("; Quadro de volumes nao inserido; corredor " + doc.corridors[size_t(index)].name +
                  " nao calculado: " + error + ".");
            return kFinish;
        }
        const std::string skipped = corridorSkipMessage(doc, doc.corridors[size_t(index)]);
        if (!skipped.empty()) warn(skipped);
    }
    checkpoint.keep();
    const Corridor& c = doc.corridors[size_t(index)];
    // Owned by the corridor: every rebuild, the automatic ones too, brings it to the new results.
    std::string& owner = processState().tableOwnerKey;
    const std::string saved = owner;
    owner = corridorOwnerKey(c);
    const SourceReading reading(doc); // what its rows are made from
    const int32_t table = insertTable(
        *this, in.point, OwnText("VOLUMES DO CORREDOR {}", {c.name}),
        {"Estaca", "A. corte (m2)", "A. aterro (m2)", "V. corte (m3)", "V. aterro (m3)", "Acum. corte", "Acum. aterro"},
        corridorTableRows(doc, c), {9, 10, 10, 10, 10, 10, 10}, doc.labelTextHeight(), "TABELAS");
    owner = saved;
    if (table != 0) recordCorridorTable(*this, c, table, reading);
    markChanged(Change::Drawing);
    return kFinish;
}

std::unique_ptr<Command> makeCorridorTool(const std::string& name) { return buildFromTable(kCorridorCommands, name); }

} // namespace kz
