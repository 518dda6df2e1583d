/*
 * Converts survey points, their sources and measured marks, volume rows and the memorial between
 * the document and its records. Sources and marks are numbered in the file by their place in the
 * document's lists. Their readers append what they accept and note in st.sourceAt and st.markAt
 * where each file number ended up, and the point reader translates through those maps. Source and
 * mark records therefore have to be read before the points that name them, while marks kept under
 * point numbers are handed out after the points are in.
 */
#include "core/io/native/kzd_survey.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "core/document/model/point_mark.h"
#include "core/document/model/point_source.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/io/native/kzd_text.h"

namespace kz {

namespace {

constexpr char kLineMark = '\x1e'; // a line break inside the neighbour list

// A field book's observation digests as 16 lower-case hexadecimal digits each, one after the
// other.
std::string sightsText(const std::vector<uint64_t>& sights) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text(sights.size() * 16, '0');
    // Digit k comes from the four bits at shift 60 - 4k, so the highest come first: the value 0x1f
    // gives fourteen zeros followed by "1f".
    for (size_t i = 0; i < sights.size(); ++i)
        for (int k = 0; k < 16; ++k) text[i * 16 + size_t(k)] = kDigits[(sights[i] >> (60 - 4 * k)) & 15];
    return text;
}

// The digests back; none at all from a text that is not whole digests of 16 hexadecimal digits.
std::vector<uint64_t> sightsOf(std::string_view text) {
    std::vector<uint64_t> sights;
    if (text.size() % 16 != 0) return sights;
    sights.reserve(text.size() / 16);
    for (size_t i = 0; i < text.size(); i += 16) {
        uint64_t v = 0;
        for (size_t k = 0; k < 16; ++k) {
            const char c = text[i + k];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            // One bad character discards the digests already decoded too, so the result is the
            // whole list or nothing. Upper-case digits count as bad, since sightsText writes lower
            // case.
            if (d < 0) return {};
            v = (v << 4) | uint64_t(d);
        }
        sights.push_back(v);
    }
    return sights;
}

} // namespace

void writePointSources(const Document& d, KzdWriter& w) {
    if (d.pointSources.empty()) return;
    // Only the sources some point names: one a drawing's points no longer come from is dropped.
    std::vector<bool> used(d.pointSources.size() + 1, false);
    for (const CogoPoint& p : d.points)
        if (p.source >= 1 && size_t(p.source) < used.size()) used[size_t(p.source)] = true;
    for (size_t i = 1; i < used.size(); ++i) {
        const PointSource* s = d.pointSources[i - 1].get();
        if (!used[i] || !s) continue;
        w.tag("PSRC");
        // The number written is the place in the document's list, gaps included. With sources 1 to
        // 3 and only 1 and 3 in use, the file holds records 1 and 3, and points can keep writing
        // their own source number unchanged.
        w.i(int64_t(i));
        // Exactly as they are: a path or a name may hold "|".
        w.raw(escapeMeta(s->file));
        w.raw(escapeMeta(s->digest));
        // The two fields are written together or not at all, so that the digests stay at field 5
        // even when the observed text is empty.
        if (!s->observed.empty() || !s->sights.empty()) {
            w.raw(escapeMeta(s->observed));
            w.raw(sightsText(s->sights));
        }
        w.end();
    }
}

// Works as writePointSources does: numbers are places in the list, and marks that no point names
// are skipped, leaving gaps that readPointMark closes.
void writePointMarks(const Document& d, KzdWriter& w) {
    if (d.pointMarks.empty()) return;
    // Only the marks some point holds.
    std::vector<bool> used(d.pointMarks.size() + 1, false);
    for (const CogoPoint& p : d.points)
        if (p.mark >= 1 && size_t(p.mark) < used.size()) used[size_t(p.mark)] = true;
    for (size_t i = 1; i < used.size(); ++i) {
        const PointMark* m = d.pointMarks[i - 1].get();
        if (!used[i] || !m) continue;
        w.tag("PMARK");
        w.i(int64_t(i));
        w.i(m->sigmaCount);
        w.exact(m->sigmaE);
        w.exact(m->sigmaN);
        w.exact(m->sigmaH);
        w.flag(m->hasStation);
        for (const std::string* s : {&m->receiver, &m->antenna}) w.raw(escapeMeta(*s));
        w.exact(m->antennaHeight);
        for (const std::string* s : {&m->firstObs, &m->lastObs}) w.raw(escapeMeta(*s));
        w.end();
    }
}

