#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/point_source.h"

// KML 2.2 and KMZ import: placemarks become COGO points (with ExtendedData elevations), open
// polylines (line strings and tracks), closed polylines with their holes, and labels; folders
// become layers and style colours drawing colours. The file is read whole into a fresh record;
// the drawing is touched only when the record holds something, in one step.
namespace kz {

// How longitude/latitude become drawing coordinates: through the drawing's own coordinate
// system when it is georeferenced and not UTM on SIRGAS 2000, else UTM in the zone below.
// In a UTM zone, the drawing's or the one chosen, a point beyond the zone's usable range
// (withinUtmRange) has no place in the drawing either.
struct KmlConversion {
    enum Place { Placed, Unconverted, BeyondRange };
    const Document* doc = nullptr;
    int32_t zone = 0;
    bool south = true;
    bool useDrawingCrs = false;
    bool utm = true; // the points land in a UTM zone (south tells its hemisphere)

    // Placed with (e, n) set; Unconverted when the conversion fails or gives a point out of the
    // program's range; BeyondRange for a point beyond the zone's usable range.
    Place toDrawing(double lon, double lat, double& e, double& n) const;
};

// The tuples of a KML coordinates text converted: "lon,lat[,h]" separated by blanks (a blank on
// either side of a comma joins the tuple), each read whole (kmlTupleNumbers), a missing height 0.
// Tuples that do not read ("-47.1,-15.2abc", "nan,-15.2") or have no place in the drawing are
// left out and counted, in `unplaced`, and in `beyond` too when they lie beyond the zone's usable
// range: a line or a ring with one of them is left out whole by its reader, never drawn without
// that vertex.
struct KmlTuples {
    std::vector<Vec3> points;
    int32_t unplaced = 0, beyond = 0;
};
KmlTuples parseKmlCoordinates(std::string_view text, const KmlConversion& conversion);

// The numbers of one tuple, all of it: two or three decimal numbers parted by single commas
// (separator ',', as in <coordinates>) or by blanks (any other separator, as in <gx:coord>); how
// many, or 0 for anything else ("-47.1,-15.2abc", "-47.1,nan", a fourth number).
int kmlTupleNumbers(std::string_view tuple, char separator, double* v);

// The longitude and latitude of the first tuple of a <coordinates> text that reads whole and
// lies on the Earth (180 and 90 degrees at most): the place the UTM zone is chosen from, never a
// damaged tuple's; false when none does.
bool firstKmlLonLat(std::string_view coordinates, double& lon, double& lat);

// What one KML or KMZ file brings, ready to go into a drawing.
struct KmlImport {
    struct NewLayer {
        std::string name;
        int32_t color = 4;
    };
    std::vector<NewLayer> layers; // in the order they were first needed
    std::vector<Entity> entities; // polylines and texts
    std::vector<CogoPoint> points;
    PointsFrom from; // the file and the placemark's name of each point, which their records keep
    bool setsZone = false; // the drawing had no zone: it takes this one
    int32_t zone = 0;
    bool south = true;
    std::string layer; // the default layer, "KML-" + the file's stem
    int32_t pointCount = 0, lineCount = 0, polygonCount = 0;
    uint64_t renumbered = 0; // points named by a number already held, given another (name kept)
    // Objects left out: points, lines and rings with a coordinate that has no place in the
    // drawing, rings under 3 points, points without a free number; outOfZone of those, the ones
    // with a coordinate beyond the zone's usable range.
    int32_t dropped = 0;
    int32_t outOfZone = 0;
    // "path: what" for each thing the file said of itself that its bytes did not bear out (a
    // KMZ's end record counting fewer or more entries than its directory holds).
    std::vector<std::string> notes;
};

// Reads the file's bytes (KML text, or a KMZ archive: every .kml entry, a top-level doc.kml
// first) for the drawing `doc`, which is only looked at. False with the message: "path: ..."
// ("nao foi possivel abrir", the ZIP reader's message, "KMZ sem arquivo .kml", "KML sem
// coordenadas", "nenhuma geometria encontrada") or "path:line: Placemark sem </Placemark>".
// A KML document may hold at most kMaxKmlBytes, a plain file and a KMZ's .kml entry alike: an
// entry declaring more is refused before it is inflated ("path: zip: entrada doc.kml grande
// demais (limite de 1024 MB)"). Only .kml entries are unpacked, and an accepted document is
// imported in place, so it costs about twice its size at its peak.
inline constexpr uint64_t kMaxKmlBytes = uint64_t(1) << 30;
bool parseKml(const Document& doc, std::string_view bytes, const std::string& path, KmlImport& out,
              std::string& error, uint64_t maxEntryBytes = kMaxKmlBytes);
bool parseKmlFile(const Document& doc, const std::string& path, KmlImport& out, std::string& error);

// Puts what was read into the drawing: the layers (an existing layer keeps its colour), the
// entities, the points (each recording the file and its placemark's name: recordPointsFrom),
// and the zone through setDrawingCrs when the drawing had none. No undo
// here: the caller pushes it first.
void applyKml(Document& doc, KmlImport&& in);

} // namespace kz
