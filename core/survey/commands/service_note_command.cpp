// NOTASERVICO: the earthwork service note of an alignment, station by station (terrain and grade
// at the axis, cut or fill height, the slope stakes of both sides), drawn as a table and, when a
// path is typed, written as a CSV with decimal commas.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/owned_objects.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/host/process_state.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/same_path.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/earthwork/cut_fill_map.h"
#include "core/survey/earthwork/service_note.h"
#include "core/survey/text/lines_fields.h"
#include "core/tables/insert_table.h"

namespace kz {

namespace survey {

namespace {

// The steps fill one command object in turn: the axis with its section, the typed corrections, the
// interval, then the insertion point, where the rows are computed, drawn as a table and kept for
// the optional CSV. drawNote also stores a text definition and the sources it read in the
// document, under two keys ending in the first table's id. followNote finds that definition from
// its key, computes the rows again and swaps the old table for a new one while both keys stay as
// they were. The CSV step comes last because it writes the rows that drawNote left behind.
struct ServiceNoteCommand : W {
    // An index into doc.alignments, -1 until an axis is chosen; NoteDef keeps the alignment's id
    // instead, since an index can shift when the list changes.
    int32_t alignment = -1;
    ServiceNoteParams params;
    double interval = 20.0;
    // Filled by drawNote and reused by writeCsv, so the file holds the same stations as the drawn
    // table.
    std::vector<ServiceNoteRow> rows;
    std::string csvPath;
};

// Returns nullptr to accept the value and the message to refuse it; NaN fails the comparison and
// is refused too.
const char* positiveSlope(double v) { return v > 0 ? nullptr : "O talude deve ser maior que zero (H:V)."; }

// Picks the axis and presets the section from its corridor, so the number steps after it start
// from those values and the user can still change them.
int chooseAxis(ServiceNoteCommand& c, Editor& ed, const Input& in) {
    const std::vector<Alignment>& list = ed.doc.alignments;
    int32_t index = 0;
    if (in.kind == kInputPoint) {
        const int found = nearestAlignmentIndex(list, in.point);
        // With no point given, or no axis found near it, the first alignment is taken; onStart has
        // already made sure that the list is not empty.
        index = found >= 0 ? found : 0;
    }
    c.alignment = index;
    const Alignment& a = list[size_t(index)];
    // A grade line needs at least two points of vertical intersection, so an axis with none or one
    // ends the command here, before the section is asked for.
    if (a.pvis.size() <= 1) {
        ed.warn("O eixo " + a.name + " nao tem greide (GREIDE).");
        return kFinish;
    }
    // Corridors are matched by the alignment's name. The loop has no break: with two corridors on
    // the same axis, the later one in the list sets the section, and a message is printed for
    // both.
    for (const Corridor& k : ed.doc.corridors) {
        if (k.alignmentName != a.name) continue;
        c.params.halfWidth = k.laneWidth + k.shoulderWidth;
        // The corridor keeps its crossfall in percent and the note works in m/m: 2 becomes 0.02.
        // drawNoteTable multiplies by 100 again for the title.
        c.params.crossSlope = k.laneCrossfall / 100;
        c.params.cutSlope = k.cutSlope;
        c.params.fillSlope = k.fillSlope;
        ed.print("Secao do corredor " + k.name + ".");
    }
    return kNext;
}

// How a note was drawn, kept under "owner.NOTADEF." + the id its first table had, so that it is
// drawn again when its alignment or surface change: the alignment, the surface, the section, the
// interval, its corner and its table.
struct NoteDef {
    // Ids, not indexes, so that followNote finds the same objects after the lists have been
    // reordered.
    int32_t alignment = 0, surface = 0;
    ServiceNoteParams params;
    double interval = 20;
    Vec2 base;
    // The table drawn now. After a redraw it differs from the id in the key, which stays that of
    // the first table.
    int32_t table = 0;
    // Taken from the table right after drawing; followNote compares against it to tell whether the
    // user has edited the table since.
    uint64_t tableStamp = 0;
};

// The final dot matters: it keeps "owner.NOTA." from being a prefix of "owner.NOTADEF.", so the
// two families of keys stay apart.
constexpr const char* kNoteKey = "owner.NOTA.";
constexpr const char* kNoteDefKey = "owner.NOTADEF.";

// Twelve fields joined by ";", in the order readDef expects; a change to one must be made in both.
// %.17g gives enough digits for a double to come back exactly, so a redraw uses the very numbers
// of the first drawing. The longest possible text, about 256 characters, fits the buffer.
std::string defText(const NoteDef& d) {
    char text[400];
    std::snprintf(text, sizeof text, "%d;%d;%.17g;%.17g;%.17g;%.17g;%.17g;%.17g;%.17g;%.17g;%d;%llu", int(d.alignment),
                  int(d.surface), d.params.halfWidth, d.params.crossSlope, d.params.cutSlope, d.params.fillSlope,
                  d.params.searchLimit, d.interval, d.base.x, d.base.y, int(d.table),
                  static_cast<unsigned long long>(d.tableStamp));
    return text;
}

// The reverse of defText. Values go into a local NoteDef first, so d is left untouched when the
// text is refused.
bool readDef(const std::string& text, NoteDef& d) {
    const std::vector<std::string> f = splitFields(text, ';');
    if (f.size() != 12) return false;
    NoteDef r;
    r.alignment = int32_t(std::atol(f[0].c_str()));
    r.surface = int32_t(std::atol(f[1].c_str()));
    double* numbers[] = {&r.params.halfWidth,   &r.params.crossSlope, &r.params.cutSlope, &r.params.fillSlope,
                         &r.params.searchLimit, &r.interval,          &r.base.x,          &r.base.y};
    // Fields 2 to 9 are the eight doubles, in the order of the pointers above. One infinite or NaN
    // value refuses the whole definition, since it would spoil the stations or the table's
    // position.
    for (size_t i = 0; i < 8; ++i) {
        *numbers[i] = std::strtod(f[2 + i].c_str(), nullptr);
        if (!std::isfinite(*numbers[i])) return false;
    }
    r.table = int32_t(std::atol(f[10].c_str()));
    r.tableStamp = std::strtoull(f[11].c_str(), nullptr, 10);
    d = r;
    return true;
}

// What the note is and its command; its sources are what its drawing read.
DrawnSourcesRecord sourcesOf(const Alignment& a) { return {"nota de serviço do eixo " + a.name, "NOTASERVICO", {}}; }

// Draws the note's table with its corner at `at`, each row a part: its id, 0 when no station is
// computed.
int32_t drawNoteTable(Editor& ed, const Alignment& a, const std::vector<ServiceNoteRow>& rows,
                      const ServiceNoteParams& q, Vec2 at, DrawnParts* parts) {
    // The layer is made sure of first, because the table is placed on it by name.
    ed.doc.ensureLayer("LEV-TABELAS", 7);
    return insertTable(ed, at,
                       OwnText("NOTA DE SERVICO DE TERRAPLENAGEM - {} (plataforma 2 x " + formatComma(q.halfWidth, 2) +
                                   " m, i " + formatComma(100 * q.crossSlope, 1) + " %, corte " +
                                   formatComma(q.cutSlope, 2) + ":1, aterro " + formatComma(q.fillSlope, 2) + ":1)",
                               {a.drawnName()}),
                       {"Estaca", "Cota TN", "Greide", "h corte", "h aterro", "Esq. afast.", "Esq. cota", "C/A",
                        "Dir. afast.", "Dir. cota", "C/A"},
                       serviceNoteTableRows(rows, a.stationLength()), {11, 9, 9, 8, 8, 9, 9, 4, 9, 9, 4},
                       ed.doc.labelTextHeight(), "LEV-TABELAS", parts);
}

// A table's parts share its id as their group number, so this gathers what drawNoteTable has just
// drawn. Both callers turn away empty rows before drawing, so the 0 that stands for no table does
// not get here.
std::vector<int32_t> groupEntities(const Document& doc, int32_t group) {
    std::vector<int32_t> ids;
    for (const Entity& e : doc.entities.items())
        if (e.group == group) ids.push_back(e.id);
    return ids;
}

// Computes, draws and records the note. The checks come before pushUndo, so a refused note leaves
// no undo step; the records come after the drawing, because they need the table's id.
int drawNote(ServiceNoteCommand& c, Editor& ed, const Input& in) {
    if (in.kind != kInputPoint) return kFinish;
    ed.doc.assignIds(); // the note is recorded with the ids of what it is drawn from
    // Drawn on the terrain of now and following that surface by its id (its definition keeps it),
    // whichever surface is the terrain later.
    const int t = terrainSurfaceIndex(ed.doc);
    // Made before the alignment and surface are read for the rows, and handed to recordSources at
    // the end, so that what is read in between can be recorded as the note's sources.
    const SourceReading reading(ed.doc);
    if (t < 0 || c.alignment < 0 || size_t(c.alignment) >= ed.doc.alignments.size()) return kFinish;
    const Alignment& a = *ed.doc.findAlignment(ed.doc.alignments[size_t(c.alignment)].id);
    c.rows = stationRows(ed.doc.surfaces[size_t(t)], a, c.params, c.interval);
    if (c.rows.empty()) {
        ed.warn("Nenhuma estaca calculada.");
        return kFinish;
    }
    ed.pushUndo();
    // Table and stamp start at 0 and are filled in once the table exists; defText is called only
    // after both are set.
    NoteDef d{a.id, ed.doc.surfaces[size_t(t)].id, c.params, c.interval, in.point, 0, 0};
    DrawnParts parts;
    d.table = drawNoteTable(ed, a, c.rows, c.params, in.point, &parts);
    d.tableStamp = tableDefinitionStamp(ed.doc, d.table);
    // Drawn with what it was drawn from, so that it is drawn again when that changes.
    const std::string key = kNoteKey + std::to_string(d.table);
    // The same list of ids goes to the ownership record and to the drawn record, so both describe
    // the same entities.
    const std::vector<int32_t> ids = groupEntities(ed.doc, d.table);
    setOwnedObjectIds(ed.doc, key, ids);
    recordDrawn(ed.doc, key, ids, in.point, a.name, parts);
    // The definition's key ends in the same id as the ownership key. With table 57 they are
    // "owner.NOTA.57" and "owner.NOTADEF.57", and followNote derives the second from the first.
    ed.doc.meta[kNoteDefKey + std::to_string(d.table)] = defText(d);
    recordSources(ed.doc, key, sourcesOf(a), reading);
    ed.markChanged(Change::Drawing);
    ed.print("Nota de servico: " + std::to_string(c.rows.size()) +
             " estacas. Afastamentos dos off-sets medidos a partir do eixo (C = corte, A = aterro).");
    return kNext;
}

// Draws a note again from its alignment and surface, where the user put it.
FollowResult followNote(Editor& ed, const std::string& key, std::string& why) {
    // Cuts the "owner.NOTA." prefix off the key and puts the remaining id behind the definition's
    // prefix.
    const std::string defKey = kNoteDefKey + key.substr(std::strlen(kNoteKey));
    NoteDef d;
    const auto it = ed.doc.meta.find(defKey);
    if (it == ed.doc.meta.end() || !readDef(it->second, d)) {
        why = "sua definição não se lê";
        return FollowResult::NotCarried;
    }
    const SourceReading reading(ed.doc);
    const Alignment* a = ed.doc.findAlignment(d.alignment);
    const Surface* surface = ed.doc.findSurface(d.surface);
    if (!a || !surface) return FollowResult::NotCarried; // said as gone by the pass
    // A table changed by hand is left as it is instead of being replaced, and the reason is handed
    // back to the caller.
    if (!tableAsDrawn(ed.doc, d.table, d.tableStamp, ownedObjectIds(ed.doc, key))) {
        why = "sua tabela foi editada";
        return FollowResult::NotCarried;
    }
    const std::vector<ServiceNoteRow> rows = stationRows(*surface, *a, d.params, d.interval);
    const std::string name = a->name; // its title's
    // Stays 0 until the callback below has drawn a table, which is how the cleanup afterwards
    // knows whether there is something to remove.
    int32_t table = 0;
    // The callback draws at the position it is given and reports the parts and ids; returning
    // false with a reason stops the redraw. The old table still exists at this point.
    const FollowResult result = redrawKeepingUserWork(
        ed, key, d.base,
        [&](Vec2 at, DrawnObjects& drawn, std::string& reason) {
            if (rows.empty()) {
                reason = "nenhuma estaca foi calculada";
                return false;
            }
            // The position received replaces the stored corner, so the next redraw starts from
            // where this one was placed.
            d.base = at;
            // The alignment is looked up by id again, so the callback does not lean on the pointer
            // taken before the redraw began.
            table = drawNoteTable(ed, *ed.doc.findAlignment(d.alignment), rows, d.params, at, &drawn.parts);
            drawn.ids = groupEntities(ed.doc, table);
            return true;
        },
        why, name);
    // The new table was drawn but the redraw was not carried through: the new one is removed and
    // the old one, with its definition, stays in force.
    if (result == FollowResult::NotCarried && table != 0) dropTable(ed.doc, table);
    if (result != FollowResult::Drawn) return result;
    // The old table goes only after the new one is accepted, and before d.table is overwritten, as
    // that field holds the only id of it here.
    dropTable(ed.doc, d.table);
    d.table = table;
    d.tableStamp = tableDefinitionStamp(ed.doc, table);
    // Written back under the same key, so the note keeps its identity through any number of
    // redraws.
    ed.doc.meta[defKey] = defText(d);
    recordSources(ed.doc, key, sourcesOf(*ed.doc.findAlignment(d.alignment)), reading);
    return FollowResult::Drawn;
}

// Constructed during static initialisation, it ties followNote to the key prefix that drawNote
// writes; the two must use the same constant.
const DrawnFollowerInstaller followsNotes(kNoteKey, followNote);

// Last step, reached after the table is drawn. An empty path means no CSV, and a failure to write
// leaves the drawn note in place.
int writeCsv(ServiceNoteCommand& c, Editor& ed) {
    const std::string& path = c.csvPath;
    if (path.empty()) return kFinish;
    // Writing the CSV to the open drawing's own path would replace the drawing file with text.
    if (samePath(path, ed.doc.filePath)) {
        ed.warn("Nao foi possivel gravar " + path + " (e o desenho aberto)");
        return kFinish;
    }
    const double length = c.alignment >= 0 && size_t(c.alignment) < ed.doc.alignments.size()
        ? ed.doc.alignments[size_t(c.alignment)].stationInterval
        : 0;
    std::string error;
    if (!writeFileAtomically(path, serviceNoteCsv(c.rows, length), error)) {
        ed.warn("Erro: " + error);
        return kFinish;
    }
    ed.print("Nota de servico gravada em " + path + ".");
    return kFinish;
}

} // namespace

// Builds the step list. The callbacks hold the raw pointer, which stays valid when the unique_ptr
// is returned, since moving it does not move the command object.
std::unique_ptr<Command> cServiceNote() {
    auto c = std::make_unique<ServiceNoteCommand>();
    ServiceNoteCommand* self = c.get();
    self->onStart = [self](Editor& ed) {
        if (ed.doc.alignments.empty() || terrainSurfaceIndex(ed.doc) < 0) {
            ed.warn("Precisa de um eixo com greide e de uma superficie do terreno.");
            return false;
        }
        // The command's state is set back to its defaults at the start, so nothing of an earlier
        // run carries over.
        self->params = ServiceNoteParams{};
        self->alignment = -1;
        self->rows.clear();
        self->csvPath.clear();
        const double step = processState().stationInterval;
        // A zero, negative, infinite or NaN session interval falls back to 20 m, the same default
        // as the field's own.
        self->interval = step > 0 && std::isfinite(step) ? step : 20.0;
        return true;
    };
    self->addP("Clique perto do eixo (Enter = primeiro eixo)",
               [self](Editor& ed, const Input& in) { return chooseAxis(*self, ed, in); });
    addCheckedNum(self, "Meia largura da plataforma (m)", &self->params.halfWidth,
                  [](double v) { return v >= 0 ? nullptr : "A meia largura nao pode ser negativa."; });
    addCheckedNum(self, "Caimento transversal (m/m, negativo = cai para fora)", &self->params.crossSlope,
                  [](double) { return nullptr; });
    addCheckedNum(self, "Talude de corte H:V", &self->params.cutSlope, positiveSlope);
    addCheckedNum(self, "Talude de aterro H:V", &self->params.fillSlope, positiveSlope);
    addCheckedNum(self, "Intervalo entre estacas (m)", &self->interval,
                  [](double v) { return v > 0 ? nullptr : "O intervalo deve ser maior que zero."; });
    self->addP("Ponto de insercao da nota de servico",
               [self](Editor& ed, const Input& in) { return drawNote(*self, ed, in); });
    addTxt(self, "Gravar tambem em CSV (caminho, Enter = nao)", &self->csvPath,
           [self](Editor& ed) { return writeCsv(*self, ed); });
    return c;
}

} // namespace survey

} // namespace kz