void writePoint(const Document& d, const CogoPoint& p, KzdWriter& w) {
    w.tag("PT");
    w.i(p.number);
    w.fx(p.easting, 6);
    w.fx(p.northing, 6);
    w.fx(p.elevation, 6);
    w.text(p.description);
    w.i(p.id);
    // A source the drawing does not hold is written as none, so that no record points nowhere.
    if (p.source >= 1 && sourceOf(d, p)) {
        w.i(p.source);
        w.raw(escapeMeta(recordName(d, p)));
    } else {
        w.raw(p.source == kSourceUnknown ? "-1" : "0");
        // The empty name keeps the mark at field 9, where readPoint looks for it.
        w.raw("");
    }
    // A mark that the document does not hold is written as 0, for the same reason as a missing
    // source.
    w.i(markOf(d, p) ? p.mark : 0);
    w.end();
}

bool readPointSource(KzdReadState& st) {
    const int64_t index = fieldInt(st.f[1]);
    // The first record with a given number wins; a repeated one is left out with a warning and the
    // read goes on.
    if (index < 1 || st.sourceAt.count(index)) {
        st.warn(st.lineNo, "origem de pontos repetida ou sem numero deixada de fora");
        return true;
    }
    auto source = std::make_shared<PointSource>();
    source->file = unescapeMeta(st.f[2]);
    source->digest = unescapeMeta(st.f[3]);
    // A file written before books were known by their observations has none.
    if (st.f.size() >= 5) source->observed = unescapeMeta(st.f[4]);
    if (st.f.size() >= 6) source->sights = sightsOf(st.f[5]);
    st.doc.pointSources.push_back(std::move(source));
    // The size after the push is the new source's number counted from 1. For file records 1 and 3
    // the map holds 1 to 1 and 3 to 2, so a point that names source 3 ends up with source 2.
    st.sourceAt.emplace(index, int32_t(st.doc.pointSources.size()));
    return true;
}

bool readPointMark(KzdReadState& st) {
    const int64_t index = fieldInt(st.f[1]);
    if (index < 1 || st.markAt.count(index)) {
        st.warn(st.lineNo, "medida de ponto repetida ou sem numero deixada de fora");
        return true;
    }
    PointMark m;
    // Kept within 0 to 3, the three deviations a mark has: 7 in the file reads as 3 and -1 as 0.
    m.sigmaCount = std::clamp(fieldInt(st.f[2]), 0, 3);
    m.sigmaE = fieldReal(st.f[3]);
    m.sigmaN = fieldReal(st.f[4]);
    m.sigmaH = fieldReal(st.f[5]);
    m.hasStation = fieldFlag(st.f[6]);
    m.receiver = unescapeMeta(st.f[7]);
    m.antenna = unescapeMeta(st.f[8]);
    m.antennaHeight = fieldReal(st.f[9]);
    m.firstObs = unescapeMeta(st.f[10]);
    m.lastObs = unescapeMeta(st.f[11]);
    st.doc.pointMarks.push_back(std::make_shared<const PointMark>(std::move(m)));
    st.markAt.emplace(index, int32_t(st.doc.pointMarks.size()));
    return true;
}

bool readPoint(KzdReadState& st) {
    CogoPoint p;
    p.number = fieldInt(st.f[1]);
    p.easting = fieldReal(st.f[2]);
    p.northing = fieldReal(st.f[3]);
    p.elevation = fieldReal(st.f[4]);
    p.description = std::string(st.f[5]);
    // The range is checked before the id is claimed, so a point left out takes no id.
    if (!inCoordinateRange(Vec3{p.easting, p.northing, p.elevation})) {
        st.warn(st.lineNo, "ponto com coordenada fora do intervalo deixado de fora");
        return true;
    }
    // Other records name points by id: it comes back when the file has it (older files do not).
    if (st.f.size() >= 7) p.id = st.claimId(fieldInt(st.f[6]));
    // A file written before points kept their source does not say which file drew them.
    p.source = kSourceUnknown;
    if (st.f.size() >= 9) {
        const int32_t source = fieldInt(st.f[7]);
        // These two values name no record and are taken as they are, so they must be tested before
        // the lookup, which would warn about them.
        if (source == kNoSource || source == kSourceUnknown) {
            p.source = source;
        } else if (const auto at = st.sourceAt.find(source); at != st.sourceAt.end()) {
            std::unique_ptr<PointRecords>& records = st.pointRecords[at->second];
            // One PointRecords is built per source, at the first point that names it, and kept in
            // the state for the later ones.
            if (!records) records = std::make_unique<PointRecords>(st.doc, at->second);
            records->mark(p, unescapeMeta(st.f[8]));
        } else {
            st.warn(st.lineNo, "ponto de uma origem que o arquivo nao define: origem desconhecida");
        }
    }
    if (st.f.size() >= 10) {
        const int32_t mark = fieldInt(st.f[9]);
        // A 0 is never in the map, as readPointMark refuses numbers below 1, so a point without a
        // mark passes here without a warning.
        if (const auto at = st.markAt.find(mark); at != st.markAt.end()) p.mark = at->second;
        else if (mark != 0) st.warn(st.lineNo, "ponto de uma medida que o arquivo nao define: sem a medida");
    }
    st.doc.points.push_back(std::move(p));
    return true;
}

