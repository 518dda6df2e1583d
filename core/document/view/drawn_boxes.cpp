#include "core/document/view/drawn_boxes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/entity_segments.h"
#include "core/document/model/extents.h"
#include "core/document/model/group_ids.h"
#include "core/document/model/point_group.h"
#include "core/document/model/point_style.h"
#include "core/document/model/text_place.h"
#include "core/document/text/listed_names.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/document/view/surface_boxes.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/base/free_place.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// A text its rectangle: one box when it runs straight across or up, else pieces along itself at
// most `piece` long (one box when piece is not positive), so that a turned title takes a band
// along its letters rather than its whole box.
void textBoxes(const Entity& e, double factor, double piece, std::vector<Box>& out) {
    if (e.text.find('\n') != std::string::npos) {
        for (const Entity& line : splitTextLines(e)) textBoxes(line, factor, piece, out);
        return;
    }
    if (e.vertices.empty() || e.text.empty()) return;
    Entity scaled = e;
    scaled.height *= factor > 0 && std::isfinite(factor) ? factor : 1;
    const std::vector<Vec2> c = textOutline(scaled);
    if (c.size() != 4) return;
    // The outline runs from the baseline to the height; the letters are drawn 1.4 heights to the
    // em, from 0.42 heights below the baseline (descenders) to 1.26 above it.
    const Vec2 run = c[1] - c[0], up = c[3] - c[0];
    const double length = std::hypot(run.x, run.y), height = std::hypot(up.x, up.y);
    if (!(height > 0) || !std::isfinite(length) || !std::isfinite(height)) return;
    const Vec2 across = up * (1 / height);
    const Vec2 along = length > 0 ? run * (1 / length) : Vec2{across.y, -across.x};
    const bool straight = std::fabs(along.x) < 1e-9 || std::fabs(along.y) < 1e-9;
    turnedRectBoxes(c[0], along, across, length, 0.42 * height, 1.26 * height, straight ? 0 : piece, out);
}


// The label block drawPoints puts on a point's right (its first place): its first baseline 0.2 em
// below the point, 0.4 em to its right.
Box pointLabelBox(const CogoPoint& pt, const PointStyle& st, double em) {
    const PointLabelLines l = pointLabelLines(pt, st, em);
    if (!(l.width > 0)) return {};
    const double left = pt.easting + 0.4 * em + 0.1 * em, top = pt.northing + 1.1 * em;
    return {left, top - l.height, left + l.width, top};
}

// The boxes one COGO point draws meeting the query's area: its marker and, when its group shows
// labels, its label; nothing for a point of a hidden group. `lh` is the drawing's label height
// times the text factor. Inside a point cache scope.
void onePointBoxes(Document& doc, const DrawnQuery& q, const CogoPoint& pt, double lh, std::vector<Box>& out) {
    const PointGroup* g = doc.groupOfPoint(pt);
    if (g && !g->visible) return;
    const PointStyle& st = doc.pointStyleOf(pt);
    const double em = (st.textHeight > 0 ? st.textHeight * q.textFactor : lh);
    const double half = 0.5 * std::max(q.piece, 0.0) + 0.25 * std::max(em, 0.0);
    Box mark{pt.easting - half, pt.northing - half, pt.easting + half, pt.northing + half};
    if (half > 0 && std::isfinite(half) && mark.intersects(q.area)) out.push_back(mark);
    if ((!g || g->showLabels) && em > 0 && std::isfinite(em)) {
        const Box label = pointLabelBox(pt, st, em);
        if (label.valid() && label.intersects(q.area)) out.push_back(label);
    }
}

void pointBoxes(Document& doc, const DrawnQuery& q, const std::vector<int32_t>* found, std::vector<Box>& out) {
    if (doc.points.empty()) return;
    const double lh = doc.labelTextHeight() * q.textFactor;
    const size_t n = found ? found->size() : doc.points.size();
    if (n == 0) return;
    doc.beginPointCache(doc.changeStamp);
    for (size_t k = 0; k < n; ++k) {
        const int32_t i = found ? (*found)[k] : int32_t(k);
        if (i < 0 || size_t(i) >= doc.points.size()) continue;
        onePointBoxes(doc, q, doc.points[size_t(i)], lh, out);
    }
    doc.endPointCache();
}

// A label reaches past its point: the area grown by as far as any label of the drawing reaches
// finds the points whose labels meet it.
Box pointReach(Document& doc, const DrawnQuery& q) {
    const double reach = pointLabelReach(doc, q.textFactor);
    return {q.area.xmin - reach, q.area.ymin - reach, q.area.xmax + reach, q.area.ymax + reach};
}

