#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The fixed vocabularies of the drainage module: section types, node types, linings, the typed
// section keywords, the calculation table's headers, the sizing catalogues, and the number and
// section texts every drainage drawing, table and report prints.
namespace kz {

struct DrnReach;

// Section types (DrnReach::t): 0 trapezoidal ditch, 1 triangular ditch, 2 half-pipe, 3 open
// rectangular channel, 4 covered rectangular channel, 5 box culvert, 6 pipe, 7 gutter. Outside
// 0..7 the names are "?" and the layer "DRN-REDE".
std::string drnSectionName(int32_t type);
std::string drnSectionShortName(int32_t type);
std::string drnSectionLayer(int32_t type);
bool drnIsClosedSection(int32_t type);  // 4, 5, 6
int32_t drnDefaultLining(int32_t type); // 1 for a pipe, 3 for ditches, else 0
// D for a pipe, D / 2 for a half-pipe, else h.
double drnSectionDepth(const DrnReach& reach);

// Node types (DrnNode::t and kind): names and label codes; outside 0..7 "?" and "N".
std::string drnNodeTypeName(int32_t type);
std::string drnNodeTypeCode(int32_t type);

struct DrnLining {
    std::string_view name;
    double n;    // Manning
    double vmax; // m/s
};
// The eight linings, by DrnReach::rv.
std::span<const DrnLining> drainageLinings();

// The option words of DRENTRECHO's section step, by section type.
extern const std::array<std::string_view, 8> drnSectionKeywords;
// The sixteen headers of the drainage calculation table.
extern const std::array<std::string_view, 16> drnCalcColumns;

// Sizing catalogues, ascending: pipe and half-pipe diameters (m) and box sections (width, height).
std::span<const double> drnPipeDiameters();
std::span<const double> drnHalfPipeDiameters();
struct DrnBox {
    double b, h;
};
std::span<const DrnBox> drnBoxSections();

// formatFixed with a decimal comma: 1234.5 with 2 gives 1234,50.
std::string fmtComma(double value, int decimals);
// 100 x value with two decimals, a decimal comma and "%": 0.005 gives 0,50%.
std::string fmtPercent(double value);
// A diameter in whole centimetres, the one rounding of every drainage text: 100 D freed of its
// binary noise (to a millionth of a centimetre), then halves away from zero (0.125 m gives 13).
std::string drnDiameterCm(double diameter);
// The section caption: "TUBO D60", "MEIA-CANA D40", "VALETA TRIANG. h=0,30", "SARJETA h=0,15",
// else the short name and "b x h" ("VALETA TRAP. 0,50x0,40").
std::string drnSectionLabel(const DrnReach& reach);

} // namespace kz