void takeNumberedMarks(KzdReadState& st) {
    // The inner call takes the document and is another overload, not a recursion. What it returns
    // are the entries to warn about, each at the line its key was read from or, when that is not
    // known, at the reader's current line.
    for (const NumberedMarkLeft& left : takeNumberedMarks(st.doc)) {
        const auto at = st.metaLines.find(left.key);
        st.warn(at == st.metaLines.end() ? st.lines.number() : at->second, left.why);
    }
}

void writeVolume(const VolumeRow& v, KzdWriter& w) {
    w.tag("VOL");
    w.fx(v.level, 6);
    w.g(v.cutFactor);
    w.g(v.fillFactor);
    w.g(v.gridSpacing);
    w.text(v.name);
    w.text(v.base);
    w.text(v.comparison);
    w.end();
}

bool readVolume(KzdReadState& st) {
    VolumeRow v;
    v.level = fieldReal(st.f[1]);
    v.cutFactor = fieldReal(st.f[2]);
    v.fillFactor = fieldReal(st.f[3]);
    const double grid = fieldReal(st.f[4]);
    // The spacing is never below 0.05, zero and negative values included: 0.01 reads as 0.05 and
    // 2.5 stays.
    v.gridSpacing = grid <= 0.05 ? 0.05 : grid;
    v.name = std::string(st.f[5]);
    v.base = std::string(st.f[6]);
    v.comparison = std::string(st.f[7]);
    st.doc.volumeRows.push_back(std::move(v));
    return true;
}

void writeMemorial(const MemorialSettings& m, KzdWriter& w) {
    w.tag("MEMO");
    // These thirteen texts fill fields 1 to 13. readMemorial walks the same list in the same
    // order, so a change here must be made there too, along with the fixed positions 14 to 19
    // after it.
    for (const std::string* s :
         {&m.owner, &m.propertyName, &m.registration, &m.municipality, &m.state, &m.county, &m.registryOffice,
          &m.address, &m.technician, &m.councilNumber, &m.artTrt, &m.placeAndDate, &m.vertexPrefix})
        w.text(*s);
    w.i(m.firstVertex);
    w.i(m.model);
    w.flag(m.clockwise);
    w.flag(m.geodeticCoords);
    w.i(m.coordDecimals);
    std::string neighbours = m.neighbours;
    // A record is a single line, so the breaks are replaced in a copy before the list is written;
    // readMemorial turns them back.
    for (char& c : neighbours)
        if (c == '\n') c = kLineMark;
    w.text(neighbours);
    w.end();
}

bool readMemorial(KzdReadState& st) {
    MemorialSettings& m = st.doc.memorial;
    size_t k = 1;
    for (std::string* s :
         {&m.owner, &m.propertyName, &m.registration, &m.municipality, &m.state, &m.county, &m.registryOffice,
          &m.address, &m.technician, &m.councilNumber, &m.artTrt, &m.placeAndDate, &m.vertexPrefix})
        *s = std::string(st.f[k++]);
    m.firstVertex = fieldInt(st.f[14]);
    m.model = fieldInt(st.f[15]);
    m.clockwise = fieldFlag(st.f[16]);
    m.geodeticCoords = fieldFlag(st.f[17]);
    m.coordDecimals = fieldInt(st.f[18]);
    m.neighbours = std::string(st.f[19]);
    for (char& c : m.neighbours)
        if (c == kLineMark) c = '\n';
    return true;
}

} // namespace kz