bool shownByFrame(const Document& doc, const DrawnQuery& q, const Entity& e) {
    return doc.isVisible(e) && e.layer.rfind("VE-3D-", 0) != 0 && (!q.shows || q.shows(e));
}

void entityBoxes(const Document& doc, const DrawnQuery& q, const Entity& e, std::vector<Box>& own,
                 std::vector<Box>& out) {
    if (!shownByFrame(doc, q, e)) return;
    own.clear();
    entityDrawnBoxes(e, q.textFactor, q.piece, q.kinds, own);
    for (const Box& b : own)
        if (b.intersects(q.area)) out.push_back(b);
}

void surfaceBoxes(const Document& doc, const DrawnQuery& q, std::vector<Box>& out) {
    if (q.kinds != DrawnKinds::Everything || !q.surfaces) return;
    for (const Surface& s : doc.surfaces) surfaceDrawnBoxes(doc, s, q.area, q.piece, out);
}

// The whole box of each drawn table (a group whose definition the drawing keeps) meeting the
// area, from every entity of it the frame shows: a label over a table's empty cell meets none of
// its rules or texts but is over the table. A walk over the entities, only where a table is kept.
void tableBoxes(const Document& doc, const DrawnQuery& q, std::vector<Box>& out) {
    if (q.kinds != DrawnKinds::Everything || !q.entities) return;
    std::map<int32_t, Box> tables;
    const std::string prefix(kTableKeyPrefix);
    for (auto it = doc.meta.lower_bound(prefix); it != doc.meta.end() && it->first.rfind(prefix, 0) == 0; ++it) {
        const int32_t id = std::atoi(it->first.c_str() + prefix.size());
        if (id != 0) tables.emplace(id, Box{});
    }
    if (tables.empty()) return;
    for (const Entity& e : doc.entities) {
        if (e.group == 0) continue;
        const auto at = tables.find(e.group);
        if (at != tables.end() && shownByFrame(doc, q, e)) at->second.add(entityExtents(e));
    }
    for (const auto& [group, box] : tables)
        if (box.valid() && box.intersects(q.area)) out.push_back(box);
}

// The axis of one alignment with the band of its station marks, in pieces, meeting the area.
void oneAlignmentBoxes(const Document& doc, const DrawnQuery& q, const Alignment& al, std::vector<Box>& out) {
    const double band = 2 * doc.labelTextHeight() * q.textFactor;
    std::vector<Box> pieces;
    if (!al.elements.empty()) {
        for (const AlignElement& el : al.elements) {
            const int32_t n = el.isArc || el.isSpiral ? 16 : 1;
            Vec2 from = Alignment::elementPoint(el, 0);
            for (int32_t k = 1; k <= n; ++k) {
                const Vec2 to = Alignment::elementPoint(el, el.length * k / n);
                segmentBoxes(from, to, q.piece, pieces);
                from = to;
            }
        }
    } else {
        for (size_t k = 1; k < al.pis.size(); ++k) segmentBoxes(al.pis[k - 1], al.pis[k], q.piece, pieces);
    }
    for (const Box& b : pieces) {
        const Box grown{b.xmin - band, b.ymin - band, b.xmax + band, b.ymax + band};
        if (grown.intersects(q.area)) out.push_back(grown);
    }
}

void alignmentBoxes(const Document& doc, const DrawnQuery& q, std::vector<Box>& out) {
    for (const Alignment& al : doc.alignments) oneAlignmentBoxes(doc, q, al, out);
}

} // namespace

PointLabelLines pointLabelLines(const CogoPoint& pt, const PointStyle& st, double em) {
    PointLabelLines l;
    l.showNumber = st.showNumber;
    l.showElevation = st.showElevation;
    l.showDescription = st.showDescription && !pt.description.empty();
    int further = 0;
    if (l.showNumber) {
        l.number = std::to_string(pt.number);
        l.width = std::max(l.width, textAdvance(l.number, em));
        l.height += 1.3 * em;
    }
    if (l.showElevation) {
        l.elevation = formatComma(pt.elevation, st.elevationDecimals);
        l.width = std::max(l.width, textAdvance(l.elevation, 0.8 * em));
        ++further;
    }
    if (l.showDescription) {
        l.description = pt.description;
        l.width = std::max(l.width, textAdvance(l.description, 0.8 * em));
        ++further;
    }
    l.height += further * em;
    return l;
}

