/*
 * Builds the SIGEF spreadsheet: one identification sheet, then one perimeter sheet per parcel in
 * the order given. writeSigefOds gathers the sheets as rows of text cells, has them encoded in
 * memory and only then writes the file. Rows sit at fixed positions, and the gaps between them
 * stay empty as separators.
 */
#include "core/survey/sigef/sigef_sheet.h"

#include <cmath>

#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/exchange/ods/ods_writer.h"
#include "core/document/text/text.h"
#include "core/exchange/text/sigef_text.h"
#include "core/io/files/atomic_write.h"

namespace kz {

namespace {

// The "#n:" prefix sets numeric cells apart from plain text ones. Two decimals are kept, so a
// sigma of 0.004 m shows as zero.
std::string numberCell(double value) { return "#n:" + formatFixed(value, 2); }

OdsSheet identificationSheet(const SigefHeader& h) {
    OdsSheet s;
    s.name = "identificacao";
    // Must exceed the highest row index used below (16), since rows are assigned by index with no
    // bounds check.
    s.rows.resize(17);
    setSheetRow(s.rows, 0, "IDENTIFICACAO", "");
    setSheetRow(s.rows, 1, "Natureza do servico:", sigefShownServiceNature(h.serviceNature));
    setSheetRow(s.rows, 3, "DETENTOR", "");
    setSheetRow(s.rows, 4, "Tipo pessoa:", sigefShownPersonType(h.personType));
    setSheetRow(s.rows, 5, "Nome:", h.ownerName);
    setSheetRow(s.rows, 6, "CPF:", h.ownerCpf);
    setSheetRow(s.rows, 8, "AREA", "");
    setSheetRow(s.rows, 9, "Denominacao:", h.denomination);
    setSheetRow(s.rows, 10, "Situacao:", sigefShownSituation(h.situation));
    setSheetRow(s.rows, 11, "Natureza da area:", h.areaNature);
    setSheetRow(s.rows, 12, "Codigo do imovel (SNCR/INCRA):", h.sncrCode);
    setSheetRow(s.rows, 13, "Codigo do cartorio (CNS):", h.registryCns);
    setSheetRow(s.rows, 14, "Matricula:", h.registration);
    setSheetRow(s.rows, 15, "Municipio:", "");
    // The municipality stands alone in the first column, under its label rather than beside it.
    s.rows[16] = {h.municipality};
    return s;
}

OdsSheet perimeterSheet(const SigefParcel& p, size_t index) {
    OdsSheet s;
    // Named by position, not by the parcel's own number, so parcels with equal numbers still get
    // distinct sheets: index 0 gives "perimetro_1".
    s.name = "perimetro_" + std::to_string(index + 1);
    // Exactly 11 rows, so that the column titles at index 10 are the last and the vertices
    // appended below follow them directly.
    s.rows.resize(11);
    const std::string geographic = "Geogr\xC3\xA1"
                                   "fica";
    setSheetRow(s.rows, 0, "Tipo de coordenada:", geographic);
    setSheetRow(s.rows, 2, "Denominacao:", p.denomination);
    setSheetRow(s.rows, 3, "Parcela numero:", p.number);
    setSheetRow(s.rows, 4, "Lado:", p.side);
    setSheetRow(s.rows, 6, "Sistema de referencia:", "SIRGAS 2000");
    s.rows[8] = {"Tipo de Coordenada:", geographic, "Meridiano central:", "", "Hemisferio:", ""};
    // These twelve titles must keep the order of the cells sigefVertexCells returns; a column
    // added or moved here has to change there too.
    s.rows[10] = {"Vertice",        "Longitude", "Sigma long. (m)", "Latitude",
                  "Sigma lat. (m)", "h (m)",     "Sigma h (m)",     "Metodo de posicionamento",
                  "Tipo de limite", "CNS",       "Matricula",       "Descritivo"};
    for (const SigefVertex& v : p.vertices) s.rows.push_back(sigefVertexCells(v));
    return s;
}

} // namespace

// Replaces the whole row with two cells; the row must already exist.
void setSheetRow(std::vector<std::vector<std::string>>& rows, size_t row, const std::string& label,
                 const std::string& value) {
    rows[row] = {label, value};
}

std::vector<Vec2> polygonRing(const Entity& polyline) {
    std::vector<Vec2> ring;
    ring.reserve(polyline.vertices.size());
    for (const Vec3& v : polyline.vertices) ring.push_back({v.x, v.y});
    // Drops a last vertex that repeats the first, leaving the ring implicitly closed. The size
    // test guards front and back on an empty ring and keeps a lone vertex from matching itself.
    // Only one closing vertex is removed.
    if (ring.size() >= 2 && std::hypot(ring.back().x - ring.front().x, ring.back().y - ring.front().y) <= 1e-9)
        ring.pop_back();
    return ring;
}

// The vertex type gets no cell; method and limit type are upper-cased, so "pg1" is written "PG1".
std::vector<std::string> sigefVertexCells(const SigefVertex& v) {
    return {v.code,
            sigefDmsText(v.longitude, true),
            numberCell(v.sigmaLongitude),
            sigefDmsText(v.latitude, false),
            numberCell(v.sigmaLatitude),
            isVertexHeight(v.height) ? numberCell(v.height) : std::string(), // no height: an empty cell, never 0
            numberCell(v.sigmaHeight),
            upperAscii(v.method),
            upperAscii(v.limitType),
            v.cns,
            v.registration,
            v.description};
}

bool writeSigefOds(const std::string& path, const SigefHeader& header, const std::vector<SigefParcel>& parcels,
                   std::string& error) {
    std::vector<OdsSheet> sheets{identificationSheet(header)};
    for (size_t i = 0; i < parcels.size(); ++i) sheets.push_back(perimeterSheet(parcels[i], i));
    const std::vector<uint8_t> bytes = writeOds(sheets);
    // The view only borrows the buffer, so bytes must outlive this call.
    return writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                               error);
}

} // namespace kz
