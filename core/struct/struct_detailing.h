#pragma once
#include <string>

#include "core/geometry/base/geom2d.h"
#include "core/struct/struct_design.h"

// The detailing rules the designs share: bar areas, counts from ceilings and spacing texts.
namespace kz::detail {

constexpr double kArea25 = 4.908738521234052;   // one 25 mm bar, cm2
constexpr double kArea125 = 1.227184630308513;  // one 12.5 mm bar, cm2

inline double barArea(double mm) { return kPi * mm * mm / 400; }
// ceil(v) as a count, clamped while still a double so that no conversion is undefined.
int32_t ceilCount(double v);
// A bar spacing in cm as every steel text writes it: bare when whole, else one decimal after the
// decimal comma ("15", "17,5").
std::string spacingText(double cm);
// "<n>/ 1.4" in kN/cm2.
inline double fcdOf(double fck) { return fck / 10 / 1.4; }
inline double fydOf(double fyk) { return fyk / 10 / 1.15; }
// ceil(v / 5 - 1e-9) x 5.
double ceil5(double v);

void beamTensionBars(StructDesign& r, double as, double b);
void beamTopBars(StructDesign& r, double asTop);
void beamStirrups(StructDesign& r, double d, double vsd, double vrd2, double& smax);
void columnBars(StructDesign& r, double as, double b, double h);
void columnTies(StructDesign& r, double b, double h);

void designBeamOrColumn(const StructMember& m, StructDesign& r);
void designFooting(const StructMember& m, StructDesign& r);
void designSlab(const StructMember& m, StructDesign& r);
void designCaisson(const StructMember& m, StructDesign& r);

} // namespace kz::detail
