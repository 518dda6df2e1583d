#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/owned_objects.h"
#include "core/document/text/listed_names.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/document/model/drawn_sources.h"
#include "core/survey/text/lines_fields.h"

namespace kz {

namespace {

// The figures with the decimal comma of the other volume tables, right-aligned in their columns.
std::string tableLine(const SectionVolumeRow& r) {
    std::string line = stationText(r.station);
    if (line.size() < 12) line.append(12 - line.size(), ' ');
    const auto column = [&line](double v, int decimals, size_t width) {
        const std::string t = formatComma(v, decimals);
        line.append(1 + (t.size() < width ? width - t.size() : 0), ' ');
        line += t;
    };
    column(r.cutArea, 2, 8);
    column(r.fillArea, 2, 8);
    for (double v : {r.cutVolume, r.fillVolume, r.cumulativeCut, r.cumulativeFill}) column(v, 1, 9);
    return line;
}

void printTable(Editor& e, const std::vector<SectionVolumeRow>& rows) {
    e.print("ESTACA        A.CORTE  A.ATERRO   V.CORTE  V.ATERRO   ACUM.C   ACUM.A");
    for (const SectionVolumeRow& r : rows) e.print(tableLine(r));
    if (!rows.empty())
        e.print("TOTAL: corte " + formatComma(rows.back().cumulativeCut, 1) + " m3   aterro " +
                formatComma(rows.back().cumulativeFill, 1) + " m3");
}

// Sections whose slope met the terrain neither within the half width nor before the terrain
// ended count the platform only on that side: their volumes fall short, and the user is told
// how many and where.
void warnCutShort(Editor& e, const std::vector<SectionVolumeRow>& rows) {
    constexpr size_t kListed = 20;
    std::vector<std::string> stations;
    for (const SectionVolumeRow& r : rows)
        if (r.cutShort) stations.push_back(stationText(r.station));
    if (stations.empty()) return;
    e.warn("Atencao: " + std::to_string(stations.size()) +
            " secao(oes) cortada(s) pela meia largura: o talude nao encontra o terreno e so a plataforma conta "
            "(volume subestimado). Estacas: " +
            listedNames(stations, kListed) + ".");
}

void addText(Document& doc, const std::string& layer, Vec2 at, const std::string& text, double height) {
    Entity t = makeEntity(EntText, layer);
    t.vertices = {toVec3(at)};
    t.text = text;
    t.height = height;
    doc.addEntity(std::move(t));
}

// Each row a part of the table, named by its station, the titles and the total parts of their own.
void drawTable(Document& doc, const std::string& layer, Vec2 at, const std::vector<SectionVolumeRow>& rows,
               DrawnParts& parts) {
    const double h = doc.labelTextHeight();
    parts.begin(doc, "ESTACA");
    const char* titles[] = {"ESTACA", "A.CORTE", "A.ATERRO", "V.CORTE", "V.ATERRO", "ACUM.CORTE", "ACUM.ATERRO"};
    for (int i = 0; i < 7; ++i) addText(doc, layer, {at.x + i * 9 * h, at.y}, titles[i], h);
    double y = at.y - 1.8 * h;
    for (const SectionVolumeRow& r : rows) {
        parts.begin(doc, stationText(r.station));
        const std::string cells[] = {stationText(r.station),          formatComma(r.cutArea, 2),
                                     formatComma(r.fillArea, 2),      formatComma(r.cutVolume, 1),
                                     formatComma(r.fillVolume, 1),    formatComma(r.cumulativeCut, 1),
                                     formatComma(r.cumulativeFill, 1)};
        for (int j = 0; j < 7; ++j) addText(doc, layer, {at.x + j * 9 * h, y}, cells[j], 0.85 * h);
        y -= 1.5 * h;
    }
    parts.begin(doc, "TOTAL");
    if (!rows.empty())
        addText(doc, layer, {at.x, y - h},
                "TOTAL  corte " + formatComma(rows.back().cumulativeCut, 1) + " m3   aterro " +
                    formatComma(rows.back().cumulativeFill, 1) + " m3",
                h);
}

// Terrain-only sections every interval, for an alignment that has no grade line yet.
std::vector<SectionResult> terrainSections(const Surface& surface, const Alignment& al, double interval,
                                           double halfWidth) {
    std::vector<SectionResult> out;
    if (!(interval > 0) || !((al.endStation() - al.startStation) / interval <= kMaxSections)) return out;
    for (double k = 0;; ++k) {
        double s = al.startStation + k * interval;
        if (!(s <= al.endStation() + 1e-6)) break;
        SectionResult r;
        r.station = s;
        r.terrain = terrainSection(surface, al, s, halfWidth, 0.5);
        if (r.terrain.size() >= 2) out.push_back(std::move(r));
    }
    return out;
}

// The surface a drawn sheet follows: the one it was drawn against, or the terrain for a sheet
// that names none (older drawings); -1 when that surface is gone or there is none.
int32_t followedSheetSurface(const Editor& e, int32_t surfaceId) {
    for (size_t i = 0; i < e.doc.surfaces.size(); ++i)
        if (surfaceId != 0 && e.doc.surfaces[i].id == surfaceId) return int32_t(i);
    if (surfaceId != 0 || e.doc.surfaces.empty()) return -1;
    const int32_t t = terrainSurfaceIndex(e);
    return t < 0 ? 0 : t;
}

const char* sheetKind(bool volume) { return volume ? kVolumeOwnerKind : kSectionOwnerKind; }
const char* sheetDefKind(bool volume) { return volume ? kVolumeSheetOwnerKind : kSectionSheetOwnerKind; }

// Draws the sections or the table of `rows` at the definition's corner, each section or row a
// part; erases nothing.
DrawnObjects drawSheet(Editor& e, int32_t index, const SectionSheetDef& def, bool volume,
                       const std::vector<SectionVolumeRow>& rows, std::vector<SectionResult>& sections) {
    const Alignment& al = e.doc.alignments[size_t(index)];
    const std::string base = std::string(volume ? "VOL" : "SEC") + "-" + al.drawnName();
    for (auto [suffix, colour] : {std::pair{"-TN", 30}, {"-PROJ", 1}, {"-TXT", 7}, {"-GRADE", 8}})
        e.doc.ensureLayer(base + suffix, colour);
    DrawnObjects drawn;
    if (volume) {
        const int32_t firstId = e.doc.nextId;
        drawTable(e.doc, base + "-TXT", def.base, rows, drawn.parts);
        drawn.ids = entitiesSince(e.doc, firstId);
        return drawn;
    }
    const int32_t s = followedSheetSurface(e, def.surfaceId);
    if (sections.empty() && s >= 0)
        sections = terrainSections(e.doc.surfaces[size_t(s)], al, def.interval, def.halfWidth);
    drawn.ids = drawSections(e, al, sections, def.halfWidth, def.base, base, &drawn.parts);
    return drawn;
}

// What a drawn sheet is called in a message, and the command that draws it.
std::string sheetWhat(const Alignment& al, bool volume) {
    return (volume ? "quadro de volumes do eixo " : "seções do eixo ") + al.name;
}
const char* sheetCommand(bool volume) { return volume ? "VOLUME" : "SECOES"; }

// The definition and the sources of a sheet just drawn for the alignment: what its drawing read,
// as `reading` noted it.
void recordSheet(Editor& e, int32_t index, const SectionSheetDef& def, bool volume, const SourceReading& reading,
                 int32_t firstId) {
    const Alignment& al = e.doc.alignments[size_t(index)];
    e.doc.meta[alignmentOwnerKey(sheetDefKind(volume), al.id)] = sectionSheetDefText(def);
    recordSources(e.doc, alignmentOwnerKey(sheetKind(volume), al.id), {sheetWhat(al, volume), sheetCommand(volume), {}},
                  reading, firstId);
}

// A sheet drawn by its command replaces what the last sheet of this kind drew for the alignment,
// found by its owner, not by layer names ("SEC-A-" is also the start of the layers of an alignment
// named "A-B"); the objects, how they were drawn, the definition and its sources are recorded.
void keepSheet(Editor& e, int32_t index, const SectionSheetDef& def, bool volume, const DrawnObjects& fresh,
               const SourceReading& reading, int32_t firstId) {
    const std::string& name = e.doc.alignments[size_t(index)].name;
    const int32_t owner = e.doc.alignments[size_t(index)].id;
    const std::string key = alignmentOwnerKey(sheetKind(volume), owner);
    // A sheet drawn at the point the user gives now, for the template given now, replaces the last
    // one whole: what the user did to that one is said, as it is not kept.
    SectionSheetDef was;
    const auto wasDef = e.doc.meta.find(alignmentOwnerKey(sheetDefKind(volume), owner));
    if (wasDef != e.doc.meta.end() && readSectionSheetDef(wasDef->second, was)) {
        const std::string done = userWorkText(readUserWork(std::as_const(e.doc), key, was.base));
        if (!done.empty())
            e.warn(volume ? "O quadro de volumes anterior do eixo " + name +
                            " foi substituído pelo novo; o que foi feito nele não foi mantido: " + done + "."
                           : "A folha de seções anterior do eixo " + name +
                            " foi substituída pela nova; o que foi feito nela não foi mantido: " + done + ".");
    }
    eraseOwnedObjects(e.doc, sheetKind(volume), owner);
    setOwnedObjects(e.doc, sheetKind(volume), owner, fresh.ids);
    recordDrawn(e.doc, key, fresh.ids, def.base, name, fresh.parts);
    recordSheet(e, index, def, volume, reading, firstId);
}

// Draws the sheet of the definition anew at `at`, its sections computed again: what the refresh
// and a drawing of its reads draw.
DrawnObjects drawSheetAgain(Editor& e, int32_t index, SectionSheetDef& def, bool volume, int32_t surface, Vec2 at) {
    def.base = at;
    std::vector<SectionResult> sections;
    std::string error;
    const std::vector<SectionVolumeRow> rows =
        computeSections(e.doc.surfaces[size_t(surface)], e.doc.alignments[size_t(index)], def.tpl, def.interval,
                        def.halfWidth, &sections, &error);
    return drawSheet(e, index, def, volume, rows, sections);
}

// The refresh of the profiles draws the section sheets and volume tables again, after them.
const FollowedByOwnPass sectionSheetsFollowThemselves("owner.SEC.");
const FollowedByOwnPass volumeTablesFollowThemselves("owner.VOL.");

} // namespace

std::string sectionSheetDefText(const SectionSheetDef& d) {
    char text[512];
    std::snprintf(text, sizeof text, "%.17g;%.17g;%.17g;%.17g;%.17g;%.17g;%.17g;%.17g;%d", d.tpl.width,
                  d.tpl.crossSlope, d.tpl.cutSlope, d.tpl.fillSlope, d.interval, d.halfWidth, d.base.x, d.base.y,
                  int(d.surfaceId));
    return text;
}

bool readSectionSheetDef(const std::string& text, SectionSheetDef& d) {
    const std::vector<std::string> f = splitFields(text, ';');
    if (f.size() != 9) return false;
    SectionSheetDef r;
    double* numbers[] = {&r.tpl.width, &r.tpl.crossSlope, &r.tpl.cutSlope, &r.tpl.fillSlope,
                         &r.interval,  &r.halfWidth,      &r.base.x,       &r.base.y};
    for (size_t i = 0; i < 8; ++i) {
        const char* end = f[i].data() + f[i].size();
        const auto got = std::from_chars(f[i].data(), end, *numbers[i]);
        if (got.ec != std::errc() || got.ptr != end || !std::isfinite(*numbers[i])) return false;
    }
    const char* end = f[8].data() + f[8].size();
    const auto got = std::from_chars(f[8].data(), end, r.surfaceId);
    if (got.ec != std::errc() || got.ptr != end) return false;
    d = r;
    return true;
}

int32_t refreshSectionSheets(Editor& e) {
    int32_t count = 0;
    for (size_t i = 0; i < e.doc.alignments.size(); ++i)
        for (bool volume : {false, true}) {
            const Alignment& al = e.doc.alignments[i];
            const std::string key = alignmentOwnerKey(sheetKind(volume), al.id);
            const auto it = e.doc.meta.find(alignmentOwnerKey(sheetDefKind(volume), al.id));
            if (it == e.doc.meta.end()) continue;
            SectionSheetDef def;
            if (!readSectionSheetDef(it->second, def)) continue;
            // A sheet marked out of date stays as it is until its command draws it again.
            if (isOutOfDate(e.doc, key)) continue;
            const int32_t followed = followedSheetSurface(e, def.surfaceId);
            if (followed < 0) {
                // Drawn on a surface that is gone: never drawn again on another one.
                sayOutOfDate(e, key, sheetWhat(al, volume), kSourceSurfaceGone, sheetCommand(volume));
                ++count;
                continue;
            }
            DrawnSourcesRecord record;
            if (!readSources(e.doc, key, record)) {
                // Drawn before what a sheet reads was recorded (an older drawing): recorded now from
                // a drawing of it that is not kept.
                const int32_t index = int32_t(i);
                recordReadsOfDrawing(e, key, {sheetWhat(al, volume), sheetCommand(volume), {}}, [&] {
                    SectionSheetDef scratch = def;
                    return !drawSheetAgain(e, index, scratch, volume, followed, def.base).ids.empty();
                });
                continue;
            }
            std::string why;
            const SourcesState state = sourcesState(e.doc, key, &why);
            if (state == SourcesState::Current) continue;
            if (state == SourcesState::Gone) {
                sayOutOfDate(e, key, sheetWhat(al, volume), why, sheetCommand(volume));
                ++count;
                continue;
            }
            const int32_t firstId = e.doc.nextId;
            const SourceReading reading(e.doc); // what the sheet is drawn from
            const FollowResult result = redrawKeepingUserWork(
                e, key, def.base,
                [&](Vec2 at, DrawnObjects& drawn, std::string&) {
                    drawn = drawSheetAgain(e, int32_t(i), def, volume, followed, at);
                    return true;
                },
                why, al.name);
            if (result == FollowResult::Forgotten) {
                // A sheet the user erased is not drawn again: its record goes with it.
                e.doc.meta.erase(it);
                eraseOwnedObjects(e.doc, sheetKind(volume), al.id);
                forgetSources(e.doc, key);
                continue;
            }
            ++count;
            if (result == FollowResult::Drawn) {
                recordSheet(e, int32_t(i), def, volume, reading, firstId);
                continue;
            }
            sayOutOfDate(e, key, sheetWhat(al, volume), why, sheetCommand(volume));
        }
    return count;
}

std::unique_ptr<Command> cSections(bool volume) {
    struct C : W {
        int32_t alignment = -1;
        bool volume = false;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->volume = volume;
    AlignmentCommandValues& v = alignmentCommandValues();
    c->onStart = [self](Editor& e) {
        if (e.doc.alignments.empty() || e.doc.surfaces.empty()) {
            e.warn("Precisa de eixo e superficie.");
            return false;
        }
        if (e.doc.alignments.size() == 1) {
            self->alignment = 0;
            self->firstStep = 1;
        }
        return true;
    };
    c->addP("Clique sobre o eixo",
            [self](Editor& e, const Input& in) -> int32_t { return takeAlignmentAt(e, in, self->alignment); });
    c->addNum("Intervalo entre secoes (m)", &v.sectionInterval);
    c->addNum("Meia largura da faixa (m)", &v.sectionHalfWidth);
    c->addNum("Largura da plataforma (m)", &v.sectionWidth);
    double* crossSlope = &v.sectionCrossSlope;
    c->addStep(
        kStepNumber,
        [crossSlope] { return "Declividade transversal (%) <" + W::defaultText(-100 * *crossSlope, false) + ">"; },
        [crossSlope](Editor&, const Input& in) -> int32_t {
            double p = 0;
            if (in.kind == kInputText && parseNum(in.text, p)) *crossSlope = p / -100;
            return kNext;
        });
    c->addHV("Talude de corte H:V", &v.sectionCutSlope);
    c->addHV("Talude de aterro H:V", &v.sectionFillSlope);
    c->addP("Ponto de insercao (Enter = nao desenhar)", [self, &v](Editor& e, const Input& in) -> int32_t {
        if (self->alignment < 0 || size_t(self->alignment) >= e.doc.alignments.size()) return kFinish;
        e.doc.assignIds(); // the drawing is recorded under the alignment's id
        const Alignment& al = e.doc.alignments[size_t(self->alignment)];
        if (al.pvis.size() < 2) e.warn("Defina o greide (GREIDE) antes - sem greide nao ha volumes.");
        // The sheet is drawn on this surface and follows it by its id, whichever is the terrain later.
        int32_t t = terrainSurfaceIndex(e);
        const Surface& surface = e.doc.surfaces[size_t(t < 0 ? 0 : t)];
        const int32_t firstId = e.doc.nextId;
        const SourceReading reading(e.doc); // what the sheet is drawn from
        SectionTemplate tpl{v.sectionWidth, v.sectionCrossSlope, v.sectionCutSlope, v.sectionFillSlope};
        std::vector<SectionResult> sections;
        std::string error;
        std::vector<SectionVolumeRow> rows =
            computeSections(surface, al, tpl, v.sectionInterval, v.sectionHalfWidth, &sections, &error);
        if (!error.empty()) e.warn(error);
        if (in.kind != kInputPoint) {
            printTable(e, rows);
            warnCutShort(e, rows);
            return kFinish;
        }
        e.pushUndo();
        // Drawn with what it was drawn from, so that it is drawn again when that changes.
        const SectionSheetDef def{tpl, v.sectionInterval, v.sectionHalfWidth, in.point, surface.id};
        keepSheet(e, self->alignment, def, self->volume,
                  drawSheet(e, self->alignment, def, self->volume, rows, sections), reading, firstId);
        if (!self->volume) e.print(std::to_string(sections.size()) + " secoes desenhadas.");
        warnCutShort(e, rows);
        return kFinish;
    });
    return c;
}

} // namespace kz
