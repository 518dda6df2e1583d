/*
 * Composes the wording of a property memorial from a drawing and its ordered vertices: header
 * fields, the running description of the perimeter, the closing paragraph, the place and date line
 * and the rows of the coordinate table. memorialText drives it: it starts from plane figures,
 * converts the vertices to latitude and longitude when the settings ask for them, and for model 2
 * replaces the plane figures with local geodetic ones before any figure is written. The phrases
 * then read one shared Reference by vertex index, so the conversion must come first. A failed
 * conversion ends the work early with the error set and the texts unwritten.
 */
#include "core/survey/memorial/memorial_text.h"

#include <algorithm>

#include "core/coords/crs_def.h"
#include "core/coords/local_geodetic.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/text/accents.h"
#include "core/survey/memorial/memorial_numbers.h"
#include "core/survey/memorial/vertex_height.h"
#include "core/survey/memorial/memorial_vertices.h"
#include "core/survey/sigef/height_kind.h"
#include "core/survey/text/field_numbers.h"

namespace kz {

// Reported both when the drawing has no georeferenced system and when a single vertex cannot be
// converted.
const char* const kMemorialNoGeoreference =
    "Erro: o desenho nao tem sistema de coordenadas georreferenciado (comando UTM); as coordenadas geodesicas "
    "do memorial nao podem ser calculadas.";

namespace {

// Written as UTF-8 bytes, so the text does not depend on the encoding the compiler assumes for the
// source.
constexpr const char* kDegree = "\xC2\xB0";
constexpr const char* kSquareMetres = " m\xC2\xB2";

// What every phrase and paragraph of one composition shares.
struct Reference {
    int decimals = 2; // of E and N
    // Here 2 makes coordinatePhrase write geodetic coordinates with the height kept in geo; other
    // values leave the choice to `geographic`.
    int model = 0;
    bool geographic = false;
    // Runs parallel to the vertices and stays empty for plane coordinates; coordinatePhrase
    // indexes it unchecked, so it must be filled whenever model is 2 or geographic is set.
    std::vector<GeoVertex> geo; // per vertex, when geographic coordinates are written
};

std::string num(double v, int d) { return memorialNumberText(v, d); }

// Model 2 is tested first and so wins over `geographic`. It writes the height from geo, which
// includes the undulation, while the geographic form writes the vertex's own elevation.
std::string coordinatePhrase(const MemorialVertex& v, size_t i, const Reference& r) {
    // A vertex without a height (vertexHeight) is given none: its altitude is left out, never 0.
    if (r.model == 2) {
        std::string out =
            "coordenadas Longitude " + memorialDmsText(r.geo[i].lon) + ", Latitude " + memorialDmsText(r.geo[i].lat);
        if (isVertexHeight(r.geo[i].h)) out += " e Altitude " + num(r.geo[i].h, 2) + " m";
        return out;
    }
    if (r.geographic) {
        std::string out =
            "coordenadas Longitude " + memorialDmsText(r.geo[i].lon) + ", Latitude " + memorialDmsText(r.geo[i].lat);
        // An elevation of exactly 0 also counts as none here, whereas the model 2 branch above
        // writes any value that isVertexHeight accepts.
        if (isVertexHeight(v.z) && !(v.z == 0)) out += " e Altitude " + num(v.z, 2) + " m";
        return out;
    }
    return "coordenadas N " + num(v.n, r.decimals) + " m e E " + num(v.e, r.decimals) + " m";
}

// The leading number of a property text ("12.5 m" gives 12.5), 0 when none begins it.
double leadingNumber(const Document& doc, const char* key) {
    const std::string* text = doc.property(key); // noted as what the memorial is made from
    double value = 0;
    // A missing property, an unreadable one and a written 0 all give 0, which memorialText takes
    // as no undulation to add.
    if (!text || !leadingFieldNumber(*text, value, false)) return 0;
    return value;
}

// The plane system of the drawing in the header and the closing paragraph.
struct PlaneSystem {
    std::string header, closing;
};

// Three cases: a local plane that claims no datum, UTM (kind 0) with its zone and central
// meridian, and any other projection, named by crsText in both texts. The strings are returned
// without accents; memorialText adds them.
PlaneSystem planeSystem(const Document& doc) {
    const CrsDef crs = drawingCrs(doc);
    PlaneSystem s;
    if (!crs.isGeoreferenced()) {
        s.header = "Sistema local do desenho (sem georreferenciamento)";
        s.closing = "As coordenadas aqui descritas estao representadas no sistema de coordenadas planas local do "
                    "desenho, sem georreferenciamento ao Sistema Geodesico Brasileiro. Todos os azimutes e distancias, "
                    "area e perimetro foram calculados nesse plano.";
        return s;
    }
    const std::string datum = datumName(crs.datum);
    if (crs.kind == 0) {
        const std::string zone = std::to_string(crs.zone);
        // The central meridian in degrees, negative to the west: zone 22 gives 6 * 22 - 183 = -51
        // and zone 23 gives -45.
        const std::string cm = std::to_string(6 * crs.zone - 183);
        s.header = datum + " - UTM fuso " + zone + (crs.south ? "S" : "N") + ", MC " + cm + kDegree;
        s.closing = "Todas as coordenadas aqui descritas estao georreferenciadas ao Sistema Geodesico Brasileiro, "
                    "tendo como Datum o " + datum + ", e encontram-se representadas no sistema UTM, referenciadas ao "
                    "Meridiano Central " + cm + kDegree + " WGr, fuso " + zone +
            ", tendo como datum vertical o Maregrafo de Imbituba-SC. Todos os azimutes e distancias, area e perimetro "
            "foram calculados no plano de projecao UTM.";
        return s;
    }
    const std::string system = crsText(crs);
    s.header = system;
    s.closing = "Todas as coordenadas aqui descritas estao georreferenciadas ao Sistema Geodesico Brasileiro, tendo "
                "como Datum o " + datum + ", e encontram-se representadas no sistema " + system +
        ", tendo como datum vertical o Maregrafo de Imbituba-SC. Todos os azimutes e distancias, area e perimetro foram "
        "calculados no plano de projecao.";
    return s;
}

} // namespace

// A field the user left empty gets no line in the header.
void memorialHeaderField(std::vector<std::pair<std::string, std::string>>& fields, const std::string& label,
                         const std::string& value) {
    if (!value.empty()) fields.emplace_back(accentuate(label), value); // the label is the program's, the value the user's
}

MemorialData memorialText(const Document& doc, const std::vector<MemorialVertex>& vertices) {
    const MemorialSettings& s = doc.memorialSettings();
    MemorialData m;
    Reference r;
    // Keeps the setting within 0 to 4 places: 7 becomes 4 and -1 becomes 0.
    r.decimals = std::clamp(s.coordDecimals, 0, 4);
    r.model = s.model;
    r.geographic = s.geodeticCoords;
    const bool sigef = s.model == 2;
    const size_t n = vertices.size();

    // Copies, because model 2 swaps in local geodetic values below while the vertices keep their
    // plane ones; the texts and rows must read these arrays.
    std::vector<double> azimuths(n), distances(n);
    for (size_t i = 0; i < n; ++i) {
        azimuths[i] = vertices[i].azimuth;
        distances[i] = vertices[i].distance;
    }
    m.columns = {"Vertice", "E (m)", "N (m)", "Azimute", "Dist. (m)", "Confrontante"};
    m.columnWidths = {16, 30, 32, 26, 22, 44};
    m.title = "MEMORIAL DESCRITIVO";
    for (std::string& c : m.columns) c = accentuate(c);
    m.area = memorialPlaneArea(vertices);
    m.perimeter = memorialPlanePerimeter(vertices);

    double undulation = 0;
    if (sigef || r.geographic) {
        if (!isGeoreferenced(doc)) {
            m.error = kMemorialNoGeoreference;
            // The title, columns, plane area and perimeter are already set at this point, so a
            // caller has to look at the error, not at whether the data is empty.
            return m;
        }
        // N turns orthometric elevations into ellipsoidal heights; ellipsoidal ones stay as they are.
        // The kind is read only where there is an N to add: without one it changes no height.
        const double mean = sigef ? leadingNumber(doc, "GEOIDE:NMEDIO") : 0;
        // With a mean of 12.5, an elevation of 800.00 becomes a height of 812.50; if the drawing's
        // heights are already ellipsoidal, it stays 800.00.
        undulation = mean != 0 && drawingHeightKind(doc) != HeightKind::Ellipsoidal ? mean : 0;
        // The SIGEF model's coordinates are SIRGAS 2000 and its texts say so; the others name the
        // drawing's own datum, so their latitudes and longitudes are on it (a SAD69 drawing's
        // are SAD69's, some 60 m from SIRGAS 2000's).
        r.geo.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const bool placed = sigef
                ? drawingToGeo(doc, vertices[i].e, vertices[i].n, r.geo[i].lat, r.geo[i].lon)
                : drawingToOwnDatumGeo(doc, vertices[i].e, vertices[i].n, r.geo[i].lat, r.geo[i].lon);
            if (!placed) {
                m.error = kMemorialNoGeoreference;
                return m;
            }
            // The texts test this sum with isVertexHeight, so the value that marks a missing
            // height has to survive the addition.
            r.geo[i].h = vertices[i].z + undulation;
        }
    }
    const PlaneSystem plane = planeSystem(doc);
    m.system = accentuate(sigef ? std::string("SIRGAS 2000 (SGL)") : drawingSystemName(doc));
    m.tableTitle = "QUADRO DE COORDENADAS (" + m.system + ")";
    if (sigef) {
        // The local figure is worked out at a height for every vertex: one without a height is
        // taken at the geoid there (h = N), as it always was; only the texts leave it out.
        std::vector<GeoVertex> figure = r.geo;
        // Changed in the copy only; r.geo keeps its missing heights so that the description and
        // table can still leave them out.
        for (GeoVertex& g : figure)
            if (!isVertexHeight(g.h)) g.h = undulation;
        const LocalGeodeticFigure sgl = toLocalGeodetic(figure);
        // The four results are taken together or not at all, so area and perimeter never come from
        // a different calculation than the sides. The size test also protects the loops below,
        // which index both arrays up to n - 1.
        if (sgl.azimuths.size() == n && sgl.distances.size() == n) {
            azimuths = sgl.azimuths;
            distances = sgl.distances;
            m.area = sgl.area;
            m.perimeter = sgl.perimeter;
        }
        m.columns = {"Vertice", "Longitude", "Latitude", "Alt. h (m)", "Azimute", "Dist. (m)", "Confrontante"};
        // Seven widths for seven columns, in the order of the cells pushed below; they add up to
        // 170, as do the six of the plane table.
        m.columnWidths = {22, 27, 27, 17, 21, 18, 38};
        for (std::string& c : m.columns) c = accentuate(c);
        m.tableTitle = accentuate("QUADRO DE VERTICES (SIRGAS 2000, coordenadas geodesicas; azimutes e distancias no SGL)");
    }

