/*
 * Turns closed polylines, lines and survey points into up to three shapefile sets or one GeoJSON
 * file. Both writers walk the entities and then the points, take the same optional set of ids, and
 * share lotShape for the names and measures of a closed ring. Shapefiles keep the drawing's
 * coordinates and carry the system as WKT, while GeoJSON converts each position to latitude and
 * longitude and so needs a georeferenced drawing. exportGis chooses the writer, passes the
 * selection and reports the outcome; cExport wraps it as a command.
 */
#include "core/lots/gis_export.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/coords/prj_text.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/text/number_text.h"
#include "core/exchange/shp/shp_layout.h"
#include "core/geometry/edit/polygon_split.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/file_name.h"
#include "core/lots/lot_geometry.h"
#include "core/lots/lot_records.h"
#include "core/lots/lots_tool.h"

namespace kz {

namespace {

// A null set lets everything through, whereas an empty set would let nothing through.
bool passes(const std::set<int32_t>* ids, int32_t id) { return !ids || ids->count(id) > 0; }

// The path without the extension of its file name.
std::string basePath(const std::string& path) {
    // A dot counts only after the last separator: "a/lotes.shp" becomes "a/lotes", but
    // "v1.2/lotes" stays whole.
    const size_t slash = path.find_last_of("/\\"), dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}

// The plan positions of a line or polyline, the first once more when it is closed.
std::vector<Vec2> pathOf(const Entity& e) {
    std::vector<Vec2> path;
    for (const Vec3& v : e.vertices) path.push_back({v.x, v.y});
    // Closed polylines that isClosedPolyline accepts are exported as polygons before this is used.
    // For one it does not accept, the closing segment is still drawn and counted in the length.
    if (e.closed && !path.empty()) path.push_back(path[0]);
    return path;
}

// The ring does not repeat its first vertex, so each writer closes its own copy after setting the
// direction its format asks for.
struct LotShape {
    std::vector<Vec2> ring; // as drawn
    std::string name, quadra;
    double area = 0, perimeter = 0;
};

LotShape lotShape(const LotNames& names, const Entity& e) {
    LotShape s;
    s.ring = polylineRing(e);
    s.name = names.fields(e, &s.quadra);
    // The sign only tells the direction of drawing, so it is dropped: a lot has the same area
    // whichever way it was drawn.
    s.area = std::fabs(ringSignedArea(s.ring));
    s.perimeter = ringPerimeter(s.ring);
    return s;
}

} // namespace

bool writeShapefiles(const Editor& editor, const std::string& path, int32_t& polygons, int32_t& lines,
                     int32_t& points, std::string& error, const std::set<int32_t>* ids) {
    // Each count is set only after its set has been written, so after a failure the counts tell
    // which sets were completed.
    polygons = lines = points = 0;
    const Document& doc = editor.doc;
    std::vector<ShpRecord> polygonRecords, lineRecords, pointRecords;
    const LotNames names(editor);
    for (const Entity& e : doc.entities.items()) {
        // Hidden entities are left out even when their id is in the set. The points further down
        // are filtered by id alone.
        if (!passes(ids, e.id) || !doc.isVisible(e)) continue;
        if (isClosedPolyline(&e)) {
            LotShape s = lotShape(names, e);
            std::vector<Vec2> ring = s.ring;
            // Shapefile outer rings run clockwise. A positive signed area means counter-clockwise,
            // so such a ring is turned round before it is closed; GeoJSON wants the opposite.
            if (ringSignedArea(ring) > 0) std::reverse(ring.begin(), ring.end());
            ring.push_back(ring[0]);
            // The values follow the order of the columns given to writeShapefileSet below. A
            // column added there needs its value at the same place here, and the same holds for
            // lines and points.
            polygonRecords.push_back({{std::move(ring)}, {}, {e.layer, s.name, s.quadra, formatFixed(s.area, 3),
                                                              formatFixed(s.perimeter, 3)}});
        } else if (e.type == EntLine || e.type == EntPolyline) {
            std::vector<Vec2> part = pathOf(e);
            if (part.size() < 2) continue;
            // The length is measured in plan, without height differences, and COTA takes the
            // elevation of the first vertex, which exists because the part has at least two.
            double length = 0;
            for (size_t i = 1; i < part.size(); ++i) length += distance(part[i - 1], part[i]);
            lineRecords.push_back(
                {{std::move(part)}, {}, {e.layer, formatFixed(length, 3), formatFixed(e.vertices[0].z, 3)}});
        }
    }
    for (const CogoPoint& p : doc.points)
        if (passes(ids, p.id))
            pointRecords.push_back({{}, {p.easting, p.northing}, {std::to_string(p.number), p.description, formatFixed(p.elevation, 3)}});
    // Checked before any file is touched, so an empty export leaves nothing on disk.
    if (polygonRecords.empty() && lineRecords.empty() && pointRecords.empty()) {
        error = "nada para exportar (linhas, polilinhas ou pontos)";
        return false;
    }
    const std::string prj = crsToWkt(drawingCrs(doc)), base = basePath(path);
    // Each set is written whole or not at all; a set refused after others were written says
    // which of them stand new.
    std::string written;
    // Adds to the message the failed writer has just put into error, so it may only be called
    // after such a failure.
    const auto refused = [&] {
        if (!written.empty()) error += "; já gravado(s) antes da falha: " + written;
        return false;
    };
    const auto wrote = [&](const std::string& set, size_t count, const char* what) {
        written += (written.empty() ? "" : ", ") + fileNameOf(set) + " (" + std::to_string(count) + " " + what + ")";
    };
    if (!polygonRecords.empty()) {
        if (!writeShapefileSet(base + "_poligonos", kShapePolygon, polygonRecords,
                               {{"CAMADA", 'C', 40, 0}, {"NOME", 'C', 40, 0}, {"QUADRA", 'C', 20, 0},
                                {"AREA_M2", 'N', 18, 3}, {"PERIM_M", 'N', 18, 3}},
                               prj, error))
            return refused();
        polygons = int32_t(polygonRecords.size());
        wrote(base + "_poligonos", polygonRecords.size(), "polígono(s)");
    }
    if (!lineRecords.empty()) {
        if (!writeShapefileSet(base + "_linhas", kShapePolyline, lineRecords,
                               {{"CAMADA", 'C', 40, 0}, {"COMPR_M", 'N', 18, 3}, {"COTA", 'N', 14, 3}}, prj, error))
            return refused();
        lines = int32_t(lineRecords.size());
        wrote(base + "_linhas", lineRecords.size(), "linha(s)");
    }
    if (!pointRecords.empty()) {
        if (!writeShapefileSet(base + "_pontos", kShapePoint, pointRecords,
                               {{"NUM", 'N', 10, 0}, {"DESCR", 'C', 40, 0}, {"COTA", 'N', 14, 3}}, prj, error))
            return refused();
        // Points are the last set, so no later refusal could need their name in the written list.
        points = int32_t(pointRecords.size());
    }
    return true;
}

std::string geoJsonEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Control characters such as tab or line feed are not allowed raw in a JSON string and
        // become blanks. Without the cast, bytes of UTF-8 letters would be negative where char is
        // signed and would be blanked too.
        if (static_cast<unsigned char>(c) < 32) {
            out += ' ';
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

bool writeGeoJSON(const Editor& editor, const std::string& path, int32_t& features, std::string& error,
                  const std::set<int32_t>* ids) {
    features = 0;
    const Document& doc = editor.doc;
    if (!isGeoreferenced(doc)) {
        error = "defina o sistema de coordenadas do desenho (MAPCORD) para exportar em lat/long";
        return false;
    }
    std::string name = doc.filePath.substr(doc.filePath.find_last_of("/\\") + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    std::string out = "{\"type\":\"FeatureCollection\",\"name\":\"" + geoJsonEscape(name) + "\",\"features\":[\n";
    // A latch: position clears it on the first failed conversion and goes on writing. It is tested
    // after each feature, and the unfinished text is then dropped without reaching the disk.
    bool converted = true;
    const LotNames names(editor);
    // drawingToGeo reads the drawing's system afresh on every call: read it once.
    const CrsDef crs = drawingCrs(doc);
    auto position = [&](double e, double n) {
        double lat = 0, lon = 0;
        if (!crs.gridToGeo(e, n, lat, lon) || !std::isfinite(lat) || !std::isfinite(lon)) converted = false;
        out += '[';
        // GeoJSON puts longitude first. Eight decimals of a degree are about 1 mm on the ground.
        appendFixed(out, lon, 8);
        out += ',';
        appendFixed(out, lat, 8);
        out += ']';
    };
    auto positions = [&](const std::vector<Vec2>& ps) {
        for (size_t i = 0; i < ps.size(); ++i) {
            if (i) out += ',';
            position(ps[i].x, ps[i].y);
        }
    };
    auto begin = [&](const char* type) {
        // The feature count doubles as the separator test, so it must rise only after a feature is
        // complete. The text is left open after "coordinates", and the caller closes both the
        // geometry and the feature.
        if (features) out += ",\n";
        out += "{\"type\":\"Feature\",\"geometry\":{\"type\":\"";
        out += type;
        out += "\",\"coordinates\":";
    };
    auto fail = [&](int32_t id) {
        error = "nao foi possivel converter para lat/long o objeto " + std::to_string(id);
        return false;
    };
    for (const Entity& e : doc.entities.items()) {
        if (!passes(ids, e.id) || !doc.isVisible(e)) continue;
        if (isClosedPolyline(&e)) {
            const LotShape s = lotShape(names, e);
            std::vector<Vec2> ring = s.ring;
            // Outer rings run counter-clockwise in GeoJSON, the reverse of the shapefile rule
            // above.
            if (ringSignedArea(ring) < 0) std::reverse(ring.begin(), ring.end());
            ring.push_back(ring[0]);
            begin("Polygon");
            // A Polygon holds a list of rings, hence two brackets here for its single ring,
            // against one for a LineString and none for a Point.
            out += "[[";
            positions(ring);
            out += "]]},\"properties\":{\"camada\":\"" + geoJsonEscape(e.layer) + "\",\"nome\":\"" +
                geoJsonEscape(s.name) + "\",\"quadra\":\"" + geoJsonEscape(s.quadra) + "\",\"area_m2\":";
            appendFixed(out, s.area, 3);
            out += ",\"perimetro_m\":";
            appendFixed(out, s.perimeter, 3);
            out += "}}";
        } else if ((e.type == EntLine || e.type == EntPolyline) && e.vertices.size() >= 2) {
            begin("LineString");
            out += '[';
            positions(pathOf(e));
            out += "]},\"properties\":{\"camada\":\"" + geoJsonEscape(e.layer) + "\"}}";
        } else {
            // Entities of other types must skip the count below, as nothing was written for them.
            continue;
        }
        if (!converted) return fail(e.id);
        ++features;
    }
    for (const CogoPoint& p : doc.points) {
        if (!passes(ids, p.id)) continue;
        begin("Point");
        position(p.easting, p.northing);
        out += "},\"properties\":{\"num\":" + std::to_string(p.number) + ",\"descricao\":\"" +
            geoJsonEscape(p.description) + "\",\"cota\":";
        appendFixed(out, p.elevation, 3);
        out += "}}";
        if (!converted) return fail(p.id);
        ++features;
    }
    out += "\n]}\n";
    if (features == 0) {
        error = "nada para exportar";
        return false;
    }
    // The whole text is built in memory first, so a failed conversion or an empty export leaves an
    // existing file at the path as it was.
    return writeFileAtomically(path, out, error);
}

void exportGis(Editor& editor, bool shapefile, const std::string& path) {
    const std::set<int32_t> selection = editor.selection;
    // An empty selection means the whole drawing, which the writers expect as a null set.
    const std::set<int32_t>* ids = selection.empty() ? nullptr : &selection;
    std::string error;
    if (shapefile) {
        int32_t polygons = 0, lines = 0, points = 0;
        if (writeShapefiles(editor, path, polygons, lines, points, error, ids)) {
            editor.print("Shapefile exportado (" + drawingCrsText(editor.doc) + "): " + std::to_string(polygons) +
                         " poligono(s), " + std::to_string(lines) + " linha(s), " + std::to_string(points) +
                         " ponto(s) em arquivos _poligonos/_linhas/_pontos com .prj. Abra no QGIS.");
            return;
        }
    } else {
        int32_t count = 0;
        if (writeGeoJSON(editor, path, count, error, ids)) {
            editor.print("GeoJSON exportado (lat/long WGS84): " + std::to_string(count) + " feicao(oes) em " + path +
                         ".");
            return;
        }
    }
    editor.warn("Erro: " + error);
}

std::unique_ptr<Command> cExport(bool shapefile) {
    struct C : W {
        bool shapefile = true;
    };
    auto c = std::make_unique<C>();
    c->shapefile = shapefile;
    const char* ext = shapefile ? "shp" : "geojson";
    const char* title = shapefile ? "Exportar shapefile" : "Exportar GeoJSON";
    const char* filter = shapefile ? "Shapefile (*.shp)|*.shp" : "GeoJSON (*.geojson)|*.geojson;*.json";
    // The three texts are captured as pointers. They point to string literals, so they remain
    // valid after cExport has returned.
    c->onStart = [shapefile, ext, title, filter](Editor& ed) {
        if (!ed.fileDialogsAvailable()) return true;
        const std::string path = ed.host->saveFileDialog(title, filter, ext, ed.outputPathBeside(ext, ""));
        if (!path.empty()) exportGis(ed, shapefile, path);
        // A cancelled dialog ends here too, without falling back to the typed path.
        return false;
    };
    c->addStep(
        kStepText,
        [shapefile] {
            return std::string(shapefile ? "Arquivo .shp de saida (usa a selecao ou o desenho todo)"
                                         : "Arquivo .geojson de saida (usa a selecao ou o desenho todo)");
        },
        [shapefile](Editor& ed, const Input& in) -> int32_t {
            if (typedText(in)) exportGis(ed, shapefile, in.text);
            return kFinish;
        });
    return c;
}

} // namespace kz