double pointLabelReach(Document& doc, double textFactor) {
    // The widest advance of the labels' font, per em.
    static const double widest = [] {
        int w = 0;
        for (int c = 0; c < 256; ++c) w = std::max(w, helveticaAdvance(static_cast<unsigned char>(c), false));
        return w / 1000.0;
    }();
    double em = doc.labelTextHeight(), absElevation = 0;
    auto take = [&em](double h) {
        if (h > 0 && std::isfinite(h)) em = std::max(em, h);
    };
    take(defaultPointStyle().textHeight);
    int32_t decimals = std::max(defaultPointStyle().elevationDecimals, 0);
    for (const PointStyle& st : doc.pointStyles) {
        take(st.textHeight);
        decimals = std::max(decimals, st.elevationDecimals);
    }
    // The points are read again only after a change was told (as the point cache is).
    if (doc.changeStamp == 0 || doc.changeStamp != doc.labelReachChange || doc.labelReachCount != doc.points.size()) {
        size_t longest = 0;
        for (const CogoPoint& pt : std::as_const(doc).points) {
            longest = std::max(longest, pt.description.size());
            if (std::isfinite(pt.elevation)) absElevation = std::max(absElevation, std::fabs(pt.elevation));
        }
        doc.labelReachChange = doc.changeStamp;
        doc.labelReachCount = doc.points.size();
        doc.labelReachDescription = longest;
        doc.labelReachElevation = absElevation;
    }
    const size_t description = doc.labelReachDescription;
    absElevation = doc.labelReachElevation;
    // A character is at most one byte of the Latin-1 form the labels are measured in.
    const double number = double(std::to_string(std::numeric_limits<int32_t>::min()).size()) * widest;
    const double elevation = 0.8 * double(formatComma(-absElevation, decimals).size() + 1) * widest;
    const double text = std::max({number, elevation, 0.8 * double(description) * widest});
    const double factor = textFactor > 0 && std::isfinite(textFactor) ? textFactor : 1;
    const double reach = em * factor * std::max(0.5 + text, 2.2);
    return std::isfinite(reach) && reach > 0 ? reach : 0;
}

void entityDrawnBoxes(const Entity& e, double textFactor, double piece, DrawnKinds kinds, std::vector<Box>& out) {
    const bool everything = kinds == DrawnKinds::Everything;
    switch (e.type) {
    case EntText: textBoxes(e, textFactor, piece, out); break;
    case EntLine:
    case EntPolyline:
    case EntCircle:
    case EntArc:
        if (everything)
            for (const Segment& s : entitySegments(e)) segmentBoxes(s.a, s.b, piece, out);
        break;
    case EntHatch:
        if (everything)
            for (const std::vector<Vec2>& loop : e.loops) {
                Box b;
                for (Vec2 p : loop) b.add(p);
                if (b.valid()) out.push_back(b);
            }
        break;
    case EntPoint:
        if (!e.vertices.empty()) {
            const double half = std::max(piece, 0.0) / 2;
            const Vec2 p = e.vertices[0].xy();
            out.push_back({p.x - half, p.y - half, p.x + half, p.y + half});
        }
        break;
    case EntInsert:
        if (everything) {
            const Box b = entityExtents(e);
            if (b.valid()) out.push_back(b);
        }
        break;
    default: {
        const Box b = entityExtents(e);
        if (b.valid()) out.push_back(b);
    }
    }
}

std::vector<Box> drawnBoxes(Editor& editor, const DrawnQuery& q) {
    std::vector<Box> out;
    if (!q.area.valid()) return out;
    Document& doc = editor.doc;
    // Where a label, an inset or a table is put looks at everything drawn there, the surfaces and
    // alignments shown included: that is no source of the drawing being placed, which a change of
    // them far from it would otherwise mark.
    const ReadingPaused placing(doc);
    std::vector<int32_t> found;
    std::vector<Box> own;
    if (q.entities) {
        editor.queryRect(q.area, found);
        for (int32_t index : found)
            if (index >= 0 && size_t(index) < doc.entities.size())
                entityBoxes(doc, q, std::as_const(doc).entities[size_t(index)], own, out);
        tableBoxes(doc, q, out);
    }
    if (q.points) {
        editor.queryPointRect(pointReach(doc, q), found);
        pointBoxes(doc, q, &found, out);
    }
    if (q.alignments && q.kinds == DrawnKinds::Everything) alignmentBoxes(doc, q, out);
    surfaceBoxes(doc, q, out);
    return out;
}

std::vector<Box> drawnBoxes(Document& doc, const DrawnQuery& q) {
    std::vector<Box> out;
    if (!q.area.valid()) return out;
    const ReadingPaused placing(doc); // no source of what is placed (as above)
    std::vector<Box> own;
    if (q.entities) {
        for (const Entity& e : std::as_const(doc).entities) entityBoxes(doc, q, e, own, out);
        tableBoxes(doc, q, out);
    }
    if (q.points) {
        const Box reach = pointReach(doc, q);
        std::vector<int32_t> found;
        for (size_t i = 0; i < doc.points.size(); ++i)
            if (reach.contains({doc.points[i].easting, doc.points[i].northing})) found.push_back(int32_t(i));
        pointBoxes(doc, q, &found, out);
    }
    if (q.alignments && q.kinds == DrawnKinds::Everything) alignmentBoxes(doc, q, out);
    surfaceBoxes(doc, q, out);
    return out;
}

