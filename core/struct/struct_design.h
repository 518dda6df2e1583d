#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/records/struct_member.h"

namespace kz {

// Every result of one member's last design after NBR 6118 / NBR 6122. Lengths of sections cm,
// areas cm2 (slabs cm2/m), bar diameters mm. The meaning of the key results and areas depends
// on the kind: footing A, B, height; slab mx, my, long-term deflection; caisson shaft, base,
// bell height. `ratio` is a steel ratio in % (beam, column, slab) or a concrete volume in m3.
struct StructDesign {
    int32_t kind = 0; // the kind designed, 0..4
    double resultA = 0, resultB = 0, resultC = 0;
    double as1 = 0, as2 = 0, aswS = 0, ratio = 0;
    int32_t nBars = 0, nBars2 = 0;
    double barDia = 0, barDia2 = 0;
    double stirrupDia = 5, stirrupSpacing = 15;
    bool ok = false;
    std::string steelText, stirrupText, status;
    std::vector<std::string> lines;
};

// The kind a member is designed, named and drawn as: below 0 a beam, above 4 a caisson.
int32_t structKind(int32_t kind);
// "Viga", "Pilar", "Sapata", "Laje", "Tubulao" of the kind clamped to 0..4.
const char* structKindName(int kind);

// Recomputes `out` from the member's inputs. Areas, counts, texts, the verdict, the key results
// and the report are reset first; the ratio and the bar and stirrup fields a kind does not set
// keep what `out` held. Inputs that are not finite or beyond 1e7 in size give "Dados inválidos".
// The verdict, steel and stirrup texts come in correct Portuguese; the report's lines, which name
// the member, are printed with its name marked (Editor::print's names).
void computeMember(const StructMember& member, StructDesign& out);
// computeMember on a fresh result.
StructDesign designMember(const StructMember& member);

// Minimum flexural steel ratio (fraction) of fck in MPa, interpolated: 0.150 % up to 30 MPa,
// 0.208 % from 50 MPa.
double rhoMin(double fck);
// Tension steel (cm2/m) and x/d of a 100 cm strip: block 0.68 fcd b x, arm d - 0.4 x; true when
// x/d is within 0.45. md in kN.cm per metre, fcd and fyd in kN/cm2.
bool slabStripSteel(double d, double fcd, double fyd, double md, double& steel, double& xd);
// "Ø10", "Ø12,5": the decimal comma, a whole diameter bare.
std::string barDiameterText(double mm);
// Bars of one footing direction spread across `width` cm, at most 20 cm apart, the spacing
// floored to half a centimetre: "7 Ø12,5 c/ 17,5", "14 Ø10 c/ 11".
std::string footingBarText(double area, double width, int32_t& count, double& diameter, double& spacing);
// Bars of one slab direction for thickness h (cm) and area (cm2/m): "Ø8 c/ 12,5", "Ø5 c/ 20".
std::string slabBarText(double h, double area);
// Resisting moment (kN.cm) of a rectangular section bw x hd with As/2 at d' from each face under
// the design normal force Nd (kN, compression positive); `valid` false when Nd cannot be carried.
double columnMomentCapacity(double bw, double hd, double dPrime, double as, double fcd, double fyd, double nd,
                            bool& valid);

} // namespace kz
