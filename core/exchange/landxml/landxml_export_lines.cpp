// The linear parts of the LandXML export: alignments element by element with their grade lines,
// the drawing's lines and polylines as plan features, and the lots of the block division as
// parcels with their names.
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchange/landxml/landxml_writer.h"

namespace kz::landxml {

namespace {

// Caps the plan features of one export; lots are not counted.
constexpr size_t kMaxPlanFeatures = 20000;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Where the tangents at a spiral's two ends meet; the chord's middle when they are parallel.
Vec2 spiralPi(const AlignElement& e) {
    double t0 = 0, t1 = 0;
    Alignment::elementPoint(e, 0, &t0);
    Alignment::elementPoint(e, e.length, &t1);
    const double d = std::sin(t1 - t0);
    if (std::fabs(d) <= 1e-12) return (e.start + e.end) * 0.5;
    // Distance from the start along its tangent to the end's tangent line, found by crossing the
    // chord with the end direction. From (0,0) heading 0 to (10,2) heading 90 degrees, d is 1 and
    // t is 10*1 - 2*0 = 10, so the tangents meet at (10,0).
    const double t = ((e.end.x - e.start.x) * std::sin(t1) - (e.end.y - e.start.y) * std::cos(t1)) / d;
    return e.start + Vec2{std::cos(t0), std::sin(t0)} * t;
}

void writeElement(Writer& w, const AlignElement& e) {
    const char* rot = e.turn > 0 ? "ccw" : "cw";
    w.raw("        ");
    // Tested before isArc, so an element with both flags set goes out as a spiral.
    if (e.isSpiral) {
        w.raw("<Spiral length=\"").num(e.length).raw("\" radiusStart=\"");
        // The straight end of a spiral has an infinite radius. An exit spiral starts at the radius
        // and ends at INF, an entry spiral the other way round. Each branch leaves the last
        // attribute open for the quote that follows.
        if (e.isExit) w.num(e.radius).raw("\" radiusEnd=\"INF");
        else w.raw("INF\" radiusEnd=\"").num(e.radius);
        w.raw("\" rot=\"").raw(rot).raw("\" spiType=\"clothoid\"><Start>").neFine(e.start);
        w.raw("</Start><PI>").neFine(spiralPi(e)).raw("</PI><End>").neFine(e.end).raw("</End></Spiral>\n");
    } else if (e.isArc) {
        w.raw("<Curve rot=\"").raw(rot).raw("\" radius=\"").num(e.radius).raw("\" length=\"").num(e.length);
        w.raw("\"><Start>")
            .neFine(e.start)
            .raw("</Start><Center>")
            .neFine(e.centre)
            .raw("</Center><End>")
            .neFine(e.end);
        w.raw("</End></Curve>\n");
    } else {
        w.raw("<Line length=\"").num(e.length).raw("\"><Start>").neFine(e.start).raw("</Start><End>").neFine(e.end);
        w.raw("</End></Line>\n");
    }
}

// One element with a value that is not finite drops the whole alignment, since leaving out that
// element alone would break the chain. It also ensures there is at least one element, which
// writeAlignment needs to take the last one.
bool writable(const Alignment& a) {
    if (a.elements.empty() || !std::isfinite(a.startStation)) return false;
    for (const AlignElement& e : a.elements)
        if (!finite(e.start) || !finite(e.end) || !finite(e.centre) || !std::isfinite(e.length) ||
            !std::isfinite(e.radius))
            return false;
    return true;
}

void writeAlignment(Writer& w, const Alignment& a) {
    const AlignElement& last = a.elements.back();
    // Stations count from startStation, so it is taken off: a start of 100 and a last element at
    // station 250 with length 50 give a length of 200.
    w.raw("    <Alignment name=\"").text(a.name).raw("\" length=\"").num(last.station + last.length - a.startStation);
    w.raw("\" staStart=\"").num(a.startStation).raw("\">\n      <CoordGeom>\n");
    for (const AlignElement& e : a.elements) writeElement(w, e);
    w.raw("      </CoordGeom>\n");
    std::vector<const Pvi*> pvis;
    for (const Pvi& p : a.pvis)
        if (std::isfinite(p.station) && std::isfinite(p.elevation)) pvis.push_back(&p);
    // Without a usable PVI the alignment is closed here, with its geometry and no Profile.
    if (pvis.empty()) {
        w.raw("    </Alignment>\n");
        return;
    }
    w.raw("      <Profile name=\"").text(a.name).raw("\">\n        <ProfAlign name=\"").text(a.name);
    w.raw(" - greide\">\n");
    for (const Pvi* p : pvis) {
        // A PVI whose curve length is not positive and finite becomes a plain grade break. The
        // same test picks the closing tag below, so the two must change together.
        if (p->curveLength > 0 && std::isfinite(p->curveLength))
            w.raw("          <ParaCurve length=\"").num(p->curveLength).raw("\">");
        else w.raw("          <PVI>");
        w.num(p->station).raw(" ").num(p->elevation);
        w.raw(p->curveLength > 0 && std::isfinite(p->curveLength) ? "</ParaCurve>\n" : "</PVI>\n");
    }
    w.raw("        </ProfAlign>\n      </Profile>\n    </Alignment>\n");
}

// The segments of an entity as Line elements, closed entities back to their first vertex.
void writeLines(Writer& w, const Entity& e) {
    const size_t n = e.vertices.size();
    // A closed entity of two vertices gets one segment, not a second one back over the first. The
    // entity must not be empty, as n - 1 would wrap round; both callers check it with
    // plainVertices first.
    const size_t segments = e.closed && n > 2 ? n : n - 1;
    w.raw("<CoordGeom>");
    for (size_t i = 0; i < segments; ++i) {
        w.raw("<Line><Start>").ne(e.vertices[i].xy()).raw("</Start><End>");
        w.ne(e.vertices[(i + 1) % n].xy()).raw("</End></Line>");
    }
    w.raw("</CoordGeom>");
}

// Only x and y have to be finite, because these parts are written in plan; the elevation is not
// looked at.
bool plainVertices(const Entity& e) {
    for (const Vec3& v : e.vertices)
        if (!finite(v.xy())) return false;
    return e.vertices.size() >= 2;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The lot records ("LOTE:" + entity id -> "quadra;lote;frente;profundidade") by entity id.
std::map<int32_t, std::string> lotRecords(const Document& doc) {
    std::map<int32_t, std::string> lots;
    // The keys are in order, so those with the prefix stand together: the walk begins at the first
    // and stops at the first key without it.
    for (auto it = doc.meta.lower_bound("LOTE:"); it != doc.meta.end() && startsWith(it->first, "LOTE:"); ++it) {
        const std::string digits = it->first.substr(5);
        // Nine digits at most keep the id within 32 bits, as 999999999 is below 2147483647. Keys
        // with anything but digits after the prefix are passed over.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        lots[int32_t(std::strtol(digits.c_str(), nullptr, 10))] = it->second;
    }
    return lots;
}

// Field k (from 0) of a ";"-separated record; empty when it has fewer.
std::string field(const std::string& record, size_t k) {
    // For "A;12;10;25" and k = 1, start moves past the first ";" to 2 and the result is "12".
    size_t start = 0;
    for (size_t i = 0; i < k; ++i) {
        start = record.find(';', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    // In the last field no ";" is found, and the oversized length is cut by substr to the end of
    // the record.
    return record.substr(start, record.find(';', start) - start);
}

// Shoelace formula in plan, the last vertex joined to the first. A 10 by 20 rectangle sums to 400
// and gives 200; the absolute value makes the direction of drawing irrelevant.
double planArea(const Entity& e) {
    double twice = 0;
    const size_t n = e.vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec3 &a = e.vertices[i], &b = e.vertices[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

} // namespace

void writeAlignments(Writer& w, const Document& doc) {
    bool any = false;
    for (const Alignment& a : doc.alignments) {
        if (!writable(a)) continue;
        if (!any) w.raw("  <Alignments name=\"Eixos\">\n");
        any = true;
        writeAlignment(w, a);
    }
    if (any) w.raw("  </Alignments>\n");
}

void writePlanFeaturesAndParcels(Writer& w, const Document& doc) {
    const std::map<int32_t, std::string> lots = lotRecords(doc);
    // Features and lots come mixed in one pass over the entities but belong in separate
    // collections, so each kind gathers in its own text until the end.
    Writer features, parcels;
    size_t written = 0;
    for (const Entity& e : doc.entities) {
        const auto lot = lots.find(e.id);
        // An entity with a lot record never becomes a plan feature, even when its shape keeps it
        // from being written as a parcel.
        if (lot != lots.end()) {
            // A lot of the block division: grouped with its labels, and named by its record.
            if (e.type != EntPolyline || !e.closed || e.vertices.size() < 3 || !plainVertices(e)) continue;
            // With the record "A;12;10;25" the parcel is named 12 and described as "Quadra A".
            const std::string name = field(lot->second, 1), block = field(lot->second, 0);
            parcels.raw("    <Parcel");
            if (!name.empty()) parcels.raw(" name=\"").text(name).raw("\"");
            if (!block.empty()) parcels.raw(" desc=\"Quadra ").text(block).raw("\"");
            parcels.raw(" area=\"").num(planArea(e)).raw("\">");
            writeLines(parcels, e);
            parcels.raw("</Parcel>\n");
            continue;
        }
        // Placed after the lot branch and using continue, so lots further down the list are still
        // written once the cap is reached.
        if (written >= kMaxPlanFeatures) continue;
        if (e.type != EntLine && e.type != EntPolyline) continue;
        if (startsWith(e.layer, "PRF-") || startsWith(e.layer, "SEC-") || startsWith(e.layer, "VOL-")) continue;
        if (e.group != 0 || !plainVertices(e)) continue;
        ++written;
        // The number runs across all layers, so no two features share a name: MURO-1 may be
        // followed by CERCA-2.
        features.raw("    <PlanFeature name=\"").text(e.layer).raw("-").integer(int64_t(written)).raw("\">");
        writeLines(features, e);
        features.raw("</PlanFeature>\n");
    }
    // The gathered text is already escaped and goes in raw; passing it through text would escape
    // its tags.
    if (written > 0) w.raw("  <PlanFeatures name=\"Desenho\">\n").raw(features.out).raw("  </PlanFeatures>\n");
    if (!parcels.out.empty()) w.raw("  <Parcels name=\"Lotes\">\n").raw(parcels.out).raw("  </Parcels>\n");
}

} // namespace kz::landxml
