#include "core/survey/memorial/memorial_write.h"

#include <memory>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/records/paper_size.h"
#include "core/document/view/drawn_boxes.h"
#include "core/host/host.h"
#include "core/host/progress_meter.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/same_path.h"
#include "core/pdf/pdf_painter.h"
#include "core/pdf/pdf_writer.h"
#include "core/survey/memorial/memorial_document.h"
#include "core/survey/memorial/memorial_numbers.h"
#include "core/survey/memorial/memorial_plan.h"
#include "core/survey/memorial/memorial_text.h"
#include "core/survey/memorial/memorial_vertices.h"
#include "core/survey/memorial/vertex_height.h"

namespace kz {

namespace {

constexpr double kMm = 96.0 / 25.4;

bool writeFile(Editor& editor, const std::string& path, const std::string& bytes) {
    std::string error;
    if (samePath(path, editor.doc.filePath)) error = "nao foi possivel gravar " + path + " (e o desenho aberto)";
    else if (writeFileAtomically(path, bytes, error)) error.clear();
    if (!error.empty()) {
        editor.warn("Erro: " + error);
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
    if (!stored) {
        bool free = true;
        sheet = memorialPlanSheet(editor, polygonId, vertices, &free);
        if (!free) editor.warn(situationOverText(sheet, sheet.views.front()));
    }
    const double w = paperWidthMm(sheet), h = paperHeightMm(sheet);
    pdfw::PdfPainter painter(w * kMm, h * kMm);
    editorHooks().plotSheetPage(editor, painter, sheet, kMm);
    return painter.takePage(); // images included: a situation map goes into the file
}

void writeMemorial(Editor& editor, int32_t polygonId, const std::string& pdfPath, const MemorialOutputs& outputs) {
    // Everything the labels and tables read, from the polygon on, is what they are made from.
    const SourceReading reading(editor.doc);
    const std::vector<MemorialVertex> vertices = memorialVertices(editor.doc, polygonId);
    if (vertices.size() < 3) {
        editor.print("Selecione uma polilinha fechada com 3 ou mais vertices.");
        return;
    }
    const MemorialData data = memorialText(editor.doc, vertices);
    if (!data.error.empty()) {
        editor.warn(data.error);
        return;
    }
    std::string status;
    // The file was asked for, once, by the form or the command line: an empty path writes only
    // into the drawing.
    const std::string& path = pdfPath;
    if (!path.empty()) {
        // The plan page draws the whole sheet and takes seconds on a large drawing: the meter shows
        // from the start then, instead of after the usual delay.
        ProgressMeter progress(editor.host, outputs.planPage ? "Memorial: texto e planta" : "Memorial: texto",
                               outputs.planPage ? 0 : 500);
        progress.update(0.05);
        std::vector<pdfw::PdfPage> pages = memorialTextPages(data, editor.doc.memorialSettings());
        progress.update(0.2);
        if (outputs.planPage) pages.push_back(memorialPlanPage(editor, polygonId, vertices));
        progress.update(0.8);
        if (writeFile(editor, path, pdfw::buildPdf(pages)))
            status += " PDF: " + path + (outputs.planPage ? " (texto + planta)" : "");
        if (outputs.rtf) {
            const std::string rtfPath = memorialRtfPath(path);
            if (writeFile(editor, rtfPath, memorialRtf(data, editor.doc.memorialSettings()))) status += " | RTF: " + rtfPath;
        }
    }
    if (outputs.labels || outputs.table || outputs.sheet) {
        editor.pushUndo();
        const int32_t firstId = editor.doc.nextId;
        if (outputs.labels) {
            const std::string over = placedOverText(labelMemorialVertices(editor, vertices), "nomes de vértice");
            if (!over.empty()) editor.warn(over);
        }
        if (outputs.table) insertMemorialTables(editor, vertices, data);
        // Marked out of date when anything they read changes: the polygon, its vertices' points,
        // the memorial's settings (neighbours, model, order).
        recordDrawingSince(editor.doc, firstId, "MEMORIAL", "rótulos e quadros do memorial", "MEMORIAL", reading);
        if (outputs.sheet) status += storeMemorialSheet(editor, polygonId, vertices);
    }
    editor.print("Memorial descritivo: " + std::to_string(vertices.size()) + " vertices, area " +
                 memorialNumberText(data.area, 2) + " m2, perimetro " + memorialNumberText(data.perimeter, 2) + " m." +
                 status);
    std::vector<Vec2> places;
    std::vector<std::string> names;
    for (const MemorialVertex& v : vertices) {
        places.push_back({v.e, v.n});
        names.push_back(v.name);
    }
    LineKind nearKind = LineKind::Plain;
    if (const std::string near = pointsAtNote(editor.doc, places, names, &nearKind); !near.empty())
        editor.print(near, nearKind);
}

} // namespace kz
