#pragma once
#include <string>

#include "core/coords/crs_def.h"
#include "core/document/model/document.h"

namespace kz {

// The drawing's coordinate system: the record stored under "CRS:DEF" in the property map, its
// UTM zone and hemisphere taken from the drawing's own fields; without a stored record, UTM on
// SIRGAS 2000 when the drawing has a zone, else local. Read afresh on every call, and noted as
// the settings record kCrsRecord (read_log.h) by what a drawing made from other objects reads.
CrsDef drawingCrs(const Document& doc);
// Stores the record and keeps the drawing's UTM zone and hemisphere in step. No undo here: the
// caller pushes it first.
void setDrawingCrs(Document& doc, const CrsDef& crs);
bool isGeoreferenced(const Document& doc);
// UTM on SIRGAS 2000 or WGS84 with a zone: drawing coordinates can be taken as UTM SIRGAS 2000.
bool isUtmSirgas(const Document& doc);
std::string drawingCrsText(const Document& doc);
// The drawing's system as tables and title blocks name it beside its zone: "SAD69 / UTM",
// "SIRGAS 2000 / UTM", the one-line description of another georeferenced system, and
// "sistema local" for a drawing without georeference.
std::string drawingSystemName(const Document& doc);
// The same with the zone of a UTM drawing: "SAD69 / UTM 23S", "SIRGAS 2000 / UTM 22N"; the
// one-line description of another georeferenced system; "sistema local" without georeference.
std::string drawingSystemZoneName(const Document& doc);

// Drawing grid <-> SIRGAS 2000 latitude/longitude (degrees); false, outputs untouched, for a
// drawing without georeference.
bool drawingToGeo(const Document& doc, double e, double n, double& lat, double& lon);
bool geoToDrawing(const Document& doc, double lat, double lon, double& e, double& n);
// Drawing grid -> latitude/longitude on the drawing's own datum (SAD69 ones for a SAD69
// drawing), no datum change: the coordinates a text naming the drawing's datum prints. False,
// outputs untouched, for a drawing without georeference.
bool drawingToOwnDatumGeo(const Document& doc, double e, double n, double& lat, double& lon);

} // namespace kz
