// The actions of the interchange commands: KML/KMZ and shapefile import with their summary,
// KML/KMZ export, LandXML import and export. Imports push their undo state before reading, so an
// import that fails half-way can be undone like one that succeeded.
#include <string>

#include "core/commands/files/file_commands.h"
#include "core/commands/settings/module_services.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/exchange/exchange_readers.h"
#include "core/exchange/exchange_writers.h"

namespace kz {

namespace {

using GisReader = bool (*)(Document&, const std::string&, ExchangeImportResult&, std::string&);

void importGis(Editor& ed, const std::string& path, GisReader reader) {
    ExchangeImportResult stats;
    stats.south = true;
    std::string error;
    ed.pushUndo();
    if (!reader(ed.doc, path, stats, error)) {
        ed.print("Erro: " + error);
        return;
    }
    ed.markChanged();
    std::string line = path + ": " + std::to_string(stats.points) + " ponto(s), " + std::to_string(stats.lines) +
        " linha(s), " + std::to_string(stats.polygons) + " poligono(s)";
    if (stats.zone != 0)
        line += "  |  UTM fuso " + std::to_string(stats.zone) + (stats.south ? "S" : "N") + " (SIRGAS 2000)";
    ed.print(line);
    ed.zoomExtents();
}

} // namespace

void importKmlFile(Editor& ed, const std::string& path) { importGis(ed, path, readKML); }

void importShpFile(Editor& ed, const std::string& path) { importGis(ed, path, readSHP); }

void importLandXmlFile(Editor& ed, const std::string& path) {
    ed.pushUndo();
    int32_t surfaces = 0, points = 0;
    std::string error;
    if (!readLandXML(ed.doc, path, surfaces, points, error)) {
        ed.print("Erro: " + error);
        return;
    }
    ed.markChanged();
    ed.print(std::to_string(surfaces) + " superficie(s) e " + std::to_string(points) + " ponto(s) importados.");
    ed.zoomExtents();
}

void exportKmlFile(Editor& ed, const std::string& path) {
    std::string error;
    if (writeKML(ed.doc, path, error)) {
        ed.print("Exportado para Google Earth: " + path);
        return;
    }
    ed.print("Erro: " + error);
    // The writer needs the drawing's UTM zone: the coordinate-system dialog is where it is set.
    if (ed.dialogsAllowed()) openUtmDialog(ed);
}

void exportLandXmlFile(Editor& ed, const std::string& path) {
    std::string error;
    if (!writeLandXML(ed.doc, path, -1, error)) {
        ed.print("Erro: " + error);
        return;
    }
    ed.print("LandXML gravado (" + std::to_string(ed.doc.surfaces.size()) + " superficies): " + path);
}

} // namespace kz