DrawnTouches drawnTouches(Editor& editor, size_t first, size_t alignmentsBefore, double piece) {
    Document& doc = editor.doc;
    const ReadingPaused verdict(doc); // a verdict's reads, not the drawing's
    const auto& entities = std::as_const(doc).entities;
    DrawnTouches out;
    DrawnQuery q;
    q.piece = piece;
    q.area = {-1e300, -1e300, 1e300, 1e300};
    std::vector<Box> made, own;
    for (size_t i = first; i < entities.size(); ++i) entityBoxes(doc, q, entities[i], own, made);
    Box region;
    for (const Box& b : made) region.add(b);
    const TakenBoxes drawn(made);
    auto meets = [&drawn](const std::vector<Box>& boxes) {
        return std::any_of(boxes.begin(), boxes.end(), [&drawn](const Box& b) { return drawn.covers(b); });
    };
    const size_t before = std::min(first, entities.size());
    for (size_t i = 0; i < before; ++i) {
        const Entity& e = entities[i];
        if (!doc.isVisible(e) || e.layer.rfind("VE-3D-", 0) == 0) continue;
        ++(e.type == EntText ? out.texts : out.others);
    }
    // The points drawn: those of a hidden group are not.
    doc.beginPointCache(doc.changeStamp);
    for (const CogoPoint& pt : doc.points) {
        const PointGroup* g = doc.groupOfPoint(pt);
        out.others += !g || g->visible;
    }
    doc.endPointCache();
    out.others += std::min(alignmentsBefore, doc.alignments.size());
    for (const Surface& s : doc.surfaces) out.others += surfaceShown(doc, s);
    if (!region.valid()) return out;
    q.area = region;
    std::vector<int32_t> found;
    editor.queryRect(region, found);
    for (int32_t index : found) {
        if (index < 0 || size_t(index) >= before) continue;
        const Entity& e = entities[size_t(index)];
        own.clear();
        std::vector<Box> boxes;
        entityBoxes(doc, q, e, own, boxes);
        if (meets(boxes)) ++(e.type == EntText ? out.textsTouched : out.othersTouched);
    }
    editor.queryPointRect(pointReach(doc, q), found);
    const double lh = doc.labelTextHeight() * q.textFactor;
    doc.beginPointCache(doc.changeStamp);
    for (int32_t i : found) {
        if (i < 0 || size_t(i) >= doc.points.size()) continue;
        own.clear();
        onePointBoxes(doc, q, doc.points[size_t(i)], lh, own);
        if (meets(own)) ++out.othersTouched;
    }
    doc.endPointCache();
    for (size_t k = 0; k < alignmentsBefore && k < doc.alignments.size(); ++k) {
        own.clear();
        oneAlignmentBoxes(doc, q, doc.alignments[k], own);
        if (meets(own)) ++out.othersTouched;
    }
    // A surface is drawn too: its contours, its elevation colours, its labels.
    for (const Surface& s : doc.surfaces) {
        own.clear();
        surfaceDrawnBoxes(doc, s, region, piece, own);
        if (meets(own)) ++out.othersTouched;
    }
    return out;
}

Box labelDrawnBox(const Entity& label) {
    std::vector<Box> boxes;
    entityDrawnBoxes(label, 1, 0, DrawnKinds::Labels, boxes);
    Box b;
    for (const Box& x : boxes) b.add(x);
    return b;
}

std::string placedOverText(const std::vector<PlacedOver>& over, const std::string& things) {
    if (over.empty()) return {};
    std::vector<std::string> named;
    named.reserve(over.size());
    for (const PlacedOver& o : over) {
        const Vec2 c{(o.box.xmin + o.box.xmax) / 2, (o.box.ymin + o.box.ymax) / 2};
        named.push_back("\"" + o.what + "\" (E " + formatComma(c.x, 2) + " N " + formatComma(c.y, 2) + ")");
    }
    return "Aviso: " + std::to_string(over.size()) + " " + things +
        " sem lugar livre ficaram sobre o que já está desenhado (medido pelas caixas do que cada objeto desenha: "
        "linhas, textos, pontos, tabelas e superfícies): " +
        listedNames(named, kPlacedOverNamed) + ". Mude de lugar o que precisar.";
}

} // namespace kz
