#include "core/design/platform/platform_build.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/design/platform/platform_axis.h"
#include "core/design/platform/platform_bookkeeping.h"
#include "core/design/platform/platform_draw.h"
#include "core/design/platform/platform_geometry.h"
#include "core/design/platform/platform_report.h"
#include "core/design/platform/platform_stakeout.h"
#include "core/design/platform/platform_state.h"
#include "core/design/platform/platform_styles.h"
#include "core/design/platform/platform_surface.h"
#include "core/design/platform/platform_volumes.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/owned_objects.h"
#include "core/document/model/group_scope.h"
#include "core/document/model/text_place.h"
#include "core/document/records/volume_row.h"
#include "core/document/text/number_text.h"
#include "core/document/view/drawn_boxes.h"
#include "core/geometry/base/free_place.h"
#include "core/geometry/tin/surface.h"
#include "core/tables/insert_table.h"
#include "core/host/process_state.h"

namespace kz {

std::vector<size_t> sectionsAtInterval(const std::vector<PlatformSection>& sections, double interval) {
    std::vector<size_t> out;
    if (sections.empty()) return out;
    const double step = std::max(interval, 0.5) - 1e-6;
    out.push_back(0);
    for (size_t i = 1; i + 1 < sections.size(); ++i)
        if (sections[i].station >= sections[out.back()].station + step) out.push_back(i);
    if (sections.size() > 1) out.push_back(sections.size() - 1);
    return out;
}

bool isDeletedSection(const VolAxisParams& p, const std::string& name) {
    return p.secList.empty() && p.secDel.find("," + name + ",") != std::string::npos;
}

std::vector<DrawnSection> drawnSections(const VolAxisParams& p, double startStation,
                                        const std::vector<PlatformSection>& sections) {
    std::vector<DrawnSection> out;
    if (!p.sections || sections.empty()) return out;
    if (!p.secList.empty()) {
        std::vector<PlatformSectionSpec> list = parseSectionList(p.secList);
        std::stable_sort(list.begin(), list.end(), [](const PlatformSectionSpec& a, const PlatformSectionSpec& b) {
            return a.station < b.station;
        });
        for (const PlatformSectionSpec& e : list) {
            size_t best = 0;
            for (size_t i = 1; i < sections.size(); ++i)
                if (std::fabs(sections[i].station + startStation - e.station) <
                    std::fabs(sections[best].station + startStation - e.station))
                    best = i;
            out.push_back({best, e.name, e.graphic});
        }
        return out;
    }
    const std::vector<size_t> picked = sectionsAtInterval(sections, p.secInt > 0 ? p.secInt : p.stInt);
    for (size_t k = 0; k < picked.size(); ++k) {
        std::string name = "S";
        name += std::to_string(k + 1);
        if (!isDeletedSection(p, name)) out.push_back({picked[k], name, true});
    }
    return out;
}

std::string drawnSectionsText(const std::vector<DrawnSection>& drawn, const std::vector<PlatformSection>& sections,
                              double startStation) {
    std::string out;
    for (const DrawnSection& d : drawn) {
        const PlatformSection& s = sections[d.index];
        out += d.name + "," + formatFixed(startStation + s.station, 3) + "," + formatFixed(s.axisZ, 3) + "," +
            formatFixed(s.cutArea, 2) + "," + formatFixed(s.fillArea, 2) + "," + (d.graphic ? "1" : "0") + ";";
    }
    return out;
}

double platformTextHeight(const VolAxisParams& p, double labelHeight, const std::vector<PlatformSection>& sections,
                          double length) {
    if (p.txtH > 0) return p.txtH;
    const double x = 0.8 * labelHeight;
    double w = 0.5;
    for (const PlatformSection& s : sections)
        w = std::max(w, s.leftWidth + s.rightWidth + s.leftSlopeLength + s.rightSlopeLength);
    const double a = std::min(w, length) / 25;
    double h = std::min(x, std::max(0.12 * x, a));
    if (h > 0 && std::isfinite(h)) {
        const double d = std::pow(10.0, std::floor(std::log10(h)));
        h = std::round(4 * h / d) * 0.25 * d;
    }
    return std::max(h, 0.01);
}

namespace {

const char* const kCrossNames[] = {"Nenhum (plataforma plana na transversal)", "Uma agua caindo para a direita",
                                   "Uma agua caindo para a esquerda", "Duas aguas (cai do eixo para as bordas)",
                                   "Duas aguas invertidas (calha no eixo)"};

bool hasAlignment(const Document& doc, const std::string& name) {
    return std::any_of(doc.alignments.begin(), doc.alignments.end(),
                       [&name](const Alignment& a) { return a.name == name; });
}

// Restores the table owner key on every way out.
struct OwnerKeyScope {
    std::string saved = processState().tableOwnerKey;
    ~OwnerKeyScope() { processState().tableOwnerKey = saved; }
};

// What the report says of where it went, as it stands once drawn (where the user's work carried
// it, with what the user erased gone): its parts (the entities of ids from first to ends[0], then
// to ends[1] and ends[2]: profiles, sections, tables), measured by the boxes of what each draws
// (drawn_boxes.h) against each other and against everything drawn before them.
std::string platformReportOverlap(Editor& editor, int32_t first, const std::vector<int32_t>& ends,
                                  size_t alignmentsBefore, double h) {
    static constexpr const char* kParts[] = {"perfis (eixo e bordas)", "seções", "tabelas"};
    const Document& doc = editor.doc;
    const auto& entities = doc.entities;
    // Drawn last, they stand at the end of the drawing order: where each part begins there.
    std::vector<size_t> parts;
    auto at = [&](int32_t bound) {
        size_t i = entities.size();
        while (i > 0 && entities[i - 1].id >= bound) --i;
        return i;
    };
    parts.push_back(at(first));
    for (int32_t end : ends) parts.push_back(std::max(parts.back(), at(end)));
    std::string drawn;
    std::vector<std::vector<Box>> boxes;
    // Inside each part, the texts over another text of it (each by its rectangle, textExtents, as
    // its labels were placed; a hair inside, so that texts that only touch do not count): a label
    // placed with no free place, or fixed texts a large text height runs together.
    size_t textsOver = 0;
    for (size_t k = 0; k + 1 < parts.size() && k < 3; ++k) {
        boxes.emplace_back();
        TakenBoxes texts;
        for (size_t i = parts[k]; i < parts[k + 1] && i < entities.size(); ++i) {
            entityDrawnBoxes(entities[i], 1, h, DrawnKinds::Everything, boxes.back());
            if (entities[i].type != EntText) continue;
            const Box b = textExtents(entities[i]);
            textsOver += texts.covers({b.xmin + 1e-7, b.ymin + 1e-7, b.xmax - 1e-7, b.ymax - 1e-7});
            texts.add(b);
        }
        if (parts[k + 1] > parts[k]) drawn += std::string(drawn.empty() ? "" : ", ") + kParts[k];
    }
    if (drawn.empty()) return "Nenhum desenho inserido no ponto.";
    // The parts against each other, then all of them against what was drawn before them.
    int32_t between = 0;
    for (size_t a = 0; a < boxes.size(); ++a) {
        const TakenBoxes taken(boxes[a]);
        for (size_t b = a + 1; b < boxes.size(); ++b)
            between += std::any_of(boxes[b].begin(), boxes[b].end(), [&](const Box& x) { return taken.covers(x); });
    }
    const DrawnTouches t = drawnTouches(editor, parts.front(), alignmentsBefore, h);
    const std::string measured = " (medido pelas caixas do que cada um desenha contra os " + std::to_string(t.texts) +
        " textos e " + std::to_string(t.others) + " outros objetos já desenhados, e entre os seus próprios textos)";
    if (between == 0 && t.textsTouched == 0 && t.othersTouched == 0 && textsOver == 0)
        return "Desenhos inseridos sem sobreposição: " + drawn + measured + ".";
    std::string line = "Desenhos inseridos com sobreposição: " + drawn + " tocam " + std::to_string(t.textsTouched) +
        " dos " + std::to_string(t.texts) + " textos e " + std::to_string(t.othersTouched) + " dos " +
        std::to_string(t.others) + " outros objetos já desenhados";
    if (between > 0) line += ", " + std::to_string(between) + " par(es) deles se tocam entre si";
    if (textsOver > 0) line += ", " + std::to_string(textsOver) + " dos seus textos ficam sobre outro texto deles";
    line += " (medido pelas caixas do que cada um desenha).";
    if (between > 0 || t.textsTouched > 0 || t.othersTouched > 0) line += " Escolha outro ponto para eles.";
    if (textsOver > 0) line += " Para os textos, diminua a altura do texto da plataforma.";
    return line;
}

// The fresh report drawings (the entities from reportFirst on) given what the user did to the old
// ones (`work`, read before the build; `old` their entities, kept until now): carried over, part
// by part, the old ones then erased, and recorded; or, when that cannot be (objects edited apart,
// mirrored, turned while its profiles' grades are painted live, a part thinned that now has
// another number of objects, or marked out of date already), the fresh ones erased again with the
// tables and profile sheets they made, the old ones left as they were, marked and said once. True
// when the fresh ones stand.
bool keepReportDrawings(Editor& editor, int32_t id, const UserWork& work, Vec2 base, int32_t reportFirst,
                        const DrawnParts& parts, bool profiles, std::vector<int32_t>& old) {
    Document& doc = editor.doc;
    const std::string key = platformReportKey(id);
    std::vector<int32_t> fresh;
    for (const Entity& e : doc.entities.items())
        if (e.id >= reportFirst) fresh.push_back(e.id);
    std::string why = work.why;
    // Marked out of date already, it stays as it is (said once then).
    bool carried = !work.standing || (!isOutOfDate(doc, key) && work.carried);
    if (carried && work.standing && work.turns() && profiles) {
        carried = false;
        why = kProfileTurned;
    }
    std::vector<DrawnPlace> places;
    if (carried && work.recorded && work.standing && !carryUserWork(doc, work, fresh, parts, places)) {
        carried = false;
        why = kErasedFromChanged;
    }
    if (!carried) {
        // The fresh drawings go, with the tables and the profile sheets they made.
        erasePlatformDrawings(doc, fresh);
        for (Alignment& a : doc.alignments)
            if (a.id >= reportFirst && a.profilePlaced) {
                a.profilePlaced = false;
                setOwnedObjectIds(doc, alignmentOwnerKey(kProfileOwnerKind, a.id), {});
            }
        if (!why.empty())
            sayOutOfDate(editor, key, "relatório da plataforma NIV-EIXO-" + std::to_string(id), why,
                         "EDITARPLATAFORMA");
        return false;
    }
    erasePlatformDrawings(doc, old);
    old.clear();
    if (work.recorded && work.standing) {
        std::vector<int32_t> standing;
        for (const DrawnPlace& p : places)
            if (p.id != 0) standing.push_back(p.id);
        setOwnedObjectIds(doc, key, standing);
        recordDrawn(doc, key, places, work.base, work.scale, work.angle);
    } else {
        setOwnedObjectIds(doc, key, fresh);
        recordDrawn(doc, key, fresh, base, {}, parts);
    }
    return true;
}

} // namespace

void runVolAxis(Editor& editor, bool hasPt, Vec2 at, bool reportAfresh) {
    PlatformModuleState& module = platformModule();
    VolAxisParams p = module.currentVolAxis; // written back only by a build that succeeds
    Document& doc = editor.doc;
    // What the build reads (its lines, the terrain) is what the platform is made from.
    const SourceReading reading(doc);
    // Parameters filled in another tab name that drawing's entities and platforms.
    if (!currentPlatformIsLive(editor) || !doc.findEntity(p.axis)) {
        editor.warn("Linha de centro nao encontrada.");
        return;
    }
    if (doc.surfaces.empty() || terrainSurfaceIndex(doc) < 0) return;
    const OwnerKeyScope ownerKey;
    RunCheckpoint checkpoint(editor);

    SavedSurfaceLook designLook;
    // What the user did to the report drawings, read before anything is written; they stay until
    // the fresh ones replace them or are left as they were.
    UserWork reportWork;
    PlatformKept kept;
    if (p.idx > 0) {
        const std::string old = "NIV-EIXO-" + std::to_string(p.idx);
        designLook = lookOf(doc, old);
        const std::string reportKey = platformReportKey(p.idx);
        if (reportAfresh && isOutOfDate(doc, reportKey)) setOwnedObjectIds(doc, reportKey, {});
        reportWork = readUserWork(std::as_const(doc), reportKey, {p.px, p.py});
        if (reportWork.standing) {
            kept.entities = ownedObjectIds(doc, reportKey);
            std::sort(kept.entities.begin(), kept.entities.end());
        }
        kept.comparisonMap = p.cmp;
        removePlatformObjects(editor, p.idx, kept);
    }
    const int terrainIndex = terrainSurfaceIndex(doc);
    if (terrainIndex < 0) return checkpoint.restore();
    const std::string terrainName = doc.surfaces[size_t(terrainIndex)].name;

    int32_t n = p.idx;
    if (n <= 0)
        for (n = 1;; ++n) {
            const std::string name = "NIV-EIXO-" + std::to_string(n);
            const bool taken = doc.meta.count(kPlatformRecordPrefix + std::to_string(n)) != 0 ||
                std::any_of(doc.surfaces.begin(), doc.surfaces.end(),
                            [&name](const Surface& s) { return s.name == name; });
            if (!taken) break;
        }
    const std::string P = "NIV-EIXO-" + std::to_string(n);
    std::string* names[3] = {&p.an0, &p.an1, &p.an2};
    for (int k = 0; k < 3; ++k) {
        std::string name = "L" + std::to_string(3 * n - 2 + k);
        if (hasAlignment(doc, name)) name += "-P" + std::to_string(n);
        *names[k] = name;
    }

    // What exists now is not the build's: the record of what it made is the difference.
    const int32_t firstId = doc.nextId;
    std::set<int32_t> groupsBefore;
    for (const auto& g : doc.groups) groupsBefore.insert(g.first);

    PlatformAxis axis;
    std::string error;
    if (!buildPlatformAxis(doc, p, axis, error) || axis.length <= 0.01) {
        checkpoint.restore();
        editor.warn(error.empty() ? "Linha de centro muito curta." : error);
        return;
    }
    if (!axis.note.empty()) editor.warn(axis.note); // a spacing raised: said as the fallback it is

    const Surface& terrain = doc.surfaces[size_t(terrainIndex)];
    const Entity* ring = platformEdgeRing(doc, p);
    const bool ringSlopes = p.talude && ring && isClosedPolyline(ring);
    PlatformSectionInputs in;
    in.terrain = &terrain;
    in.params = p;
    in.axis = &axis.alignment;
    in.axisLength = axis.length;
    in.stations = axis.stations;
    if (p.contour) in.outline = ring;
    if (ring && isClosedPolyline(ring)) in.outlineRing = outlineRing(*ring);
    in.contourSlopes = ringSlopes;
    if (p.lines && !p.contour) {
        in.leftLine = doc.findEntity(p.left);
        in.rightLine = doc.findEntity(p.right);
    }
    in.fitEnds = axis.fitEnds;
    in.startDir = axis.startDir;
    in.endDir = axis.endDir;
    for (int e = 0; e < 2; ++e) {
        in.endFixed[e] = axis.endFixed[e];
        in.endPointA[e] = axis.endPointA[e];
        in.endPointB[e] = axis.endPointB[e];
    }

    StartElevationBalance balance;
    const bool balanceSearched = p.bal && compensateStartElevation(in, ringSlopes, balance);
    if (balanceSearched) {
        const double z0 = balance.z0;
        p.z0 = z0;
        in.params.z0 = z0;
        if (!axis.alignment.pvis.empty()) {
            axis.alignment.pvis.front().elevation = z0;
            axis.alignment.pvis.back().elevation = z0 - p.slope / 100 * axis.length;
        }
    }

    std::vector<PlatformSection> sections = buildPlatformSections(in, p.z0);
    if (ringSlopes && in.toeRing.size() < 3)
        editor.warn(
            "Os taludes do contorno nao encontraram o terreno em volta (o contorno esta sobre a superficie?).");
    if (sections.size() < 2) {
        checkpoint.restore();
        editor.warn("Nao foi possivel montar as secoes (as linhas laterais acompanham o eixo?).");
        return;
    }

    PlatformSlopeSet slopes;
    slopes.ringSlopes = ringSlopes;
    slopes.topRing = &in.topRing;
    slopes.toeRing = &in.toeRing;
    if (p.talude && p.tEnds && !ringSlopes) {
        makeEndFans(terrain, p, axis.alignment, sections, slopes.firstFan, slopes.lastFan);
        slopes.fans = true;
    }
    const std::string slopesShort = platformSlopesShortText(sections, slopes, in.ringCensus);
    const EndSlopeValues ends = endSlopeValues(terrain, p, axis.alignment, sections, ringSlopes, in.toeRing);
    axis.alignment.startSlopeLength = ends.length[0][0];
    axis.alignment.startSlopeElevation = ends.toeZ[0][0];
    axis.alignment.endSlopeLength = ends.length[1][0];
    axis.alignment.endSlopeElevation = ends.toeZ[1][0];

    Surface design = makePlatformDesignSurface(doc, p, sections, slopes, P);
    restoreLook(doc, design, designLook);
    // The terrain reference and the rings' pointers stay valid: the list grows after their last use
    // except for the rings, which live in `in`.
    in.terrain = nullptr;
    doc.surfaces.push_back(std::move(design));
    doc.assignIds();

    const double startStation = axis.alignment.startStation;
    const std::vector<DrawnSection> drawn = drawnSections(p, startStation, sections);
    for (const DrawnSection& d : drawn)
        axis.alignment.profileMarks.push_back({startStation + sections[d.index].station, d.name});
    doc.meta["VOLSEC:" + std::to_string(n)] = drawnSectionsText(drawn, sections, startStation);

    const double h = platformTextHeight(p, doc.labelTextHeight(), sections, axis.length);
    axis.alignment.profileTextHeight = h;
    doc.alignments.push_back(axis.alignment);
    doc.assignIds();
    applyPlatformStyle(doc, p.style);

    std::string reportOverlap; // what the report drawn at the point was measured to touch
    ReportLayout layout;
    DrawnParts parts;
    Vec2 reportBase;
    int32_t reportFirst = 0; // the first id of the report drawings, 0 while none are drawn
    std::vector<int32_t> partEnds; // the first id after its profiles, its sections and its tables
    size_t alignmentsBefore = 0;
    PlatformReport report;
    report.params = &p;
    report.name = P;
    report.id = n;
    report.h = h;
    report.base = at;
    report.sections = &sections;
    report.drawn = &drawn;
    report.terrainName = terrainName;
    report.designName = P;
    report.axisAlignment = int32_t(doc.alignments.size() - 1);
    report.startStation = startStation;
    report.length = axis.length;
    report.ends = ends;
    report.hasLeft = p.contour ||
        std::any_of(sections.begin(), sections.end(), [](const PlatformSection& s) { return s.leftWidth > 0.01; });
    report.hasRight = p.contour ||
        std::any_of(sections.begin(), sections.end(), [](const PlatformSection& s) { return s.rightWidth > 0.01; });
    {
        GroupScope outer(doc, doc.addGroup("Plato pelo eixo " + P, true));
        {
            GroupScope plan(doc, doc.addGroup("Plato e taludes [" + P + "]", true));
            PlatformPen pen{doc, h};
            drawPlatformPlan(pen, p, sections, slopes);
        }
        makeStakeoutPoints(doc, p, n, P, sections, startStation, h);

        const SectionVolumes volumes = sectionVolumes(sections);
        report.volumes = &volumes;
        drawPlatformPlanMarks(editor, report);
        const VolumeRow row = platformVolumeRow(editor, P, terrainName, axis.step);
        report.row = &row;
        std::erase_if(doc.volumeRows, [&row](const VolumeRow& r) { return r.name == row.name; });
        doc.volumeRows.push_back(row);

        // One decimal separator, the comma, as in the platform's tables and the volume report.
        std::string line = "PLATAFORMA " + P + ": eixo " + p.an0 + " (" + formatComma(axis.length, 2) + " m), cota " +
            formatComma(p.z0, 3) + " -> " + formatComma(p.z0 - p.slope / 100 * axis.length, 3) + " (caimento " +
            formatComma(p.slope, 2) + "%)";
        if (p.cross != 0)
            line += ", transversal " + formatComma(p.xs, 2) + "% (" + kCrossNames[std::clamp(p.cross, 0, 4)] + ")";
        if (p.side != 0) line += std::string(", so ") + (p.side == 1 ? "à esquerda" : "à direita");
        if (p.talude)
            line += ", taludes " + formatComma(p.tCut, 2) + "H:1V corte / " + formatComma(p.tFill, 2) + "H:1V aterro";
        editor.print(line + ".");
        editor.print("  Volume exato TIN x TIN: area " + formatComma(row.area, 1) + " m2, CORTE " +
                     formatComma(row.cut, 1) + " m3, ATERRO " + formatComma(row.fill, 1) + " m3, liquido " +
                     kNetVolumeSign + " " + formatComma(netVolume(row.cut, row.fill), 1) + " m3.");
        editor.print("  Secoes (media das areas x distancia): corte " + formatComma(volumes.totalCut(), 1) +
                     " m3, aterro " + formatComma(volumes.totalFill(), 1) +
                     " m3. Volume no painel VOLUMES; superficie " + P + ".");
        // The start elevation is called compensated from the volumes just measured on what was
        // built: the design surface with ring slopes, else the sections.
        if (balanceSearched)
            for (const std::string& l : balance.exact ? startElevationLines(balance, row.cut, row.fill)
                                                      : startElevationLines(balance, volumes.totalCut(),
                                                                            volumes.totalFill()))
                editor.print("  " + l);
        if (!slopesShort.empty()) editor.print("  ; " + slopesShort);

        p.px = at.x;
        p.py = at.y;
        p.idx = n;
        p.hasPt = hasPt;
        if (hasPt) {
            // The profile layers take the style through the record's alignment names.
            doc.meta[kPlatformRecordPrefix + std::to_string(n)] = writeVolAxisParams(p);
            processState().tableOwnerKey = kPlatformRecordPrefix + std::to_string(n);
            // Drawn where the user moved it, or where it was first drawn.
            reportBase = reportWork.recorded && reportWork.standing ? reportWork.base : at;
            report.base = reportBase;
            layout.X = reportBase.x;
            layout.Y = reportBase.y;
            report.parts = &parts;
            reportFirst = doc.nextId;
            alignmentsBefore = doc.alignments.size();
            drawPlatformProfiles(editor, report, layout);
            partEnds.push_back(doc.nextId);
            drawPlatformSectionSheet(editor, report, layout);
            partEnds.push_back(doc.nextId);
            drawPlatformTables(editor, report, layout);
            partEnds.push_back(doc.nextId);
        } else if (!kept.entities.empty()) {
            // No report any more: what the user left of the old one is the user's.
            setOwnedObjectIds(doc, platformReportKey(n), {});
            kept.entities.clear();
        }

        makePlatformComparisonMap(editor, p.cmp, row);
        processState().tableOwnerKey.clear();
    }
    // Once the groups are closed (they gather the entities drawn since they opened, by place):
    // the fresh report given what the user did to the old one, or the old one left as it was.
    // Its overlap is measured as it stands, where the user's work put it, against what stays.
    if (reportFirst != 0 &&
        keepReportDrawings(editor, n, reportWork, reportBase, reportFirst, parts, p.profile, kept.entities)) {
        placePlatformSheet(editor, report, layout, p.sheetName);
        reportOverlap = platformReportOverlap(editor, reportFirst, partEnds, alignmentsBefore, h);
        if (const std::string line = sheetLabelsWarning(layout.labelsOver, false, "rótulos das seções de " + report.name,
                                                        "dos textos de cada célula, dentro do seu quadro");
            !line.empty())
            editor.warn(line);
    }
    // The groups are closed: what the build made is known and recorded for the next rebuild.
    PlatformMade made;
    for (const Entity& e : doc.entities.items())
        if (e.id >= firstId) made.entities.push_back(e.id);
    // A report left as it was stays the platform's: the next rebuild takes it with the rest.
    for (int32_t id : kept.entities)
        if (doc.findEntity(id)) made.entities.push_back(id);
    for (const auto& g : doc.groups)
        if (!groupsBefore.count(g.first)) made.groups.push_back(g.first);
    for (const Alignment& a : doc.alignments)
        if (a.id >= firstId) made.alignments.push_back(a.id);
    doc.meta[kPlatformMadePrefix + std::to_string(n)] = writePlatformMade(made);
    writePlatformAnnoRefs(editor, n, h);
    doc.meta[kPlatformRecordPrefix + std::to_string(n)] = writeVolAxisParams(p);
    recordPlatformSources(editor, n, made, reading, firstId);
    p.idx = 0;
    setCurrentPlatform(editor, p);
    checkpoint.keep();
    if (hasPt)
        editor.print("  " + (reportOverlap.empty() ? std::string() : reportOverlap + " ") +
                     "EDITARPLATAFORMA refaz com outros valores; ESTILOPLATAFORMA troca o estilo.");
    editor.markChanged();
}

} // namespace kz
