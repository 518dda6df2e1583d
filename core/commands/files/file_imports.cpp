// The imports into the current drawing: a DXF (or converted DWG) merged with its report, and
// the styles of a style file.
#include <string>

#include "core/commands/files/file_commands.h"
#include "core/commands/files/file_names.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/host.h"
#include "core/io/dxf/dxf_read.h"
#include "core/io/dxf/dxf_read_notes.h"
#include "core/io/styles/style_file.h"

namespace kz {

// A DWG is first converted and the result read in its place, while the path the user gave is still
// passed along to the reader and to the end warning.
void importDxfInto(Editor& ed, const std::string& path) {
    std::string readPath = path;
    std::string error;
    if (path.size() > 4 && upperExtension(path) == ".DWG") {
        std::string converted;
        // Without a host, a temporary default Host takes the call, so one check of the result
        // serves both cases.
        const bool ok =
            ed.host ? ed.host->convertDwgToDxf(path, converted, error) : Host().convertDwgToDxf(path, converted, error);
        if (!ok || converted.empty()) {
            ed.print("DWG: " + error, LineKind::Warning);
            return;
        }
        readPath = converted;
    }
    // The snapshot comes before the reader touches the document, and after the conversion, so a
    // failed conversion adds no undo step.
    ed.pushUndo();
    Document& doc = ed.doc;
    doc.importedPointCount = 0;
    // The drawing may already hold points and surfaces, so the report subtracts: 120 points before
    // and 150 after give "30 pontos COGO". A difference of zero is left out.
    const size_t pointsBefore = doc.points.size(), surfacesBefore = doc.surfaces.size();
    int entities = 0;
    if (!readDXF(doc, readPath, error, &entities, 0, nullptr, path)) {
        ed.warn("Erro: " + error);
        return;
    }
    ed.markChanged();
    std::string message = std::to_string(entities) + " entidades importadas";
    if (const size_t n = doc.points.size() - pointsBefore) message += ", " + std::to_string(n) + " pontos COGO";
    if (const size_t n = doc.surfaces.size() - surfacesBefore)
        message += ", " + std::to_string(n) + " superficie(s) TIN";
    // What the reader left out (invisible objects, paper space, invalid ones) warns on the summary.
    const std::string notes = dxfReadNotes(doc);
    ed.print(message + notes + ".", notes.empty() ? LineKind::Plain : LineKind::Warning);
    if (const std::string ended = dxfEndWarning(doc, path); !ended.empty()) ed.warn(ended);
    ed.zoomExtents();
}

void importStyles(Editor& ed, const std::string& path) {
    ed.pushUndo();
    std::string error;
    // A negative count means failure, with the reason in error. Zero is a success and is reported
    // as such.
    const int32_t count = readStyleFile(ed.doc, path, error);
    if (count < 0) {
        ed.warn("Erro: " + error);
        return;
    }
    ed.markChanged();
    ed.print(std::to_string(count) + " estilo(s) importado(s).");
}

// Exporting takes no undo snapshot and does not mark the drawing changed, unlike the import.
void exportStyles(Editor& ed, const std::string& path) {
    std::string error;
    if (!writeStyleFile(ed.doc, path, error)) {
        ed.warn("Erro: " + error);
        return;
    }
    ed.print(std::to_string(ed.doc.surfaceStyles.size()) + " estilos exportados: " + path);
}

} // namespace kz
