// The longitudinal profiles of a platform's axis and edges: the edge alignments through the
// sections' edge points with their grades and station marks, each profile drawn below the one
// before it and pushed further down where it would reach into it.
#include <algorithm>
#include <cmath>

#include "core/design/platform/platform_report.h"
#include "core/design/platform/platform_styles.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/extents.h"
#include "core/document/model/owned_objects.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// The box of the profile just drawn: the entities from firstId on (a report the user's work is
// kept in may hold another one on its layers).
Box drawnSinceExtents(const Document& doc, int32_t firstId) {
    Box box;
    for (const Entity& e : doc.entities.items())
        if (e.id >= firstId) box.add(entityExtents(e));
    return box;
}

// The edge alignment of one side (1 left, 2 right): PIs through the edge points, a straight grade
// through the edge elevations with its collinear PVIs dropped, and the axis's station marks.
bool makeEdgeAlignment(const PlatformReport& r, const Alignment& axis, int kind, const std::string& name,
                       Alignment& out) {
    const std::vector<PlatformSection>& sections = *r.sections;
    auto edge = [kind](const PlatformSection& s) {
        const double o = kind == 1 ? s.leftWidth : -s.rightWidth;
        return Vec2{s.axisPoint.x + o * s.dir.x, s.axisPoint.y + o * s.dir.y};
    };
    out = Alignment{};
    out.name = name;
    for (const PlatformSection& s : sections) {
        const Vec2 q = edge(s);
        if (out.pis.empty() || std::hypot(q.x - out.pis.back().x, q.y - out.pis.back().y) > 0.001) out.pis.push_back(q);
    }
    if (out.pis.size() < 2) return false;
    out.radii.assign(out.pis.size(), 0);
    out.spiralLengths.assign(out.pis.size(), 0);
    out.rebuildElements();
    for (const PlatformSection& s : sections) {
        double station = 0, offset = 0;
        if (!out.stationOffsetOf(edge(s), station, offset)) continue;
        if (!out.pvis.empty() && !(station > out.pvis.back().station + 0.001)) continue;
        out.pvis.push_back({station, kind == 1 ? s.leftEdgeZ : s.rightEdgeZ, 0});
    }
    for (size_t i = 1; i + 1 < out.pvis.size();) {
        const Pvi &a = out.pvis[i - 1], &b = out.pvis[i], &c = out.pvis[i + 1];
        const double g1 = (b.elevation - a.elevation) / (b.station - a.station);
        const double g2 = (c.elevation - b.elevation) / (c.station - b.station);
        if (std::fabs(g1 - g2) < 1e-5) out.pvis.erase(out.pvis.begin() + std::ptrdiff_t(i));
        else ++i;
    }
    if (out.pvis.size() < 2) return false;
    for (const ProfileMark& m : axis.profileMarks) {
        size_t found = 0;
        for (size_t i = 0; i < sections.size(); ++i)
            if (std::fabs(r.startStation + sections[i].station - m.station) <= 1e-6) found = i;
        double station = 0, offset = 0;
        if (out.stationOffsetOf(edge(sections[found]), station, offset)) out.profileMarks.push_back({station, m.text});
    }
    return true;
}

} // namespace

void drawPlatformProfiles(Editor& editor, const PlatformReport& r, ReportLayout& layout) {
    const VolAxisParams& p = *r.params;
    Document& doc = editor.doc;
    if (!p.profile || r.axisAlignment < 0 || size_t(r.axisAlignment) >= doc.alignments.size()) return;
    const Surface* terrain = reportTerrain(doc, r);
    if (!terrain) return;
    const int32_t terrainIndex = int32_t(terrain - doc.surfaces.data());
    const double h = r.h;
    double E = p.exag;
    if (!(E > 0)) {
        E = editor.autoProfileExaggeration(doc.alignments[size_t(r.axisAlignment)], *terrain);
        if (!(E > 0)) E = 10;
    }
    doc.profileStyle.verticalExaggeration = E;

    struct Profile {
        int32_t index;
        int kind;
    };
    std::vector<Profile> profiles{{r.axisAlignment, 0}};
    const Alignment axis = doc.alignments[size_t(r.axisAlignment)];
    for (int kind : {1, 2}) {
        if (kind == 1 ? !r.hasLeft : !r.hasRight) continue;
        Alignment edge;
        if (!makeEdgeAlignment(r, axis, kind, kind == 1 ? p.an1 : p.an2, edge)) continue;
        doc.alignments.push_back(std::move(edge));
        profiles.push_back({int32_t(doc.alignments.size() - 1), kind});
    }
    doc.assignIds();

    static const char* const kTitles[] = {"  PERFIL LONGITUDINAL DO EIXO - ",
                                          "  PERFIL LONGITUDINAL DA BORDA ESQUERDA - ",
                                          "  PERFIL LONGITUDINAL DA BORDA DIREITA - "};
    double T = layout.Y;
    bool first = true;
    for (const Profile& pr : profiles) {
        Alignment& A = doc.alignments[size_t(pr.index)];
        const double l1 = r.ends.length[0][pr.kind], l2 = r.ends.length[1][pr.kind];
        A.profileExtendBefore = l1 > 0.01 ? l1 + std::max(0.3 * l1, 1.0) : 0;
        A.profileExtendAfter = l2 > 0.01 ? l2 + std::max(0.3 * l2, 1.0) : 0;
        A.startSlopeLength = l1;
        A.startSlopeElevation = r.ends.toeZ[0][pr.kind];
        A.endSlopeLength = l2;
        A.endSlopeElevation = r.ends.toeZ[1][pr.kind];
        const double H = editor.profileRange(A, *terrain, E);
        const Vec2 base = first ? r.base : Vec2{r.base.x, T - H - 3 * h};
        A.profileTextHeight = h;
        A.profileTitle = "CORTE " + A.name + "-" + A.name + kTitles[pr.kind] + r.name;
        // Drawn where it is placed, as a profile is redrawn in place.
        A.profilePlaced = true;
        A.profileOrigin = base;
        A.profileVScale = E;
        const size_t before = doc.entities.size();
        const int32_t firstId = doc.nextId;
        if (r.parts) r.parts->begin(doc, kTitles[pr.kind]);
        editor.redrawProfile(pr.index, terrainIndex, true);
        if (doc.entities.size() == before) {
            doc.alignments[size_t(pr.index)].profilePlaced = false;
            first = false;
            continue;
        }
        Box box = drawnSinceExtents(doc, firstId);
        if (box.valid()) {
            if (!first && box.ymax > T) {
                const double down = box.ymax - T;
                const std::vector<Entity>& items = doc.entities.items();
                for (size_t i = 0; i < items.size(); ++i)
                    if (items[i].id >= firstId) doc.entities[i].move({0, -down});
                Alignment& moved = doc.alignments[size_t(pr.index)];
                moved.profileOrigin.y -= down;
                // Moved by the platform itself: what it drew from stands as it read it.
                restampSources(doc, alignmentOwnerKey(kProfileOwnerKind, moved.id));
                box = drawnSinceExtents(doc, firstId);
            }
            layout.box.add(Vec2{box.xmin, box.ymin});
            layout.box.add(Vec2{box.xmax, box.ymax + 2.5 * h});
            layout.X = std::max(layout.X, box.xmax);
            T = box.ymin - 6 * h;
            layout.Y = T;
        }
        first = false;
    }
    applyPlatformStyle(doc, p.style);
}

} // namespace kz
