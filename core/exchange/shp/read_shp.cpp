/*
 * Parses the whole shapefile set into a ShpImport before the drawing is changed, so a failed read
 * leaves the drawing as it was.
 */
#include "core/exchange/exchange_readers.h"
#include "core/exchange/shp/shp_read.h"

namespace kz {

bool readSHP(Document& doc, const std::string& path, ExchangeImportResult& result, std::string& error) {
    ShpImport read;
    if (!parseShpFile(doc, path, read, error)) return false;
    result.points = read.pointCount;
    result.lines = read.lineCount;
    result.polygons = read.polygonCount;
    result.empty = read.emptyCount;
    result.reprojected = read.reprojected;
    result.layer = read.layer;
    result.note = read.encodingNote;
    result.notes = read.notes;
    if (!read.systemNote.empty()) result.notes.push_back(read.systemNote);
    // Moves from read, so its counts and notes are copied out above.
    applyShp(doc, std::move(read));
    // Taken from the drawing after applyShp, which may have just set its coordinate system.
    result.zone = doc.utmZone;
    result.south = doc.utmSouth;
    return true;
}

} // namespace kz
