#include "core/io/native/kzd_survey.h"

#include "core/geometry/base/coordinate_range.h"

namespace kz {

namespace {
constexpr char kLineMark = '\x1e'; // a line break inside the neighbour list
}

void writePoint(const CogoPoint& p, KzdWriter& w) {
    w.tag("PT");
    w.i(p.number);
    w.fx(p.easting, 6);
    w.fx(p.northing, 6);
    w.fx(p.elevation, 6);
    w.text(p.description);
    w.i(p.id);
    w.end();
}

bool readPoint(KzdReadState& st) {
    CogoPoint p;
    p.number = fieldInt(st.f[1]);
    p.easting = fieldReal(st.f[2]);
    p.northing = fieldReal(st.f[3]);
    p.elevation = fieldReal(st.f[4]);
    p.description = std::string(st.f[5]);
    if (!inCoordinateRange(Vec3{p.easting, p.northing, p.elevation})) {
        st.warn(st.lineNo, "ponto com coordenada fora do intervalo deixado de fora");
        return true;
    }
    // Other records name points by id: it comes back when the file has it (older files do not).
    if (st.f.size() >= 7) p.id = st.claimId(fieldInt(st.f[6]));
    st.doc.points.push_back(std::move(p));
    return true;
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
    v.gridSpacing = grid <= 0.05 ? 0.05 : grid;
    v.name = std::string(st.f[5]);
    v.base = std::string(st.f[6]);
    v.comparison = std::string(st.f[7]);
    st.doc.volumeRows.push_back(std::move(v));
    return true;
}

void writeMemorial(const MemorialSettings& m, KzdWriter& w) {
    w.tag("MEMO");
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
