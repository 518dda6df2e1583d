// LandXML 1.2 export: header, COGO points, alignments, surfaces, plan features and parcels,
// written line by line into one text that goes to disk in one atomic write. Only what the schema
// accepts is written: a collection is left out rather than written empty, and a point whose
// coordinates are not finite numbers is left out with the faces that use it.
#include "core/exchange/landxml/landxml_export.h"

#include <cmath>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "core/coords/crs_def.h"
#include "core/document/model/drawing_crs.h"
#include "core/exchange/exchange_writers.h"
#include "core/exchange/landxml/landxml_writer.h"
#include "core/io/files/atomic_write.h"

namespace kz {

namespace landxml {

namespace {

bool finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Writes the XML declaration, opens the root element, which landXmlText closes at the end, and
// adds units, coordinate system and application.
void writeHeader(Writer& w, const Document& doc, const std::string& date, const std::string& time) {
    w.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    w.raw("<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\" date=\"")
        .text(date)
        .raw("\" time=\"")
        .text(time)
        .raw("\">\n");
    w.raw("  <Units><Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\" "
          "temperatureUnit=\"celsius\" pressureUnit=\"milliBars\" angularUnit=\"decimal degrees\" "
          "directionUnit=\"decimal degrees\"/></Units>\n");
    // The drawing's own system, with its EPSG code when it has one; nothing for a local system.
    const CrsDef crs = drawingCrs(doc);
    if (crs.isGeoreferenced()) {
        // Kind 0 is named by datum, zone and hemisphere, so zone 23 with south set ends in "/ UTM
        // zone 23S"; other kinds use the text of crsText.
        const std::string name = crs.kind == 0
            ? datumName(crs.datum) + " / UTM zone " + std::to_string(crs.zone) + (crs.south ? "S" : "N")
            : crsText(crs);
        w.raw("  <CoordinateSystem name=\"").text(name).raw("\" horizontalDatum=\"").text(datumName(crs.datum));
        // A code of zero means there is none, and the attribute is left out.
        if (const int32_t code = crs.epsgCode()) w.raw("\" epsgCode=\"").integer(code);
        w.raw("\"/>\n");
    }
    w.raw("  <Application name=\"Gardelmoran 3D\" manufacturer=\"Gardelmoran\" version=\"0.28.0\"/>\n");
}

// The opening tag waits for the first point with finite coordinates, so a drawing without one gets
// no CgPoints element at all.
void writeCogoPoints(Writer& w, const Document& doc) {
    bool any = false;
    for (const CogoPoint& p : doc.points) {
        const Vec3 at{p.easting, p.northing, p.elevation};
        if (!finite(at)) continue;
        if (!any) w.raw("  <CgPoints>\n");
        any = true;
        w.raw("    <CgPoint name=\"").integer(p.number).raw("\" code=\"").text(p.description);
        w.raw("\" desc=\"").text(p.description).raw("\">").nez(at).raw("</CgPoint>\n");
    }
    if (any) w.raw("  </CgPoints>\n");
}

// The first chain of three or more border vertices, walking each edge's first index to its
// second (a later edge of one first index wins); empty without one.
std::vector<int32_t> borderLoop(const Surface& s) {
    const size_t n = s.vertices.size();
    // next[i] is the vertex that follows i on the border, or -1 when no edge leaves it. Edges
    // (0,1), (1,2), (2,0) give 1, 2, 0 and the loop 0, 1, 2.
    std::vector<int32_t> next(n, -1);
    for (const auto& [a, b] : s.borderEdges)
        if (a >= 0 && size_t(a) < n) next[size_t(a)] = b;
    // Shared by all the walks below, so each vertex is taken at most once and the search stays
    // linear in the number of edges and vertices.
    std::vector<char> visited(n, 0);
    for (const auto& edge : s.borderEdges) {
        int32_t at = edge.first;
        if (at < 0 || size_t(at) >= n || visited[size_t(at)]) continue;
        std::vector<int32_t> loop;
        // The bounds are tested on every step because only the first index of an edge was checked
        // when next was filled. Coming back to a visited vertex ends a closed loop.
        while (at >= 0 && size_t(at) < n && !visited[size_t(at)] && next[size_t(at)] >= 0) {
            visited[size_t(at)] = 1;
            loop.push_back(at);
            at = next[size_t(at)];
        }
        if (loop.size() >= 3) return loop;
    }
    return {};
}

void writeSourceData(Writer& w, const Surface& s) {
    std::vector<int32_t> loop = borderLoop(s);
    // borderLoop returns only indices inside the vertex list, so they can be used here unchecked.
    // Dropping points may leave fewer than three, and then no boundary is written.
    std::erase_if(loop, [&s](int32_t i) { return !finite(s.vertices[size_t(i)]); });
    if (loop.size() < 3) loop.clear();
    std::vector<const std::vector<Vec3>*> lines;
    for (const std::vector<Vec3>& line : s.breaklines) {
        // One bad point drops the whole breakline, whereas the border above loses just the point.
        // A line also needs two points to count.
        bool ok = line.size() >= 2;
        for (const Vec3& p : line) ok = ok && finite(p);
        if (ok) lines.push_back(&line);
    }
    if (loop.empty() && lines.empty()) return;
    w.raw("      <SourceData>\n");
    if (!loop.empty()) {
        w.raw("        <Boundaries><Boundary bndType=\"outer\" edgeTrim=\"true\" name=\"Contorno\"><PntList3D>");
        for (int32_t i : loop) w.nez(s.vertices[size_t(i)]).raw(" ");
        // The first vertex is written again to close the ring: a loop of three vertices gives four
        // points.
        w.nez(s.vertices[size_t(loop.front())]).raw("</PntList3D></Boundary></Boundaries>\n");
    }
    if (!lines.empty()) {
        w.raw("        <Breaklines>\n");
        int64_t k = 0;
        for (const std::vector<Vec3>* line : lines) {
            // The number counts only the lines written, so names run BL1, BL2 and so on without
            // gaps when a breakline was dropped.
            w.raw("          <Breakline brkType=\"standard\" name=\"BL").integer(++k).raw("\"><PntList3D>");
            for (const Vec3& p : *line) w.nez(p).raw(" ");
            w.raw("</PntList3D></Breakline>\n");
        }
        w.raw("        </Breaklines>\n");
    }
    w.raw("      </SourceData>\n");
}

void writeDefinition(Writer& w, const Surface& s) {
    const size_t n = s.vertices.size();
    // Marks the vertices with finite coordinates. Points and faces are both filtered by it, so no
    // face refers to a point that was left out.
    std::vector<char> usable(n, 0);
    double zmin = 0, zmax = 0;
    bool anyPoint = false;
    for (size_t i = 0; i < n; ++i) {
        if (!finite(s.vertices[i])) continue;
        usable[i] = 1;
        const double z = s.vertices[i].z;
        // The first usable vertex sets both limits, so the initial zeros never enter: a surface
        // lying wholly between 800 and 850 gets 800 as its minimum, not 0.
        zmin = anyPoint ? std::fmin(zmin, z) : z;
        zmax = anyPoint ? std::fmax(zmax, z) : z;
        anyPoint = true;
    }
    const auto usableTriangle = [&](size_t t) {
        for (int k = 0; k < 3; ++k) {
            const int32_t v = s.triangles[3 * t + size_t(k)];
            if (v < 0 || size_t(v) >= n || !usable[size_t(v)]) return false;
        }
        return true;
    };
    // Whole triples only; one or two indices left over at the end are ignored.
    const size_t count = s.triangles.size() / 3;
    double area = 0;
    size_t faces = 0;
    for (size_t t = 0; t < count; ++t) {
        if (!usableTriangle(t)) continue;
        const Vec3 &a = s.vertices[size_t(s.triangles[3 * t])], &b = s.vertices[size_t(s.triangles[3 * t + 1])],
                   &c = s.vertices[size_t(s.triangles[3 * t + 2])];
        // Half the cross product of two sides in plan. For (0,0), (4,0), (0,3) it is 0.5 * |4*3 -
        // 0*0| = 6. The absolute value keeps triangles of opposite winding from cancelling out.
        area += 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        ++faces;
    }
    // The schema asks a definition for at least one point and one face.
    if (faces == 0) return;
    // The elevation limits cover every finite vertex, even one no face uses, while the area sums
    // only the faces written.
    w.raw("      <Definition surfType=\"TIN\" area2DSurf=\"").num(area).raw("\" elevMax=\"").num(zmax);
    w.raw("\" elevMin=\"").num(zmin).raw("\">\n        <Pnts>\n");
    // The byte counts per point and face are estimates; they only spare the text repeated growth,
    // and a longer line still fits.
    w.out.reserve(w.out.size() + n * 56 + faces * 32);
    // The id is the vertex index plus one, with gaps where a vertex was skipped: if only 0 and 2
    // are usable, the ids are 1 and 3. Faces can therefore use index plus one without a
    // renumbering table, and both places must keep the same rule.
    for (size_t i = 0; i < n; ++i)
        if (usable[i]) w.raw("          <P id=\"").integer(int64_t(i) + 1).raw("\">").nez(s.vertices[i]).raw("</P>\n");
    w.raw("        </Pnts>\n        <Faces>\n");
    for (size_t t = 0; t < count; ++t) {
        if (!usableTriangle(t)) continue;
        w.raw("          <F>").integer(int64_t(s.triangles[3 * t]) + 1).raw(" ");
        w.integer(int64_t(s.triangles[3 * t + 1]) + 1).raw(" ").integer(int64_t(s.triangles[3 * t + 2]) + 1);
        w.raw("</F>\n");
    }
    w.raw("        </Faces>\n      </Definition>\n");
}

void writeSurface(Writer& w, const Surface& s) {
    w.raw("    <Surface name=\"").text(s.name).raw("\" desc=\"estilo ").text(s.styleName).raw("\">\n");
    writeSourceData(w, s);
    writeDefinition(w, s);
    w.raw("    </Surface>\n");
}

// Local date and time; the C library's localtime is not reentrant, so one caller at a time.
void localStamp(std::string& date, std::string& time) {
    // localtime returns a pointer to storage shared by its callers, so the lock is held until both
    // texts are formatted. It guards only callers of this function.
    static std::mutex lock;
    const std::lock_guard<std::mutex> hold(lock);
    const std::time_t now = std::time(nullptr);
    const std::tm* t = std::localtime(&now);
    // These texts stand when localtime gives no result.
    char d[32] = "1970-01-01", h[32] = "00:00:00";
    if (t) {
        std::strftime(d, sizeof d, "%Y-%m-%d", t);
        std::strftime(h, sizeof h, "%H:%M:%S", t);
    }
    date = d;
    time = h;
}

} // namespace

} // namespace landxml

std::string landXmlText(const Document& doc, int32_t surface, const std::string& date, const std::string& time,
                        int32_t* surfacesWritten) {
    landxml::Writer w;
    landxml::writeHeader(w, doc, date, time);
    const bool whole = surface < 0;
    if (whole) {
        landxml::writeCogoPoints(w, doc);
        landxml::writeAlignments(w, doc);
    }
    int32_t written = 0;
    for (size_t i = 0; i < doc.surfaces.size(); ++i) {
        if (!whole && size_t(surface) != i) continue;
        // The collection opens with the first surface written, so a drawing without surfaces gets
        // no Surfaces element.
        if (written++ == 0) w.raw("  <Surfaces>\n");
        landxml::writeSurface(w, doc.surfaces[i]);
    }
    if (written > 0) w.raw("  </Surfaces>\n");
    if (whole) landxml::writePlanFeaturesAndParcels(w, doc);
    w.raw("</LandXML>\n");
    if (surfacesWritten) *surfacesWritten = written;
    // The text is a member of the local writer, so without the move it would be copied.
    return std::move(w.out);
}

bool writeLandXML(const Document& doc, const std::string& path, int32_t surface, std::string& error,
                  int32_t* surfacesWritten) {
    // Refused before anything is written to disk. A negative index passes, since it asks for the
    // whole drawing.
    if (surface >= 0 && size_t(surface) >= doc.surfaces.size()) {
        error = "superficie inexistente: " + std::to_string(surface);
        return false;
    }
    std::string date, time;
    landxml::localStamp(date, time);
    // The text is built before the write starts, so surfacesWritten is set even when the write
    // fails.
    return writeFileAtomically(path, landXmlText(doc, surface, date, time, surfacesWritten), error);
}

} // namespace kz
