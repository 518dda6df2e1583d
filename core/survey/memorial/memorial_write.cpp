#include "core/survey/memorial/memorial_write.h"

#include <memory>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/records/paper_size.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/same_path.h"
#include "core/pdf/pdf_painter.h"
#include "core/pdf/pdf_writer.h"
#include "core/survey/memorial/memorial_document.h"
#include "core/survey/memorial/memorial_numbers.h"
#include "core/survey/memorial/memorial_plan.h"
#include "core/survey/memorial/memorial_text.h"
#include "core/survey/memorial/memorial_vertices.h"

namespace kz {

namespace {

constexpr double kMm = 96.0 / 25.4;

// The drawing's path less its extension + "_memorial.pdf"; "Desenho_memorial.pdf" unsaved.
std::string pathBeside(const Document& doc) {
    if (doc.filePath.empty()) return "Desenho_memorial.pdf";
    const size_t slash = doc.filePath.find_last_of("/\\");
    const size_t dot = doc.filePath.rfind('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExt ? doc.filePath.substr(0, dot) : doc.filePath) + "_memorial.pdf";
}

bool writeFile(Editor& editor, const std::string& path, const std::string& bytes) {
    std::string error;
    if (samePath(path, editor.doc.filePath) || !writeFileAtomically(path, bytes, error)) {
        editor.print("Erro ao gravar " + path);
        return false;
    }
    return true;
}

} // namespace

pdfw::PdfPage memorialPlanPage(Editor& editor, int32_t polygonId, const std::vector<MemorialVertex>& vertices) {
    Sheet sheet;
    bool stored = false;
    for (const Sheet& s : editor.doc.sheets)
        if (s.perimeterId == polygonId) {
            sheet = s;
            stored = true;
        }
    if (!stored) sheet = memorialPlanSheet(editor, polygonId, vertices);
    const double w = paperWidthMm(sheet), h = paperHeightMm(sheet);
    pdfw::PdfPainter painter(w * kMm, h * kMm);
    editorHooks().plotSheetPage(editor, painter, sheet, kMm);
    return painter.takePage(); // images included: a situation map goes into the file
}

void writeMemorial(Editor& editor, int32_t polygonId, const std::string& pdfPath, const MemorialOutputs& outputs) {
    const std::vector<MemorialVertex> vertices = memorialVertices(editor.doc, polygonId);
    if (vertices.size() < 3) {
        editor.print("Selecione uma polilinha fechada com 3 ou mais vertices.");
        return;
    }
    const MemorialData data = memorialText(editor.doc, vertices);
    if (!data.error.empty()) {
        editor.print(data.error);
        return;
    }
    std::string status;
    std::string path = pdfPath;
    if (path.empty() && editor.host && editor.dialogsAllowed())
        path = editor.host->saveFileDialog("Salvar memorial (PDF)", "PDF (*.pdf)|*.pdf", "pdf", pathBeside(editor.doc));
    if (!path.empty()) {
        std::vector<pdfw::PdfPage> pages = memorialTextPages(data, editor.doc.memorial);
        if (outputs.planPage) pages.push_back(memorialPlanPage(editor, polygonId, vertices));
        if (writeFile(editor, path, pdfw::buildPdf(pages)))
            status += " PDF: " + path + (outputs.planPage ? " (texto + planta)" : "");
        if (outputs.rtf) {
            const std::string rtfPath = memorialRtfPath(path);
            if (writeFile(editor, rtfPath, memorialRtf(data, editor.doc.memorial))) status += " | RTF: " + rtfPath;
        }
    }
    if (outputs.labels || outputs.table || outputs.sheet) {
        editor.pushUndo();
        if (outputs.labels) labelMemorialVertices(editor, vertices);
        if (outputs.table) insertMemorialTables(editor, vertices, data);
        if (outputs.sheet) status += storeMemorialSheet(editor, polygonId, vertices);
    }
    editor.print("Memorial descritivo: " + std::to_string(vertices.size()) + " vertices, area " +
                 memorialNumberText(data.area, 2) + " m2, perimetro " + memorialNumberText(data.perimeter, 2) + " m." +
                 status);
}

} // namespace kz
