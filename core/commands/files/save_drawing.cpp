// Saving a whole drawing: DXF or native by extension, an optional ".bak" of the file about to be
// replaced, and a report that says "Gravado:" only for a file that was really written.
#include <string>
#include <vector>

#include "core/document/view/background/surface_parts_aside.h"
#include "core/commands/files/file_names.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/io/dxf/dxf_write.h"
#include "core/io/files/atomic_write.h"
#include "core/io/native/kzd_disk.h"

namespace kz {

bool Editor::saveDrawing(const std::string& path) {
    finishSurfaceParts(*this); // a format that writes the contours gets them all
    markChanged(Change::Shown);
    const bool dxf = isDxfPath(path);
    removeStaleTemporaries(path); // what killed saves of this path left beside it
    if (backup) makeBackupCopy(path); // silent: a missing or unreadable old file only skips the copy

    std::string error;
    std::vector<std::string> notes;
    bool written = false;
    if (dxf) {
        // An export: the drawing stays known under its own name, still modified.
        written = writeDXF(doc, path, error, dxfVersion, &notes);
    } else {
        written = saveKZD(doc, path, error, &notes);
        if (written) {
            deleteRecoveryCopy();
            doc.filePath = path;
            markSaved();
        }
    }
    if (!written) {
        warn("Erro: " + (error.empty() ? "nao foi possivel gravar " + path : error));
        return false;
    }
    for (const std::string& note : notes) warn("Aviso: " + note);
    addRecentFile(path);
    print("Gravado: " + path);
    updateTitle();
    return true;
}

} // namespace kz