    memorialHeaderField(m.fields, "Imovel", s.propertyName);
    memorialHeaderField(m.fields, "Proprietario(a)", s.owner);
    memorialHeaderField(m.fields, "Matricula",
                        s.registration + (s.registryOffice.empty() ? std::string() : " - " + s.registryOffice));
    memorialHeaderField(m.fields, "Endereco", s.address);
    memorialHeaderField(m.fields, "Municipio/UF", s.municipality + (s.state.empty() ? std::string() : "/" + s.state));
    memorialHeaderField(m.fields, "Comarca", s.county);
    // Model 0 gives square metres alone; the others lead with hectares to four places, so 25000
    // square metres reads as 2.5 ha followed by the square metres.
    m.fields.emplace_back(accentuate("Area"), s.model == 0 ? num(m.area, 2) + kSquareMetres
                                               : num(m.area / 10000, 4) + " ha (" + num(m.area, 2) + kSquareMetres + ")");
    m.fields.emplace_back(accentuate("Perimetro"), num(m.perimeter, 2) + " m");
    m.fields.emplace_back("Sistema", accentuate(sigef ? "SIRGAS 2000 - coordenadas geodesicas; calculos no Sistema Geodesico Local (SGL)"
                                                      : plane.header));

    // Without vertices the description stays empty, and vertices[0] is not touched.
    if (n > 0) {
        std::string& d = m.description;
        // A rough size per side that saves reallocations; longer text still fits.
        d.reserve(n * 200);
        d = accentuate("Inicia-se a descricao deste perimetro no vertice ") + vertices[0].name + ", de " +
            coordinatePhrase(vertices[0], 0, r);
        for (size_t i = 0; i < n; ++i) {
            // The last side returns to the first vertex: with four vertices, i = 3 gives j = 0.
            const size_t j = (i + 1) % n;
            d += "; deste, segue";
            if (!vertices[i].neighbour.empty()) d += " confrontando com " + vertices[i].neighbour + ",";
            // Only the fixed phrases pass through accentuate; vertex and neighbour names are the
            // user's and go in unchanged.
            d += " com azimute de " + memorialAzimuthText(azimuths[i]) + accentuate(" e distancia de ") + num(distances[i], 2) +
                accentuate(" m, ate o vertice ") + vertices[j].name;
            // The closing side ends with a fixed phrase instead of coordinates, so the starting
            // vertex's are written once, at the opening.
            d += i + 1 < n ? ", de " + coordinatePhrase(vertices[j], j, r) : accentuate(", ponto inicial da descricao deste perimetro");
        }
        d += ".";
    }

