#pragma once
#include <string>
#include <vector>

// Cut/fill maps: "VOL-" surfaces whose elevations are the design minus the terrain, drawn in
// blue (cut) to red (fill) bands with the contour 0 where cut turns into fill.
namespace kz {

struct Document;
struct SurfaceStyle;

inline constexpr const char* kCutFillStyle = "Corte x Aterro";
inline constexpr const char* kCutFillLayer = "C-VOLUME";

// The style a new "Corte x Aterro" starts with: a new style's values but contours every 0.5 / 2.5
// without labels, the blue-red scheme and 10 bands.
SurfaceStyle cutFillStyle();

// Adds "Corte x Aterro" to the drawing's styles unless a style of exactly that name exists (that
// one is kept as the user left it).
void ensureCutFillStyle(Document& doc);

// The surfaces MAPACORTE offers: every name not beginning with "VOL-", in drawing order.
std::vector<std::string> cutFillCandidates(const Document& doc);

} // namespace kz
