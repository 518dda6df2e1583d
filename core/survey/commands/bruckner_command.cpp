// BRUCKNER: the mass-haul diagram of a road's per-station volumes drawn in model space, with its
// compensation segments, their volumes and mean haul distances, and the distribution table.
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
#include "core/document/model/sheet_labels.h"
#include "core/document/model/text_place.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/alignment/section.h"
#include "core/host/process_state.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/earthwork/mass_haul.h"
#include "core/tables/insert_table.h"

namespace kz {

namespace survey {

namespace {

// How a diagram was drawn, kept under "owner.BRKDEF." + its group id, so that it is drawn again
// from the same volumes when they change: the corridor whose volumes it shows, or the alignment
// and surface whose standard sections it computes, the factor, its corner and its table.
struct BrucknerDef {
    std::string corridor;
    int32_t alignment = 0, surface = 0;
    double fh = 1.0;
    Vec2 base;
    int32_t table = 0;
    uint64_t tableStamp = 0;
};

constexpr const char* kBrucknerKey = "owner.BRK.";
constexpr const char* kBrucknerDefKey = "owner.BRKDEF.";

std::string defText(const BrucknerDef& d) {
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%d;%d;%.17g;%.17g;%.17g;%d;%llu", int(d.alignment), int(d.surface), d.fh,
                  d.base.x, d.base.y, int(d.table), static_cast<unsigned long long>(d.tableStamp));
    std::string out = numbers;
    return out.append(";").append(d.corridor);
}

bool readDef(const std::string& text, BrucknerDef& d) {
    size_t at = 0;
    std::vector<std::string> f;
    for (int k = 0; k < 7; ++k) {
        const size_t end = text.find(';', at);
        if (end == std::string::npos) return false;
        f.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    BrucknerDef r;
    r.corridor = text.substr(at);
    char* end = nullptr;
    r.alignment = int32_t(std::strtol(f[0].c_str(), &end, 10));
    r.surface = int32_t(std::strtol(f[1].c_str(), &end, 10));
    r.fh = std::strtod(f[2].c_str(), &end);
    r.base = {std::strtod(f[3].c_str(), &end), std::strtod(f[4].c_str(), &end)};
    r.table = int32_t(std::strtol(f[5].c_str(), &end, 10));
    r.tableStamp = std::strtoull(f[6].c_str(), &end, 10);
    if (!std::isfinite(r.fh) || !std::isfinite(r.base.x) || !std::isfinite(r.base.y)) return false;
    d = r;
    return true;
}

// The per-station volumes the definition names, and the words that name where they come from;
// false when they are not there (the corridor not built, the alignment or surface gone).
bool loadRows(const Document& doc, const BrucknerDef& d, std::vector<StationVolume>& rows, std::string& source) {
    rows.clear();
    if (!d.corridor.empty()) {
        const Corridor* k = doc.findCorridor(d.corridor);
        if (!k) return false;
        for (const CorridorStation& s : k->stations) rows.push_back({s.station, s.cutVolume, s.fillVolume});
        source = "corredor " + k->name;
        return !rows.empty();
    }
    const Alignment* a = doc.findAlignment(d.alignment);
    const Surface* surface = doc.findSurface(d.surface);
    if (!a || !surface || a->grade().pvis.size() <= 1) return false;
    const SectionTemplate tpl{7.0, -0.02, 1.0, 1.5};
    for (const SectionVolumeRow& r : computeSections(*surface, *a, tpl, 20.0, 40.0))
        rows.push_back({r.station, r.cutVolume, r.fillVolume});
    source = "eixo " + a->drawnName() + " (secao-tipo padrao de 7 m)";
    return !rows.empty();
}

// The volumes a new diagram shows: the first corridor that has them, else the sections of the
// first alignment with a grade on the terrain with the standard 7 m section.
bool chooseSource(const Document& doc, BrucknerDef& d) {
    for (const Corridor& k : doc.corridors)
        if (!k.stations.empty()) {
            d.corridor = k.name;
            return true;
        }
    const int t = terrainSurfaceIndex(doc);
    if (t < 0) return false;
    for (const Alignment& a : doc.alignments)
        if (a.pvis.size() > 1) {
            d.alignment = a.id;
            d.surface = doc.surfaces[size_t(t)].id;
            return true;
        }
    return false;
}

// What the diagram is and its command; its sources are what loadRows and the drawing read.
DrawnSourcesRecord sourcesOf(const Document& doc, const BrucknerDef& d) {
    DrawnSourcesRecord r;
    r.command = "BRUCKNER";
    if (!d.corridor.empty()) {
        r.what = "diagrama de Bruckner do corredor " + d.corridor;
        return r;
    }
    const Alignment* a = doc.findAlignment(d.alignment);
    r.what = "diagrama de Bruckner do eixo " + (a ? a->name : std::string());
    return r;
}

// The name its title carries: its corridor's or its alignment's.
std::string sourceName(const Document& doc, const BrucknerDef& d) {
    if (!d.corridor.empty()) return d.corridor;
    const Alignment* a = doc.findAlignment(d.alignment);
    return a ? a->name : std::string();
}

std::string segmentName(size_t i) {
    std::string name = "C";
    name += std::to_string(i + 1);
    return name;
}

// Draws the diagram with its lower-left corner at p and its table beside it, in group `group`
// (the table in its own, each row a part of the drawing in `parts`); the ids in drawing order and
// the table's id. Erases nothing and takes no undo step. False, nothing drawn, for volumes of one
// station.
bool drawDiagram(Editor& ed, const std::vector<StationVolume>& volumes, const std::string& source, double fh, Vec2 p,
                 int32_t group, std::vector<int32_t>& ids, int32_t& table, MassHaul& mh, DrawnParts& parts) {
    mh = massHaulOrdinates(volumes, fh, 0);
    const double first = mh.stations.front(), last = mh.stations.back();
    const double L = last - first;
    if (!(L > 0)) return false;
    double maxO = 0, minO = 0;
    for (double o : mh.ordinates) {
        maxO = std::max(maxO, o);
        minO = std::min(minO, o);
    }
    double range = maxO - minO;
    if (!(range > 1)) range = 1;
    const double M = 0.35 * L / range;
    const double yb = p.y - minO * M, yt = yb + maxO * M;
    const auto X = [&](double s) { return p.x + (s - first); };
    const double h = ed.doc.labelTextHeight() > 0 ? ed.doc.labelTextHeight() : 1.5;

    ed.doc.ensureLayer("BRUCKNER", 4);
    ed.doc.ensureLayer("BRUCKNER-TEXTO", 7);
    const int32_t firstId = ed.doc.nextId;
    const size_t from = ed.doc.entities.size();

    ed.addPolyline("BRUCKNER", {{p.x, yb}, {p.x + L, yb}}, false, 8);
    ed.addPolyline("BRUCKNER", {{p.x, p.y}, {p.x, yt}}, false, 8);
    std::vector<Vec2> curve;
    curve.reserve(mh.stations.size());
    for (size_t i = 0; i < mh.stations.size(); ++i) curve.push_back({X(mh.stations[i]), yb + mh.ordinates[i] * M});
    ed.addPolyline("BRUCKNER", curve, false, 4);

    const double spacing = brucknerTickSpacing(L, stationSetting());
    // Every tick is drawn; labelled every `every`-th from the first, where the widest label fits.
    double widest = 0;
    for (int64_t k = 0; k <= 1000000; ++k) {
        const double s = first + double(k) * spacing;
        if (!(s <= last + 1e-6)) break;
        widest = std::max(widest, textWidth(stationTextShort(s), 0.8 * h));
    }
    const int64_t every = gridLabelStride(spacing, widest, 0.25 * h);
    for (int64_t k = 0;; ++k) {
        const double s = first + double(k) * spacing;
        if (!(s <= last + 1e-6)) break;
        ed.addPolyline("BRUCKNER", {{X(s), yb - 0.4 * h}, {X(s), yb + 0.4 * h}}, false, 8);
        if (k % every == 0) ed.addText("BRUCKNER-TEXTO", {X(s), yb - 1.6 * h}, stationTextShort(s), 0.8 * h, 1);
    }

    const std::string title = "DIAGRAMA DE BRUCKNER - " + source + " (fh " + formatComma(fh, 2) +
        ", escala vertical 1 m = " + significantText(1 / M, 2) + " m3)";
    // Each haul's label in the middle of its loop where it keeps clear of the texts written beside
    // it (the stations, the title, the hauls' labels before it), each measured as drawn, else
    // stepped away from the axis a line at a time: at its fixed place a narrow loop's label ran
    // into its neighbour's.
    SheetLabelRoom room(0.25 * h);
    {
        Entity t = makeEntity(EntText, "BRUCKNER-TEXTO");
        t.vertices = {toVec3({p.x, yt + 1.5 * h})};
        t.text = title;
        t.height = h;
        room.take(textExtents(t));
        for (size_t k = from; k < ed.doc.entities.size(); ++k)
            if (ed.doc.entities[k].type == EntText) room.take(textExtents(ed.doc.entities[k]));
    }
    for (size_t i = 0; i < mh.segments.size(); ++i) {
        const MassHaulSegment& g = mh.segments[i];
        double top = 0;
        for (size_t j = 0; j < mh.stations.size(); ++j)
            if (mh.stations[j] >= g.startStation - 1e-9 && mh.stations[j] <= g.endStation + 1e-9 &&
                std::fabs(mh.ordinates[j]) > std::fabs(top))
                top = mh.ordinates[j];
        std::string label = segmentName(i);
        label += "  V=" + formatComma(g.volume, 0) + " m3  DMT=" + formatComma(g.dmt, 0) + " m";
        const double away = top < 0 ? -1 : 1;
        std::vector<Entity> places;
        for (int step = 0; step < 12; ++step) {
            Entity t = makeEntity(EntText, "BRUCKNER-TEXTO");
            t.vertices = {toVec3({X((g.startStation + g.endStation) / 2), yb + 0.5 * top * M + away * 1.3 * h * step})};
            t.text = label;
            t.height = 0.8 * h;
            t.style = 21;
            places.push_back(std::move(t));
        }
        const size_t k = room.placeOrOver(places);
        ed.addText("BRUCKNER-TEXTO", places[k].vertices[0].xy(), label, 0.8 * h, 21);
        ed.addPolyline("BRUCKNER", {{X(g.endStation), yb - h}, {X(g.endStation), yb + h}}, false, 1);
    }
    ed.addText("BRUCKNER-TEXTO", {p.x, yt + 1.5 * h}, title, h, 0);
    if (const std::string line = sheetLabelsWarning(room.over(), false, "rótulos de trecho do diagrama de Bruckner",
                                                    "dos textos do diagrama");
        !line.empty())
        ed.warn(line);

    const bool excess = mh.netBalance >= 0;
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < mh.segments.size(); ++i) {
        const MassHaulSegment& g = mh.segments[i];
        rows.push_back({segmentName(i), stationText(g.startStation), stationText(g.endStation),
                        g.forward ? "corte -> aterro (avante)" : "aterro <- corte (re)", formatComma(g.volume, 1),
                        formatComma(g.moment, 0), formatComma(g.dmt, 1)});
    }
    rows.push_back({"Total", "", "",
                    "corte " + formatComma(mh.totalCut, 1) + " / aterro " + formatComma(mh.totalFill, 1), "", "", ""});
    rows.push_back({excess ? "Sobra" : "Falta", "", "", excess ? "bota-fora" : "emprestimo",
                    formatComma(std::fabs(mh.netBalance), 1), "", ""});
    ed.doc.ensureLayer("LEV-TABELAS", 7);
    table = insertTable(ed, {p.x + L + 8 * h, yt}, "DISTRIBUICAO DE TERRAPLENAGEM",
                        {"Trecho", "De", "Ate", "Sentido", "Volume (m3)", "Momento (m3.m)", "DMT (m)"},
                        ownWordsAccented(rows, {0, 3}), {7, 10, 10, 22, 11, 13, 9}, h, "LEV-TABELAS", &parts);
    for (size_t i = from; i < ed.doc.entities.size(); ++i)
        if (ed.doc.entities[i].group == 0) ed.doc.entities[i].group = group;
    ids.clear();
    for (const Entity& e : ed.doc.entities.items())
        if (e.id >= firstId) ids.push_back(e.id);
    return true;
}

std::string balanceText(const MassHaul& mh) {
    const bool excess = mh.netBalance >= 0;
    return std::string(excess ? "sobra " : "falta ") + formatComma(std::fabs(mh.netBalance), 1) + " m3 (" +
        (excess ? "bota-fora" : "emprestimo") + ")";
}

struct BrucknerCommand : W {
    BrucknerDef def;
    std::vector<StationVolume> rows;
    std::string source;
};

void placeDiagram(BrucknerCommand& c, Editor& ed, Vec2 p) {
    // The volumes are read again with what the drawing reads: its sources, as they are now.
    const SourceReading reading(ed.doc);
    if (!loadRows(ed.doc, c.def, c.rows, c.source)) return;
    MassHaul mh = massHaulOrdinates(c.rows, c.def.fh, 0);
    if (!(mh.stations.back() - mh.stations.front() > 0)) {
        ed.warn("Volumes com uma so estaca.");
        return;
    }
    ed.pushUndo();
    const int32_t group = ed.doc.addGroup("Bruckner", true);
    std::vector<int32_t> ids;
    BrucknerDef& d = c.def;
    d.base = p;
    DrawnParts parts;
    drawDiagram(ed, c.rows, c.source, d.fh, p, group, ids, d.table, mh, parts);
    d.tableStamp = tableDefinitionStamp(ed.doc, d.table);
    // Drawn with what it was drawn from, so that it is drawn again when that changes.
    const std::string key = kBrucknerKey + std::to_string(group);
    setOwnedObjectIds(ed.doc, key, ids);
    recordDrawn(ed.doc, key, ids, p, sourceName(ed.doc, d), parts);
    ed.doc.meta[kBrucknerDefKey + std::to_string(group)] = defText(d);
    recordSources(ed.doc, key, sourcesOf(ed.doc, d), reading);
    ed.markChanged(Change::Drawing);
    ed.print("Bruckner (" + c.source + "): " + std::to_string(mh.segments.size()) + " trecho(s) de compensacao; " +
             balanceText(mh) + ".");
}

// Draws a diagram again from its volumes, in its group, where the user put it.
FollowResult followDiagram(Editor& ed, const std::string& key, std::string& why) {
    const std::string group = key.substr(std::strlen(kBrucknerKey));
    const std::string defKey = kBrucknerDefKey + group;
    BrucknerDef d;
    const auto it = ed.doc.meta.find(defKey);
    if (it == ed.doc.meta.end() || !readDef(it->second, d)) {
        why = "sua definição não se lê";
        return FollowResult::NotCarried;
    }
    std::vector<StationVolume> rows;
    std::string source;
    const SourceReading reading(ed.doc);
    if (!loadRows(ed.doc, d, rows, source)) {
        why = "os volumes por estaca de que foi feito não estão calculados";
        return FollowResult::NotCarried;
    }
    if (d.table != 0 && !tableAsDrawn(ed.doc, d.table, d.tableStamp, ownedObjectIds(ed.doc, key))) {
        why = "sua tabela foi editada";
        return FollowResult::NotCarried;
    }
    int32_t table = 0;
    MassHaul mh;
    const FollowResult result = redrawKeepingUserWork(
        ed, key, d.base,
        [&](Vec2 at, DrawnObjects& drawn, std::string& reason) {
            d.base = at;
            if (drawDiagram(ed, rows, source, d.fh, at, std::atoi(group.c_str()), drawn.ids, table, mh, drawn.parts))
                return true;
            reason = "os volumes têm uma só estaca";
            return false;
        },
        why, sourceName(ed.doc, d));
    if (result == FollowResult::NotCarried && table != 0) dropTable(ed.doc, table);
    if (result != FollowResult::Drawn) return result;
    if (d.table != 0) dropTable(ed.doc, d.table);
    d.table = table;
    d.tableStamp = tableDefinitionStamp(ed.doc, table);
    ed.doc.meta[defKey] = defText(d);
    recordSources(ed.doc, key, sourcesOf(ed.doc, d), reading);
    return FollowResult::Drawn;
}

const DrawnFollowerInstaller followsDiagrams(kBrucknerKey, followDiagram);

} // namespace

std::unique_ptr<Command> cBruckner() {
    auto c = std::make_unique<BrucknerCommand>();
    BrucknerCommand* self = c.get();
    self->onStart = [self](Editor& ed) {
        self->def = BrucknerDef{};
        ed.doc.assignIds(); // the diagram is recorded with the ids of what it is drawn from
        if (!chooseSource(ed.doc, self->def) || !loadRows(ed.doc, self->def, self->rows, self->source)) {
            ed.warn("Sem volumes por estaca: crie um CORREDOR ou um eixo com greide sobre a superficie.");
            return false;
        }
        self->def.fh = ed.numSetting("LEV:FH", 1.0);
        return true;
    };
    self->addNum("Fator de homogeneizacao do aterro (volume de corte por m3 de aterro compactado)", &self->def.fh);
    self->addP("Ponto de insercao do diagrama (canto inferior esquerdo)", [self](Editor& ed, const Input& in) {
        if (in.kind != kInputPoint) return kFinish;
        ed.setNumSetting("LEV:FH", self->def.fh);
        placeDiagram(*self, ed, in.point);
        return kFinish;
    });
    return c;
}

} // namespace survey

} // namespace kz
