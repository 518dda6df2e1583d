#pragma once
#include <cstdint>
#include <set>
#include <string>

// The drawing for GIS: shapefile sets in the drawing's grid with their .prj, and one GeoJSON
// collection in longitude and latitude. Both export the objects whose id is in the filter (all
// when it is null): closed polylines as polygons with the lot attributes, open lines and
// polylines, and COGO points; objects on layers that are off are left out (points never are).
namespace kz {

class Editor;

// base + "_poligonos", "_linhas" and "_pontos" sets, base being the path without its extension;
// a set with no features writes no files. The counts are those of the sets written.
bool writeShapefiles(const Editor& editor, const std::string& path, int32_t& polygons, int32_t& lines,
                     int32_t& points, std::string& error, const std::set<int32_t>* ids);

// RFC 7946: one feature per line, rings counter-clockwise and closed, positions with 8 decimals.
// Refused without a geographic coordinate system, with nothing to export, and when a position
// cannot be converted (never a NaN in the file).
bool writeGeoJSON(const Editor& editor, const std::string& path, int32_t& features, std::string& error,
                  const std::set<int32_t>* ids);

// Bytes 0 to 31 become spaces; a double quote and a backslash get a backslash before them.
std::string geoJsonEscape(const std::string& text);

// EXPSHP or EXPGEOJSON of the selection (the whole drawing when nothing is selected) to the
// path, with the outcome printed.
void exportGis(Editor& editor, bool shapefile, const std::string& path);

} // namespace kz
