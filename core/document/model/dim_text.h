#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a dimension measures, written as its text, and the small shared names of the dimension
// module. Pure functions of their arguments; no locale, no state.
namespace kz {

struct DimStyle;
struct Entity;

// A length as dimensions write it: `decimals` clamped to 0..8, formatFixed, a text that rounds to
// zero without its "-", with the style's suppressTrailingZeros the zeros after the point (and a
// bare point) removed, with its decimalComma "," for ".".
std::string formatDimNumber(double value, int decimals, const DimStyle& style);

// The absolute angle (radians) as dimensions write it. angleFormat 1: degrees, minutes and
// seconds, angleDecimals clamped to 0..3 on the seconds, rounded before the split (45°30'00");
// any other angleFormat: decimal degrees by formatDimNumber with max(angleDecimals, 0) decimals
// and "°". decimalComma turns "." into "," in both. At most 63 bytes.
std::string dimAngleText(double radians, const DimStyle& style);

// The displayed text of a dimension: its value (Entity::dimValue) as an angle (kind 2) or a
// number with "R" (3), "Ø" (4), "L=" (5), "N=" or "E=" (6) before it, inside the style's prefix
// and suffix (not for angles); the user text with its first "<>" replaced by that, when the
// entity has one (a user text without "<>" shows alone).
std::string dimText(const Entity& dim, const DimStyle& style);

// "Cota linear", "Cota alinhada", "Cota angular", "Cota de raio", "Cota de diametro", "Cota de
// arco", "Cota ordenada" for kinds 0..6; "Cota" for any other.
std::string dimKindName(int32_t kind);

// The seven arrowhead names by arrowKind (0 "Seta cheia" .. 6 "Ponto vazado"), made once.
const std::vector<std::string>& arrowheadNames();

} // namespace kz