    m.closing = accentuate(sigef ? "Todas as coordenadas aqui descritas estao georreferenciadas ao Sistema Geodesico Brasileiro e "
                        "encontram-se representadas no Sistema Geodesico Local (SGL), com coordenadas geodesicas "
                        "referenciadas ao SIRGAS 2000 e altitudes elipsoidais (h). Todos os azimutes, distancias, area "
                        "e perimetro foram calculados no SGL, conforme o Manual Tecnico de Georreferenciamento de "
                        "Imoveis Rurais do INCRA."
                      : plane.closing);

    std::string place;
    if (!s.municipality.empty()) place = s.municipality + (s.state.empty() ? std::string() : "/" + s.state) + ", ";
    // Without a date setting, blanks are left to fill in by hand, still after the municipality
    // when there is one: "Curitiba/PR, ____ de ...".
    m.placeDate = place + (s.placeAndDate.empty() ? std::string("____ de ______________ de ______") : s.placeAndDate) + ".";

    m.rows.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const MemorialVertex& v = vertices[i];
        // Cells must follow the order of m.columns. A missing height still takes an empty cell,
        // otherwise azimuth, distance and neighbour would move one column left.
        if (sigef)
            m.rows.push_back({v.name, memorialDmsText(r.geo[i].lon), memorialDmsText(r.geo[i].lat), isVertexHeight(r.geo[i].h) ? num(r.geo[i].h, 2) : std::string(),
                              memorialAzimuthText(azimuths[i]), num(distances[i], 2), v.neighbour});
        else
            m.rows.push_back({v.name, num(v.e, r.decimals), num(v.n, r.decimals), memorialAzimuthText(azimuths[i]),
                              num(distances[i], 2), v.neighbour});
    }
    return m;
}

} // namespace kz
