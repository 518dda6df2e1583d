// The actions of the interchange commands: KML/KMZ and shapefile import with their summary,
// KML/KMZ export, LandXML import and export. Each file is read whole first and the undo state is
// pushed only when it brings something, so a refused file leaves neither a change nor an empty
// undo step.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/files/file_commands.h"
#include "core/commands/settings/module_services.h"
#include "core/document/editor/change_within_memory.h"
#include "core/document/editor/editor.h"
#include "core/coords/crs_def.h"
#include "core/coords/utm_range.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/text/accents.h"
#include "core/document/model/point_numbers.h"
#include "core/exchange/exchange_readers.h"
#include "core/exchange/exchange_writers.h"
#include "core/exchange/kml/kml_import.h"
#include "core/exchange/landxml/landxml_import.h"
#include "core/exchange/shp/shp_read.h"
#include "core/host/host.h"

namespace kz {

namespace {

// What was read, and the system it now stands in: the drawing's own, after the import.
std::string importSummary(const std::string& path, const ExchangeImportResult& stats, const Document& doc) {
    std::string line = path + ": " + std::to_string(stats.points) + " ponto(s), " + std::to_string(stats.lines) +
        " linha(s), " + std::to_string(stats.polygons) + " poligono(s)";
    line += emptyShapesText(stats.empty);
    const CrsDef crs = drawingCrs(doc);
    if (crs.kind == 0 && crs.zone >= 1 && crs.zone <= 60)
        line += "  |  UTM fuso " + std::to_string(crs.zone) + (crs.south ? "S" : "N") + " (" + datumName(crs.datum) + ")";
    else if (crs.isGeoreferenced())
        line += "  |  " + crsText(crs);
    return line;
}

} // namespace

std::string emptyShapesText(int32_t count) {
    return count > 0 ? ", " + std::to_string(count) + " forma(s) vazia(s) ignorada(s)" : std::string();
}

namespace {

// The points an import numbered otherwise than the file, their number being held already.
void printRenumbered(Editor& ed, uint64_t renumbered) {
    if (renumbered > 0) ed.warn("Aviso: " + renumberedText(renumbered) + ".");
}

// Points and shapes an import left out whole for a coordinate beyond the zone's usable range.
void printOutOfZone(Editor& ed, int32_t outOfZone, const ExchangeImportResult& stats) {
    if (outOfZone > 0)
        ed.warn(accentuate("Aviso: " + std::to_string(outOfZone) +
                            " objeto(s) deixado(s) de fora por ter coordenada fora da faixa util do fuso " +
                            std::to_string(stats.zone) + (stats.south ? "S" : "N")) +
                 " (" + utmRangeText(stats.south) + "); confira o fuso do desenho.");
}

// What a reader read put into the drawing as one undo step inside the memory guard: a file of
// millions of objects becomes as many in the drawing, and memory running out while they go in
// leaves the drawing as it was, said as a message.
bool applyWithinMemory(Editor& ed, const std::string& path, const std::function<void()>& apply) {
    std::string error;
    if (changeWithinMemory(ed, error, path + ": ",
                           "memória insuficiente para pôr no desenho o que foi lido: o desenho ficou como estava", [&] {
                               apply();
                               ed.markChanged();
                           }))
        return true;
    ed.warn("Erro: " + error);
    return false;
}

} // namespace

// The KML file is read whole first: a refused file leaves neither a change nor an empty undo step.
void importKmlFile(Editor& ed, const std::string& path) {
    KmlImport read;
    std::string error;
    if (!parseKmlFile(ed.doc, path, read, error)) {
        ed.warn("Erro: " + error);
        return;
    }
    ExchangeImportResult stats;
    stats.points = read.pointCount;
    stats.lines = read.lineCount;
    stats.polygons = read.polygonCount;
    stats.zone = read.zone;
    stats.south = read.south;
    const int32_t outOfZone = read.outOfZone, dropped = read.dropped - outOfZone;
    const uint64_t renumbered = read.renumbered;
    const std::vector<std::string> notes = std::move(read.notes);
    if (!applyWithinMemory(ed, path, [&] { applyKml(ed.doc, std::move(read)); })) return;
    printWarnings(ed, notes);
    ed.print(importSummary(path, stats, ed.doc));
    printRenumbered(ed, renumbered);
    printOutOfZone(ed, outOfZone, stats);
    if (dropped > 0)
        ed.warn(accentuate("Aviso: " + std::to_string(dropped) +
                            " objeto(s) descartado(s) (coordenada sem conversao, anel com menos de 3 pontos ou ponto "
                            "sem numero livre)."));
    ed.zoomExtents();
}

void importShpFile(Editor& ed, const std::string& path) {
    ShpImport read;
    std::string error;
    if (!parseShpFile(ed.doc, path, read, error)) {
        ed.warn("Erro: " + error);
        return;
    }
    ExchangeImportResult stats;
    stats.points = read.pointCount;
    stats.lines = read.lineCount;
    stats.polygons = read.polygonCount;
    stats.empty = read.emptyCount;
    const std::string note = read.encodingNote;
    std::vector<std::string> notes = std::move(read.notes);
    if (!read.systemNote.empty()) notes.push_back(read.systemNote);
    const int32_t outOfZone = read.outOfZone;
    if (!applyWithinMemory(ed, path, [&] { applyShp(ed.doc, std::move(read)); })) return;
    stats.zone = ed.doc.utmZone;
    stats.south = ed.doc.utmSouth;
    if (!note.empty()) ed.warn("Aviso: " + note + ".");
    printWarnings(ed, notes);
    ed.print(importSummary(path, stats, ed.doc));
    printOutOfZone(ed, outOfZone, stats);
    ed.zoomExtents();
}

void importLandXmlFile(Editor& ed, const std::string& path) {
    LandXmlImport read;
    std::string error;
    if (!parseLandXmlFile(ed.doc, path, read, error)) {
        ed.warn("Erro: " + error);
        return;
    }
    const size_t surfaces = read.surfaces.size(), points = read.points.size();
    const uint64_t renumbered = read.renumbered;
    const std::vector<std::string> notes = std::move(read.notes);
    if (!applyWithinMemory(ed, path, [&] { applyLandXml(ed.doc, std::move(read)); })) return;
    printWarnings(ed, notes);
    ed.print(std::to_string(surfaces) + " superficie(s) e " + std::to_string(points) + " ponto(s) importados.");
    printRenumbered(ed, renumbered);
    ed.zoomExtents();
}

void exportKmlFile(Editor& ed, const std::string& path) {
    std::string error;
    int64_t skipped = 0;
    if (writeKML(ed.doc, path, error, &skipped)) {
        ed.print("Exportado para Google Earth: " + path);
        if (skipped > 0)
            ed.warn("Aviso: " + std::to_string(skipped) + " vertice(s) sem conversao para latitude/longitude ficaram de fora.");
        return;
    }
    ed.warn("Erro: " + error);
    // The writer needs the drawing's UTM zone: the coordinate-system dialog is where it is set.
    if (ed.dialogsAllowed()) openUtmDialog(ed);
}

void exportLandXmlFile(Editor& ed, const std::string& path) {
    std::string error;
    int32_t surfaces = 0;
    if (!writeLandXML(ed.doc, path, -1, error, &surfaces)) {
        ed.warn("Erro: " + error);
        return;
    }
    ed.print("LandXML gravado (" + std::to_string(surfaces) + " superficies): " + path);
}

void exportSurfaceLandXml(Editor& ed, int32_t surface) {
    if (surface < 0 || size_t(surface) >= ed.doc.surfaces.size()) return;
    if (!ed.host || !ed.host->hasFileDialogs()) {
        ed.warn("Erro: exportar uma superficie pede a janela de arquivos; use EXPLANDXML.");
        return;
    }
    const std::string path = ed.host->saveFileDialog("Exportar superficie (LandXML)", "LandXML (*.xml)|*.xml", "xml");
    if (path.empty()) return;
    std::string error;
    if (!writeLandXML(ed.doc, path, surface, error)) {
        ed.warn("Erro: " + error);
        return;
    }
    ed.print("Superficie " + ed.doc.surfaces[size_t(surface)].name + " exportada: " + path);
}

} // namespace kz
