/*
 * Finds what lies at a point of the model view and returns ids, best match first. pickNearest
 * looks at entities alone, while pickAt adds points, alignments and surfaces and merges them by a
 * score in drawing units, where lower is better. Objects with id 0 are skipped or cannot be told
 * apart, so the assignIds functions have to run before a pick. Grid queries share one buffer per
 * thread, and the hover pick reuses the entity search.
 */
#include "core/document/input/picking.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/commands/api/command.h"
#include "core/document/model/block_insert.h"
#include "core/document/model/platform_records.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/edit/region_area.h"
#include "core/geometry/tin/surface.h"
#include "core/document/view/drawn_boxes.h"
#include "core/document/view/pick_index.h"

namespace kz {

namespace {

using Candidate = std::pair<double, int32_t>; // score, id

std::vector<int32_t>& scratch() {
    // One buffer per thread, reused by the grid queries: a second query overwrites the first
    // result, so a function must be done with its list before it calls another that searches.
    thread_local std::vector<int32_t> v;
    return v;
}

Box around(Vec2 p, double e) {
    // Keeps the box finite when a tiny view scale makes the reach overflow.
    auto c = [](double v) { return std::clamp(v, -1e300, 1e300); };
    return {c(p.x - e), c(p.y - e), c(p.x + e), c(p.y + e)};
}

bool grownContains(const Box& b, double t, Vec2 p) {
    return p.x >= b.xmin - t && p.x <= b.xmax + t && p.y >= b.ymin - t && p.y <= b.ymax + t;
}

// Pairs compare by score and then by id, so equal scores always come out in the same order.
void sortCandidates(std::vector<Candidate>& c) { std::sort(c.begin(), c.end()); }

void makeCurrent(Editor& ed) { ed.makeCurrent(); }

bool groupVisible(const PointGroup* g) { return !g || g->visible; }

// The points whose labels may reach p: as far as any label of the drawing reaches
// (pointLabelReach), 60 pixels beyond for the marker's room, and never less than a label of 24
// characters each an em wide.
Box pointPickArea(Editor& ed, Vec2 p) {
    double e = ed.doc.labelTextHeight() * ed.viewScale;
    // With text 2 units high at scale 1, e is 2 and is raised to 6: 6 * 24 + 60 gives a reach of
    // at least 204 units.
    return around(p, std::max(std::max(e, 6.0) * 24 / ed.viewScale, pointLabelReach(ed.doc, 1)) + 60 / ed.viewScale);
}

bool anyWithoutId(const Editor& ed, const std::vector<int32_t>& points) {
    // Points are checked only in the given list, but surfaces and alignments over the whole
    // drawing.
    for (int32_t i : points)
        if (ed.doc.points[size_t(i)].id == 0) return true;
    for (const Surface& s : ed.doc.surfaces)
        if (s.id == 0) return true;
    for (const Alignment& a : ed.doc.alignments)
        if (a.id == 0) return true;
    return false;
}

// COGO points at p: the marker within a few pixels, else the label as last drawn (or, when
// the view changed since, as it would be drawn).
void pointCandidates(Editor& ed, Vec2 p, double aperture, std::vector<Candidate>& out) {
    Document& doc = ed.doc;
    double scale = ed.viewScale;
    double aw = aperture / scale;
    double e = doc.labelTextHeight() * scale;
    std::vector<int32_t>& found = scratch();
    // Relies on an index that is already up to date: pickAt runs nearestEntities first, which sees
    // to that.
    ed.pickIndex->pointGrid.query(pointPickArea(ed, p), found);
    if (found.empty()) return;
    Vec2 q = ed.worldToScreen(p);
    // Stored label boxes are in screen pixels, so they hold only for the scale and centre they
    // were drawn with.
    bool boxesCurrent = !ed.pickIndex->pointLabelBoxes.empty() && ed.pickIndex->pointLabelScale == scale &&
        ed.pickIndex->pointLabelCenter == ed.viewCenter;
    // The group and style cache walks every point of the drawing: worth it only for many.
    bool cached = found.size() * 32 > doc.points.size();
    // In a drawing of 10000 points the cache starts at 313 found. The loop has no early return, so
    // endPointCache is always reached.
    if (cached) doc.beginPointCache();
    for (int32_t i : found) {
        const CogoPoint& pt = doc.points[size_t(i)];
        if (pt.id == 0) continue;
        const PointGroup* g = doc.groupOfPoint(pt);
        if (!groupVisible(g)) continue;
        const PointStyle& st = doc.pointStyleOf(pt);
        Vec2 P = ed.worldToScreen({pt.easting, pt.northing});
        double s = ed.pointMarkerPx(st);
        double dist = distance(P, q);
        // The reach is in pixels: a marker of 10 with an aperture of 8 gives min(6, 4.8) = 4.8,
        // and it never drops below 3.
        if (dist <= std::max(std::min(0.5 * s + 1, 0.6 * aperture), 3.0)) {
            out.push_back({0.5 * dist / scale, pt.id});
            continue;
        }
        bool hit = false;
        if (boxesCurrent) {
            auto it = ed.pickIndex->pointLabelBoxes.find(i);
            hit = it != ed.pickIndex->pointLabelBoxes.end() && it->second.contains(q);
        } else {
            double w = st.textHeight > 0 ? st.textHeight * scale : e;
            // Text lower than 8 pixels cannot be picked by its label, nor can a point whose group
            // hides labels.
            if (w < 8 || (g && !g->showLabels)) continue;
            // The block drawPoints draws on the point's right, as wide as its texts are drawn.
            const PointLabelLines label = pointLabelLines(pt, st, w);
            if (!(label.width > 0)) continue;
            double x0 = P.x + std::max(0.4 * w, 0.6 * s) + 1;
            double top = P.y - 1.1 * w;
            hit = q.x >= x0 && q.x <= x0 + label.width && q.y >= top && q.y <= top + label.height;
        }
        // A label hit has a fixed score that puts it behind a marker hit. At aperture 8 and scale
        // 1 it scores 4.8, while a marker 4 pixels away scores 2.
        if (hit) out.push_back({0.6 * aw, pt.id});
    }
    if (cached) doc.endPointCache();
}

void alignmentCandidates(const Editor& ed, Vec2 p, double aw, std::vector<Candidate>& out) {
    double scale = ed.viewScale;
    for (const Alignment& a : ed.doc.alignments) {
        if (a.id == 0) continue;
        double st = 0, off = 0;
        bool ok = a.stationOffsetOf(p, st, off);
        if (ok && std::fabs(off) <= aw) {
            out.push_back({std::fabs(off), a.id});
            continue;
        }
        double interval = a.stationInterval;
        // Station marks closer together than 6 pixels are not tried.
        if (ok && interval > 0 && interval * scale > 6) {
            double k = std::max(4 / scale, ed.doc.labelTextHeight());
            // With an interval of 20, station 47 gives round(2.35) * 20 = 40, so the point is 7
            // away from the nearest mark.
            double nearest = std::round(st / interval) * interval;
            if (std::fabs(off) <= 1.1 * k + 0.5 * aw && std::fabs(st - nearest) <= 0.4 * k + aw) {
                out.push_back({0.4 * aw, a.id});
                continue;
            }
        }
        // These vertices can lie off the line itself, so they get their own test; the first one in
        // reach is enough, as an alignment adds one candidate at most.
        for (Vec2 v : a.pis) {
            double d = distance(v, p);
            if (d <= aw) {
                out.push_back({d, a.id});
                break;
            }
        }
    }
}

void surfaceCandidates(const Editor& ed, Vec2 p, double aw, std::vector<Candidate>& out) {
    for (const Surface& s : ed.doc.surfaces) {
        if (s.id == 0 || s.vertices.empty()) continue;
        const Layer* layer = ed.doc.findLayer(s.layer);
        // A layer that is not found does not hide the surface.
        if (layer && !layer->on) continue;
        if (!grownContains(pointsBounds(s), aw, p)) continue;
        double m = 1e300;
        for (const auto& edge : s.borderEdges) {
            if (edge.first < 0 || edge.second < 0 || size_t(edge.first) >= s.vertices.size() ||
                size_t(edge.second) >= s.vertices.size())
                continue;
            m = std::min(
                m, distanceToSegment(p, {s.vertices[size_t(edge.first)].xy(), s.vertices[size_t(edge.second)].xy()}));
        }
        // Contours are searched only when the border is out of reach. They must be within half the
        // aperture, and the doubled distance makes them score worse than a border equally near.
        if (s.showContours && m > aw) {
            bool stop = false;
            for (const Contour& c : s.contours) {
                Box b{c.minX, c.minY, c.maxX, c.maxY};
                // A contour whose stored box is not valid is searched in full, not skipped.
                if (b.valid() && !grownContains(b, aw, p)) continue;
                for (size_t i = 1; i < c.points.size(); ++i) {
                    double d = distanceToSegment(p, {c.points[i - 1], c.points[i]});
                    if (d <= 0.5 * aw) {
                        m = std::min(m, 2 * d);
                        stop = true;
                        break;
                    }
                }
                if (stop) break;
            }
        }
        // The extra quarter puts a surface behind other objects at the same distance. With aw = 4,
        // a border 1 away scores 2 and a contour 1 away scores 3.
        if (m <= aw) out.push_back({0.25 * aw + m, s.id});
    }
}

} // namespace

namespace {

// Entity hits by (score, id), with the entity's index so that callers need no search by id.
struct EntityHit {
    double score;
    int32_t id;
    // Position in doc.entities, good only until that list changes.
    int32_t index;
    bool operator<(const EntityHit& o) const { return score < o.score || (score == o.score && id < o.id); }
};

std::vector<EntityHit> nearestEntities(Editor& ed, Vec2 p, double aperture) {
    makeCurrent(ed);
    double scale = ed.viewScale;
    double aw = aperture / scale;
    double pointReach = 0.5 * ed.pointSymbolPx() / scale;
    // The query uses the wider of the two reaches, since a point symbol may be drawn larger than
    // the aperture; the loop then narrows it by type.
    double e = std::max(pointReach, aw);
    ensureSpatialIndex(ed);
    std::vector<int32_t>& found = scratch();
    ed.pickIndex->entityGrid.query(around(p, e), found);

    std::vector<EntityHit> hits;
    const Document& doc = ed.doc;
    for (int32_t i : found) {
        const Entity& en = doc.entities[size_t(i)];
        if (!doc.isVisible(en)) continue;
        double t = en.type == EntPoint ? std::max(pointReach, aw) : aw;
        if (!grownContains(ed.pickIndex->entityGrid.boxes[size_t(i)], t, p)) continue;
        double d = en.distanceTo(p);
        if (en.type == EntHatch && !(d <= aw)) {
            // A click inside an ungrouped hatch counts, but at 0.55 of the aperture it ranks
            // behind direct hits, which are capped at 0.5. A grouped hatch is picked by distance
            // alone.
            if (en.group == 0 && pointInLoops(en.loops, p)) hits.push_back({0.55 * aw, en.id, i});
            continue;
        }
        // Beyond half the aperture scores tie: with aw = 4, distances 3 and 3.5 both score 2, and
        // the lower id comes first.
        if (d <= t) hits.push_back({std::min(d, 0.5 * aw), en.id, i});
    }
    std::sort(hits.begin(), hits.end());
    return hits;
}

} // namespace

std::vector<int32_t> pickNearest(Editor& ed, Vec2 p, double aperture) {
    std::vector<int32_t> ids;
    for (const EntityHit& h : nearestEntities(ed, p, aperture)) ids.push_back(h.id);
    return ids;
}

std::vector<int32_t> pickAt(Editor& ed, Vec2 p, double aperture) {
    double aw = aperture / ed.viewScale;
    std::vector<Candidate> cands;
    for (const EntityHit& h : nearestEntities(ed, p, aperture)) {
        const Entity& en = std::as_const(ed.doc.entities)[size_t(h.index)];
        int32_t axis = platformAxisOfStake(ed.doc, en);
        // Uses the true distance, not the capped score, so entities compare fairly with the other
        // kinds. A stake of a platform axis stands for that axis.
        cands.push_back({en.distanceTo(p), axis != 0 ? axis : h.id});
    }
    pointCandidates(ed, p, aperture, cands);
    alignmentCandidates(ed, p, aw, cands);
    surfaceCandidates(ed, p, aw, cands);
    sortCandidates(cands);
    std::vector<int32_t> ids;
    for (const Candidate& c : cands)
        if (std::find(ids.begin(), ids.end(), c.second) == ids.end()) ids.push_back(c.second);
    return ids;
}

void assignIdsForPick(Editor& ed, Vec2 p) {
    ensureSpatialIndex(ed);
    std::vector<int32_t>& found = scratch();
    ed.pickIndex->pointGrid.query(pointPickArea(ed, p), found);
    // Has to come before pickAt, which passes over points, alignments and surfaces with id 0.
    if (anyWithoutId(ed, found)) ed.doc.assignIds();
}

void assignIdsForWindow(Editor& ed, const Box& window) {
    ensureSpatialIndex(ed);
    std::vector<int32_t>& found = scratch();
    // Searches the bare window, without the room for labels that a point pick adds.
    ed.pickIndex->pointGrid.query(window, found);
    if (anyWithoutId(ed, found)) ed.doc.assignIds();
}

void updateHoverPick(Editor& ed) {
    const Command* cmd = ed.activeCommand.get();
    if (!cmd || cmd->kind != kStepPoint || !cmd->hoverPick) return;
    // A snap or tracking point in force takes precedence over the hover, as does an open dialog.
    if (ed.snapEngine.kind != 0 || ed.snapEngine.trackingKind != 0 || !ed.dialogs.empty()) return;
    if (!ed.overCanvas(ed.cursorScreen)) return;
    for (const EntityHit& h : nearestEntities(ed, ed.screenToWorld(ed.cursorScreen), ed.pickbox2)) {
        int32_t type = std::as_const(ed.doc.entities)[size_t(h.index)].type;
        // Depends on the order of the type values: anything numbered from EntLine to EntArc
        // qualifies. If nothing does, hoverId keeps its old value.
        if (type >= EntLine && type <= EntArc) {
            ed.hoverId = h.id;
            return;
        }
    }
}

} // namespace kz
