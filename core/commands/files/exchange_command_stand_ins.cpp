// The interchange commands in their least form until the exchange formats are built: the
// imports go through the exchange readers (which say they are not there yet) and the exports
// say so themselves; the drawing stays as it was.
#include <string>

#include "core/commands/files/file_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/exchange/exchange_readers.h"

namespace kz {

namespace {

void refuse(Editor& ed, const std::string& error) { ed.print("Erro: " + error); }

} // namespace

void importKmlFile(Editor& ed, const std::string& path) {
    Document scratch;
    ExchangeImportResult result;
    std::string error;
    if (!readKML(scratch, path, result, error)) refuse(ed, error);
}

void importShpFile(Editor& ed, const std::string& path) {
    Document scratch;
    ExchangeImportResult result;
    std::string error;
    if (!readSHP(scratch, path, result, error)) refuse(ed, error);
}

void importLandXmlFile(Editor& ed, const std::string& path) {
    Document scratch;
    int32_t surfaces = 0, points = 0;
    std::string error;
    if (!readLandXML(scratch, path, surfaces, points, error)) refuse(ed, error);
}

void exportKmlFile(Editor& ed, const std::string& /*path*/) {
    refuse(ed, "exportar KML/KMZ ainda nao esta disponivel nesta versao");
}

void exportLandXmlFile(Editor& ed, const std::string& /*path*/) {
    refuse(ed, "exportar LandXML ainda nao esta disponivel nesta versao");
}

} // namespace kz
