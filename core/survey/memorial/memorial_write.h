#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/pdf/pdf_page.h"
#include "core/survey/memorial/memorial_data.h"

namespace kz {

class Editor;

// What a memorial run produces beside the text PDF.
struct MemorialOutputs {
    bool rtf = true;       // "Gerar tambem .rtf (Word)"
    bool labels = true;    // "Rotular os vertices no desenho"
    bool table = true;     // "Inserir quadro de coordenadas no desenho"
    bool sheet = true;     // "Criar folha com a planta, situacao e quadro"
    bool planPage = true;  // "Incluir a planta (folha A3) no final do PDF"
};

// The memorial of the polyline: the PDF (text pages and, when asked, the plan page; an empty
// path asks the host, and no host or a cancelled dialog writes no file), its RTF copy, then the
// drawing outputs under one undo step, and one summary line naming only the files written.
// Files are written under a temporary name and renamed; a failed one prints "Erro ao gravar " +
// its path; a path naming the open drawing is refused the same way.
void writeMemorial(Editor& editor, int32_t polygonId, const std::string& pdfPath, const MemorialOutputs& outputs);

// The plan page: the last sheet that carries the polygon, else the composed plan sheet (not
// stored), plotted in colour by the sheets' own drawing at its paper size, so that it has the
// frame, title block, north arrow, graphic scale, views, side labels and coordinate table the
// sheet asks for; its images go into the page.
pdfw::PdfPage memorialPlanPage(Editor& editor, int32_t polygonId, const std::vector<MemorialVertex>& vertices);

} // namespace kz
