/*
 * Writes a TIN surface as records with data lines under them and rebuilds it from the same text.
 * The surface reader takes the points, then the triangles that index them, and then looks at the
 * very next line for the definition with its breaklines. Boundaries and options are records of
 * their own that attach to whatever lastSurface() gives, so they have to follow their surface. A
 * surface with a bad triangle goes to st.droppedSurface instead of the document, and its
 * definition is still read so that the breakline lines are consumed.
 */
#include "core/io/native/kzd_surfaces.h"

namespace kz {

void writeSurface(const Surface& s, KzdWriter& w) {
    // Only whole triples count: 7 indices announce and write 2 triangles, so the count in the
    // record matches the lines that follow it.
    const size_t triangles = s.triangles.size() / 3;
    w.tag("SURF");
    w.text(s.name);
    w.g(s.minorInterval);
    w.g(s.majorInterval);
    w.flag(s.showTriangles);
    w.flag(s.showContours);
    w.flag(s.showBorder);
    w.g(s.maxEdge);
    w.text(s.layer);
    w.i(int64_t(s.vertices.size()));
    w.i(int64_t(triangles));
    w.flag(s.showElevationColours);
    w.text(s.styleName);
    w.i(s.id);
    w.end();
    for (const Vec3& v : s.vertices) w.data(v.x, v.y, v.z);
    for (size_t t = 0; t < triangles; ++t) w.indices(s.triangles[3 * t], s.triangles[3 * t + 1], s.triangles[3 * t + 2]);
    w.tag("SURFDEF");
    w.flag(s.fromPoints);
    w.flag(s.autoRebuild);
    w.text(s.pointGroup);
    w.i(int64_t(s.breaklines.size()));
    w.end();
    for (const std::vector<Vec3>& line : s.breaklines) {
        w.count(line.size());
        for (const Vec3& p : line) w.data(p.x, p.y, p.z);
    }
    for (size_t b = 0; b < s.boundaries.size(); ++b) {
        const std::vector<Vec2>& loop = s.boundaries[b];
        w.tag("SURFBND");
        // A loop beyond the end of boundaryKinds is written with kind 0.
        w.i(b < s.boundaryKinds.size() ? s.boundaryKinds[b] : 0);
        w.i(int64_t(loop.size()));
        w.end();
        for (const Vec2& p : loop) {
            w.putFixed(p.x, 6);
            w.buf += ' ';
            w.putFixed(p.y, 6);
            // The constant third number stands in the place of a height: readSurfaceBoundary scans
            // three numbers per line and keeps the first two.
            w.buf += " 0";
            w.end();
        }
    }
    w.tag("SURFOPT");
    w.flag(s.trimFromBorderOnly);
    w.g(s.minAngle);
    w.g(s.dupTolerance);
    w.i(s.dupElevationMode);
    w.flag(s.constrainedBreaklines);
    w.g(s.outlierK);
    w.g(s.outlierMinDiff);
    w.flag(s.ignoreZeroElevation);
    w.g(s.minAcceptedZ, 6);
    w.g(s.maxAcceptedZ, 6);
    w.text(s.excludeDescriptions);
    // The zero-height choice above is the user's: a file without this field was written when
    // points without a height joined a surface unless the user said otherwise, and reads as
    // leaving them out.
    w.flag(true);
    w.end();
}

namespace {

// The definition is optional. A line with another tag is given back so that it is read as its own
// record, and the surface keeps the values it already has.
void readDefinition(KzdReadState& st, Surface& s) {
    std::string_view line;
    if (!st.lines.next(line)) return;
    if (line.substr(0, 8) != "SURFDEF|") {
        st.lines.unread();
        return;
    }
    const int64_t recordLine = st.lines.number();
    std::vector<std::string_view> f;
    splitFields(line, f);
    if (f.size() < 5) return;
    s.fromPoints = fieldFlag(f[1]);
    s.autoRebuild = fieldFlag(f[2]);
    s.pointGroup = std::string(f[3]);
    const uint64_t count = fieldCount(f[4]);
    bool clean = true;
    for (uint64_t i = 0; i < count; ++i) {
        std::string_view head;
        if (!st.lines.next(head)) {
            st.warn(st.lines.number(), "arquivo termina antes do fim das linhas de quebra da superficie " + s.name);
            break;
        }
        // A record line where a breakline's point count was due means that there are fewer
        // breaklines than announced. It is given back, and the breaklines read so far stay. With 3
        // announced and a record in place of the third count, i is 2 and the warning reports 2
        // present.
        if (isRecordLine(head)) {
            st.lines.unread();
            st.warn(recordLine,
                    "superficie " + s.name + " anunciou " + std::to_string(count) + " linhas de quebra, so " + std::to_string(i) +
                        " presentes");
            break;
        }
        std::vector<Vec3> breakline;
        st.dataLines(fieldCount(head), "linha de quebra da superficie " + s.name, [&](std::string_view data) {
            double v[3] = {0, 0, 0};
            scanReals(data, v, 3, clean);
            breakline.push_back({v[0], v[1], v[2]});
        });
        s.breaklines.push_back(std::move(breakline));
    }
    if (!clean) st.warn(recordLine, "numero ilegivel nas linhas de quebra da superficie " + s.name + " (lido como 0)");
}

} // namespace

// Fields 1 to 10 are read without a size check, so the record must arrive with at least 11 fields.
// The three later ones are optional: without them the colour flag and style name keep their
// defaults and the id asked for is 0.
bool readSurface(KzdReadState& st) {
    const auto& f = st.f;
    const int64_t recordLine = st.lineNo;
    Surface s;
    s.name = std::string(f[1]);
    s.minorInterval = fieldReal(f[2]);
    s.majorInterval = fieldReal(f[3]);
    s.showTriangles = fieldFlag(f[4]);
    s.showContours = fieldFlag(f[5]);
    s.showBorder = fieldFlag(f[6]);
    s.maxEdge = fieldReal(f[7]);
    s.layer = std::string(f[8]);
    const uint64_t points = fieldCount(f[9]);
    const uint64_t triangles = fieldCount(f[10]);
    if (f.size() >= 12) s.showElevationColours = fieldFlag(f[11]);
    if (f.size() >= 13) s.styleName = std::string(f[12]);
    const int32_t fileId = f.size() >= 14 ? fieldInt(f[13]) : 0;

    bool clean = true;
    st.dataLines(points, "pontos da superficie " + s.name, [&](std::string_view line) {
        double v[3] = {0, 0, 0};
        scanReals(line, v, 3, clean);
        s.vertices.push_back({v[0], v[1], v[2]});
    });
    if (!clean) st.warn(recordLine, "numero ilegivel nos pontos da superficie " + s.name + " (lido como 0)");

    // An index outside the points read would make every later use of the triangles unsafe.
    const int64_t vertexCount = int64_t(s.vertices.size());
    // Line number of the first invalid triangle; 0 means none so far.
    int64_t badLine = 0;
    st.dataLines(triangles, "triangulos da superficie " + s.name, [&](std::string_view line) {
        // The indices are checked as 64-bit numbers before they are narrowed to int32_t. Narrowed
        // first, 4294967296 would become 0 and pass the check.
        int64_t t[3];
        const bool ok = scanInts(line, t, 3) && t[0] >= 0 && t[0] < vertexCount && t[1] >= 0 && t[1] < vertexCount &&
            t[2] >= 0 && t[2] < vertexCount;
        if (!ok) {
            if (badLine == 0) badLine = st.lines.number();
            return;
        }
        // After a bad triangle the remaining lines are still consumed, but nothing more is stored
        // since the surface will be dropped.
        if (badLine) return;
        s.triangles.push_back(int32_t(t[0]));
        s.triangles.push_back(int32_t(t[1]));
        s.triangles.push_back(int32_t(t[2]));
    });

    // Set on each surface record in both directions, so a good surface clears the flag left by an
    // earlier dropped one.
    st.surfaceDropped = badLine != 0;
    if (st.surfaceDropped) {
        st.warn(badLine, "triangulo invalido na superficie " + s.name + "; a superficie foi descartada");
        // The warning has to come before this move, because it uses s.name.
        st.droppedSurface = std::move(s);
        readDefinition(st, st.droppedSurface);
        return true;
    }
    s.id = st.claimId(fileId); // a dropped surface gives its id up
    st.doc.surfaces.push_back(std::move(s));
    // The definition goes into the stored element, as the local surface has been moved from.
    readDefinition(st, st.doc.surfaces.back());
    return true;
}

bool readSurfaceBoundary(KzdReadState& st) {
    Surface* s = st.lastSurface();
    if (!s) return false;
    const int64_t recordLine = st.lineNo;
    const int32_t kind = fieldInt(st.f[1]);
    std::vector<Vec2> loop;
    bool clean = true;
    st.dataLines(fieldCount(st.f[2]), "pontos do contorno da superficie " + s->name, [&](std::string_view line) {
        double v[3] = {0, 0, 0};
        scanReals(line, v, 3, clean);
        loop.push_back({v[0], v[1]});
    });
    if (!clean) st.warn(recordLine, "numero ilegivel nos pontos do contorno da superficie " + s->name + " (lido como 0)");
    s->boundaries.push_back(std::move(loop));
    // The loop and its kind are appended together, because writeSurface pairs them by index.
    s->boundaryKinds.push_back(kind);
    return true;
}

bool readSurfaceOptions(KzdReadState& st) {
    Surface* s = st.lastSurface();
    if (!s) return false;
    const auto& f = st.f;
    s->trimFromBorderOnly = fieldFlag(f[1]);
    s->minAngle = fieldReal(f[2]);
    s->dupTolerance = fieldReal(f[3]);
    s->dupElevationMode = fieldInt(f[4]);
    s->constrainedBreaklines = fieldFlag(f[5]);
    s->outlierK = fieldReal(f[6]);
    s->outlierMinDiff = fieldReal(f[7]);
    // The stored choice in f[8] counts only when the marker in f[12] is present and set. A
    // 12-field record with "0" in f[8] reads as true; the same record with a set 13th field reads
    // as false.
    s->ignoreZeroElevation = f.size() >= 13 && fieldFlag(f[12]) ? fieldFlag(f[8]) : true;
    s->minAcceptedZ = fieldReal(f[9]);
    s->maxAcceptedZ = fieldReal(f[10]);
    s->excludeDescriptions = std::string(f[11]);
    return true;
}

} // namespace kz
