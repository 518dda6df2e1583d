// The "quadro de vigas e pilares": one row per structural member, drawn as an ordinary table.
#include "core/struct/struct_table.h"

#include <algorithm>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/text/accents.h"
#include "core/document/text/number_text.h"
#include "core/struct/struct_design.h"
#include "core/tables/insert_table.h"

namespace kz {

// Column i here, width i in structTableWidths and cell i of structTableRow describe the same
// column, so a column added or moved must change in all three.
const std::vector<std::string>& structTableHeaders() {
    static const std::vector<std::string> headers = {"Nome",     "Tipo",     "Dimensoes (cm)", "Concreto", "Esforco",
                                                     "As (cm2)", "Armadura", "Estribos",       "Situacao"};
    return headers;
}

const std::vector<double>& structTableWidths() {
    static const std::vector<double> widths = {6, 7, 13, 8, 13, 8, 30, 11, 22};
    return widths;
}

// The design is computed again on every call, so a row follows the member's present inputs.
std::vector<std::string> structTableRow(const StructMember& m) {
    const StructDesign d = designMember(m);
    // An out-of-range kind is shown as the nearest one, 7 as 4 and -1 as 0, while designMember has
    // already received the stored value.
    const int32_t kind = std::clamp(m.kind, 0, 4);
    std::string dims, load;
    switch (kind) {
    // Kinds 2 and 4 print sizes the design found; the others print the member's own inputs.
    case 2: dims = formatComma(d.resultA, 0) + " x " + formatComma(d.resultB, 0) + " x " + formatComma(d.resultC, 0); break;
    case 3: dims = "h " + formatComma(m.h, 0); break;
    case 4: dims = "f " + formatComma(d.resultA, 0) + " / b " + formatComma(d.resultB, 0); break;
    default: dims = formatComma(m.b, 0) + " x " + formatComma(m.h, 0); break;
    }
    // For kind 3 the load sums p1, p2 and a part growing with h: p1 = 1.5, h = 12 and p2 = 2 give
    // 1.5 + 3 + 2, printed "p 6,50 kN/m2".
    if (kind == 0) load = "Mk " + formatComma(m.p1, 1) + " kN.m";
    else if (kind == 3) load = "p " + formatComma(m.p1 + 25 * m.h / 100 + m.p2, 2) + " kN/m2";
    else load = "Nk " + formatComma(m.p1, 0) + " kN";
    std::string concrete = "C";
    concrete += formatComma(m.fck, 0);
    return {m.name, accentuate(structKindName(kind)), dims, concrete, load, formatComma(d.as1, 2), d.steelText, d.stirrupText,
            d.status};
}

int32_t insertStructTable(Editor& editor, Vec2 corner) {
    const SourceReading reading(editor.doc); // the members its rows are designed from
    // Pushed before ensureLayer, so the undo step covers a newly made layer as well as the table.
    editor.pushUndo();
    // The table code would make a missing layer white; the structure layers keep their colours.
    editor.doc.ensureLayer("EST-TEXTO", 3);
    std::vector<std::vector<std::string>> rows;
    const std::vector<StructMember>& members = editor.doc.structDefinitions();
    rows.reserve(members.size());
    for (const StructMember& m : members) rows.push_back(structTableRow(m));
    // Read before insertTable takes any id, since recordDrawingSince needs the point where this
    // table's entities begin.
    const int32_t firstId = editor.doc.nextId;
    const int32_t id = insertTable(editor, corner, "ESTRUTURAS - PRE-DIMENSIONAMENTO", structTableHeaders(), rows,
                                   structTableWidths(), editor.doc.labelTextHeight(), "EST-TEXTO");
    recordDrawingSince(editor.doc, firstId, "ESTRUTURAS", "quadro de estruturas", "QUADROESTRUTURA", reading);
    editor.markChanged();
    return id;
}

} // namespace kz
