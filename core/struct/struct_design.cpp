#include "core/struct/struct_design.h"

#include <algorithm>
#include <cmath>

#include "core/document/text/accents.h"
#include "core/struct/struct_detailing.h"

namespace kz {

int32_t structKind(int32_t kind) { return std::clamp<int32_t>(kind, 0, 4); }

const char* structKindName(int kind) {
    static constexpr const char* kNames[5] = {"Viga", "Pilar", "Sapata", "Laje", "Tubulao"};
    return kNames[structKind(kind)];
}

void computeMember(const StructMember& m, StructDesign& r) {
    r.lines.clear();
    r.ok = false;
    r.status.clear();
    r.steelText.clear();
    r.stirrupText.clear();
    r.as1 = r.as2 = r.aswS = 0;
    r.nBars = r.nBars2 = 0;
    r.resultA = r.resultB = r.resultC = 0;
    r.kind = structKind(m.kind);
    // A member read from a file may carry anything; no design starts from a value that is no
    // number or is beyond any real member (1e7 cm, kN, MPa), and steel needs a yield strength.
    for (double v : {m.b, m.h, m.fck, m.fyk, m.cover, m.gammaF, m.p1, m.p2, m.p3, m.p4, m.p5})
        if (!(std::fabs(v) <= 1e7)) {
            r.status = accentuate("Dados invalidos");
            return;
        }
    if (r.kind != 4 && !(m.fyk > 0)) {
        r.status = accentuate("Dados invalidos");
        return;
    }
    switch (r.kind) {
    case 2: detail::designFooting(m, r); break;
    case 3: detail::designSlab(m, r); break;
    case 4: detail::designCaisson(m, r); break;
    default: detail::designBeamOrColumn(m, r); break;
    }
    // The verdict, the steel and the stirrups hold the program's words and figures only: in correct
    // Portuguese wherever they are drawn or shown (the table, the sheet, the spreadsheet).
    r.status = accentuate(r.status);
    r.steelText = accentuate(r.steelText);
    r.stirrupText = accentuate(r.stirrupText);
}

StructDesign designMember(const StructMember& m) {
    StructDesign r;
    computeMember(m, r);
    return r;
}

} // namespace kz
