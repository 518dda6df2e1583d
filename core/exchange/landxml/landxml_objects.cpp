// LandXML COGO points with their groups, alignments with their profiles, plan features and parcels.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/document/model/point_numbers.h"
#include "core/document/text/number_scan.h"
#include "core/document/text/text.h"
#include "core/exchange/landxml/coord_geom.h"
#include "core/exchange/landxml/landxml_read_state.h"
#include "core/exchange/text/layer_name.h"
#include "core/exchange/text/xml_scan.h"

namespace kz::landxml {

namespace {


// A missing attribute and a value that is not finite both come back as 0, so callers cannot tell
// an absent length or staStart from a written zero.
double attrNumber(std::string_view tag, std::string_view name) {
    std::string_view raw;
    if (!rawTagAttribute(tag, name, raw)) return 0;
    const double v = leadingNumber(raw);
    return std::isfinite(v) ? v : 0;
}

// The first child element of that name in content.
bool firstChild(std::string_view content, std::string_view name, std::string_view& tag, std::string_view& body) {
    size_t position = 0;
    return nextElement(content, name, position, content.size(), tag, body);
}

// Compares ranges instead of calling std::isalnum, which depends on the locale and is undefined
// for the negative char values that UTF-8 bytes can have.
bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The grade line of a ProfAlign: PVI, ParaCurve, CircCurve and UnsymParaCurve in document order.
bool readProfile(ReadState& st, std::string_view content, std::vector<Pvi>& pvis) {
    // One pass over every '<' tries the four names together; a separate search per name would lose
    // the order in which the vertices were written.
    size_t at = 0;
    while ((at = content.find('<', at)) != std::string_view::npos) {
        // The name is the run of letters and digits after '<', so "<PVI>" gives "PVI", while
        // "</PVI>" gives an empty name, as '/' ends the run at once.
        size_t end = at + 1;
        while (end < content.size() && isAlnum(content[end])) ++end;
        const std::string_view name = content.substr(at + 1, end - at - 1);
        const bool pvi = name == "PVI";
        if (!pvi && name != "ParaCurve" && name != "CircCurve" && name != "UnsymParaCurve") {
            // Steps past this '<' only, so elements nested in an unknown one are still visited;
            // without the step, find would return the same place forever.
            ++at;
            continue;
        }
        // A copy, so that at still marks this '<' when the element cannot be taken.
        size_t position = at;
        std::string_view tag, body;
        if (!nextElement(content, name, position, at + 1, tag, body)) {
            // A delimited name whose element cannot be taken whole; a longer name is passed over.
            if (ElementScanner(name).findStart(content, at) == at) {
                st.cutOff(name, st.offsetOf(content) + at);
                return false;
            }
            ++at;
            continue;
        }
        at = position;
        double v[2];
        if (scanNumbers(body, v, 2) != 2) {
            st.skipped("vertice de perfil sem estaca e cota ignorado", st.offsetOf(tag));
            continue;
        }
        // A plain PVI gets curve length 0; the curve elements take theirs from the length
        // attribute, in the same unit factor as station and elevation.
        pvis.push_back({v[0] * st.factor, v[1] * st.factor, pvi ? 0.0 : attrNumber(tag, "length") * st.factor});
    }
    // The grade line is read by station: a file listing its vertices out of order keeps their meaning.
    std::stable_sort(pvis.begin(), pvis.end(), [](const Pvi& a, const Pvi& b) { return a.station < b.station; });
    return true;
}

// Rounds for the message only, 12.34567 becoming "12.346"; the alignment keeps the unrounded
// value.
std::string metres(double v) {
    char buffer[40];
    formatInto(buffer, sizeof buffer, "%.3f", v);
    return buffer;
}

} // namespace

// Works in two stages: the walk collects points while group members hold places in the list, then
// numbers are handed out, places become numbers and dropped points are squeezed out. The second
// stage runs even when the walk fails, so no group is left holding places where numbers are
// expected.
bool readCogoPoints(ReadState& st) {
    PointNumbers numbers(st.doc.points);
    // A point whose name keeps no number takes a free one once every point has kept its own
    // (PointNumbers::keepName): where it stands in the list and in the file until then, and the
    // groups' members by their places in the list.
    struct Unnumbered {
        size_t at, offset;
    };
    std::vector<Unnumbered> unnumbered;
    // Entries already in the record are left alone: dropped is indexed from first, and only groups
    // from firstGroup on hold places.
    const size_t first = st.out.points.size(), firstGroup = st.out.groups.size();
    const bool ok = st.walk(st.text, TagIndex::CgPoints, [&](std::string_view groupTag, std::string_view groupContent) {
        LandXmlImport::Group group;
        group.name = tagAttribute(groupTag, "name");
        const bool read = st.walk(groupContent, TagIndex::CgPoint, [&](std::string_view tag, std::string_view body) {
            double v[3] = {0, 0, 0};
            // Two numbers are enough; without a third, the elevation stays at the 0 set above.
            if (scanNumbers(body, v, 3) < 2) {
                st.skipped("ponto CgPoint sem norte e este ignorado", st.offsetOf(tag));
                return true;
            }
            const std::string name = tagAttribute(tag, "name");
            // Kept beside the number granted below to tell two cases apart: a name that is a
            // number but was refused, and a name that gives no number at all.
            const int32_t number = numberOfName(name);
            CogoPoint p;
            p.number = numbers.keepName(name);
            const bool own = p.number != 0;
            if (!own) unnumbered.push_back({st.out.points.size(), st.offsetOf(tag)});
            // A CgPoint writes northing first, then easting: "7000 500" has easting 500 and
            // northing 7000, before the factor.
            p.easting = v[1] * st.factor;
            p.northing = v[0] * st.factor;
            p.elevation = v[2] * st.factor;
            p.description = tagAttribute(tag, "desc");
            if (p.description.empty()) p.description = tagAttribute(tag, "code");
            // A point whose number another point holds keeps its name ahead of its description.
            if (number != 0 && !own) p.description = describedWithName(name, p.description);
            else if (p.description.empty() && !own) p.description = name;
            // Taken before the point is pushed, so the list's size is the place the point is about
            // to get.
            group.numbers.push_back(int32_t(st.out.points.size()));
            st.out.points.push_back(std::move(p));
            st.out.from.names.push_back(name);
            return true;
        });
        // Ends the outer walk too: the group in hand is discarded, though points it already added
        // stay in the record.
        if (!read) return false;
        if (!group.name.empty() && !group.numbers.empty()) st.out.groups.push_back(std::move(group));
        return true;
    });
    // The free numbers, in the file's order; a point left without one is left out, said.
    std::vector<bool> dropped(st.out.points.size() - first, false);
    for (const Unnumbered& u : unnumbered) {
        CogoPoint& p = st.out.points[u.at];
        p.number = numbers.take();
        if (p.number != 0) continue;
        st.skipped("ponto CgPoint sem numero de ponto livre no desenho ignorado", u.offset);
        // Only marked here, since group members still refer to points by place; erasing now would
        // shift them.
        dropped[u.at - first] = true;
    }
    st.out.renumbered = numbers.renumbered();
    // Must come before the points are compacted, as it looks them up by their old places. Each
    // list is compacted in place: members 0, 1, 2 with point 1 dropped become the numbers of
    // points 0 and 2.
    for (size_t g = firstGroup; g < st.out.groups.size(); ++g) {
        std::vector<int32_t>& members = st.out.groups[g].numbers;
        size_t kept = 0;
        for (const int32_t at : members)
            if (!dropped[size_t(at) - first]) members[kept++] = st.out.points[size_t(at)].number;
        members.resize(kept);
    }
    st.out.groups.erase(std::remove_if(st.out.groups.begin() + std::ptrdiff_t(firstGroup), st.out.groups.end(),
                                       [](const LandXmlImport::Group& g) { return g.numbers.empty(); }),
                        st.out.groups.end());
    size_t kept = first;
    for (size_t i = first; i < st.out.points.size(); ++i)
        if (!dropped[i - first]) {
            // The test avoids moving a point onto itself, which could empty its strings.
            if (kept != i) st.out.points[kept] = std::move(st.out.points[i]);
            ++kept;
        }
    st.out.points.resize(kept);
    return ok;
}

bool readAlignments(ReadState& st) {
    return st.walk(st.text, TagIndex::Alignment, [&](std::string_view tag, std::string_view content) {
        std::string_view geomTag, geom;
        if (!firstChild(content, "CoordGeom", geomTag, geom)) {
            st.skipped("eixo sem CoordGeom ignorado", st.offsetOf(tag));
            return true;
        }
        ShapeParts shape = readCoordGeom(geom, st.factor);
        if (shape.skipped > 0) st.skipped("elemento de eixo sem Start, End ou Center ignorado", st.offsetOf(geomTag));
        // A single PI spans no line; returning true skips this alignment and lets the rest be
        // read.
        if (shape.pis.size() < 2) {
            st.skipped("eixo sem PIs (so IrregularLine ou nada) ignorado", st.offsetOf(tag));
            return true;
        }
        Alignment a;
        a.name = tagAttribute(tag, "name");
        a.startStation = attrNumber(tag, "staStart") * st.factor;
        // One spiral length per PI: a pair written with different lengths becomes symmetric here.
        for (size_t i = 1; i + 1 < shape.pis.size(); ++i) {
            // Only inner PIs are compared, and only those with a radius. Spirals of 40 m in and 30
            // m out give a note, and 40 m is used on both sides.
            if (!(shape.radii[i] > 0) || std::fabs(shape.spirals[i] - shape.exitSpirals[i]) <= 1e-6) continue;
            st.out.notes.push_back(st.name + ":" + std::to_string(st.lineOf(st.offsetOf(tag))) + ": eixo " +
                                   (a.name.empty() ? std::string("sem nome") : a.name) + ", PI " + std::to_string(i) +
                                   ": espirais de entrada (" + metres(shape.spirals[i]) + " m) e de saida (" +
                                   metres(shape.exitSpirals[i]) + " m) diferentes; o eixo usa " +
                                   metres(shape.spirals[i]) + " m nos dois lados");
        }
        a.pis = std::move(shape.pis);
        a.radii = std::move(shape.radii);
        a.spiralLengths = std::move(shape.spirals);
        std::string_view profileTag, profile;
        // A missing profile is fine, but one with a cut-off element stops the import before this
        // alignment is added.
        if (firstChild(content, "ProfAlign", profileTag, profile) && !readProfile(st, profile, a.pvis)) return false;
        // Comes after the PIs, radii and spiral lengths are in place, since the elements are
        // rebuilt from them.
        a.rebuildElements();
        st.out.alignments.push_back(std::move(a));
        return true;
    });
}

bool readFeatures(ReadState& st) {
    const auto each = [&st](bool parcel) {
        // parcel is captured by value because this lambda outlives the call to each that made it;
        // a reference would dangle.
        return [&st, parcel](std::string_view tag, std::string_view content) {
            std::string_view geomTag, geom;
            ShapeParts shape;
            if (firstChild(content, "CoordGeom", geomTag, geom)) shape = readCoordGeom(geom, st.factor);
            if (shape.skipped > 0)
                st.skipped("elemento de feicao sem Start, End ou Center ignorado", st.offsetOf(geomTag));
            if (shape.points.size() < 2) {
                st.skipped(parcel ? "lote sem geometria ignorado" : "feicao sem geometria ignorada", st.offsetOf(tag));
                return true;
            }
            LandXmlImport::Placed placed;
            const std::string name = tagAttribute(tag, "name");
            std::string layer = "LX-" + (name.empty() ? std::string("FEICOES") : name);
            // Features get a layer by name, so "Rio" asks for "LX-Rio", while parcels all share
            // one layer.
            placed.entity = makeEntity(EntPolyline, parcel ? std::string("LX-LOTES") : sanitizeLayerName(layer));
            placed.layerColor = parcel ? 3 : 4;
            Entity& e = placed.entity;
            for (const Vec2& p : shape.points) e.vertices.push_back({p.x, p.y, 0});
            // A repeated first vertex becomes the closed flag: A, B, C, A is stored as A, B, C,
            // closed.
            if (e.vertices.size() >= 3 && distance(e.vertices.back().xy(), e.vertices.front().xy()) <= 1e-6) {
                e.closed = true;
                e.vertices.pop_back();
            }
            // Counts shapes, not their labels, and empty() in the import record relies on it.
            ++st.out.features;
            const bool label = parcel && !name.empty() && e.closed;
            Vec2 centre;
            if (label) {
                // The mean of the corners, not the centroid of the area: (0,0), (10,0), (10,10),
                // (0,10) give (5,5). The repeated corner is already gone, so none weighs twice,
                // and the vertices must be read before placed is moved away.
                for (const Vec3& v : e.vertices) centre += v.xy();
                centre = centre / double(e.vertices.size());
            }
            st.out.entities.push_back(std::move(placed));
            if (label) {
                LandXmlImport::Placed text;
                text.entity = makeEntity(EntText, "LX-LOTES-TXT");
                text.entity.vertices = {{centre.x, centre.y, 0}};
                text.entity.text = name;
                text.entity.height = 1.5 * st.doc.labelTextHeight();
                text.entity.style = 21; // middle centre, on the lot's middle
                text.layerColor = 7;
                st.out.entities.push_back(std::move(text));
            }
            return true;
        };
    };
    // Parcels are read only if the plan features' walk succeeds.
    return st.walk(st.text, TagIndex::PlanFeature, each(false)) && st.walk(st.text, TagIndex::Parcel, each(true));
}

} // namespace kz::landxml
