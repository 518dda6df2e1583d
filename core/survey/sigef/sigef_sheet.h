#pragma once
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"
#include "core/survey/sigef/sigef_records.h"

// The program's own SIGEF spreadsheet: an "identificacao" sheet with the header and one
// "perimetro_N" sheet per parcel, laid out as the official model lays its cells.
namespace kz {

struct Entity;

// Makes rows[row] the two cells label and value; the list must already hold that row.
void setSheetRow(std::vector<std::vector<std::string>>& rows, size_t row, const std::string& label,
                 const std::string& value);

// The polyline's vertices in order, elevations left out; a last vertex within 1e-9 of the first
// (when there are two or more) is dropped.
std::vector<Vec2> polygonRing(const Entity& polyline);

// The twelve cells of a vertex row: code, longitude and latitude as sigefDmsText, the sigmas and
// the height as "#n:" numbers with 2 decimals, method and limit upper-cased, CNS, registration
// and description as stored.
std::vector<std::string> sigefVertexCells(const SigefVertex& v);

// Writes the spreadsheet whole (atomically: a failed write leaves an existing file as it was).
// False with error "nao foi possivel gravar " + path (and the system's reason when it gave one).
bool writeSigefOds(const std::string& path, const SigefHeader& header, const std::vector<SigefParcel>& parcels,
                   std::string& error);

} // namespace kz
