#pragma once
#include <string>
#include <vector>

// Cut/fill maps: "VOL-" surfaces whose elevations are the design minus the terrain, drawn in
// blue (cut) to red (fill) bands with the contour 0 where cut turns into fill.
namespace kz {

class Editor;
struct Document;
struct Surface;
struct SurfaceStyle;
struct VolumeRow;
enum class FollowResult;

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

// Why a map is not made: its surfaces share fewer than three points.
inline constexpr const char* kMapSurfacesApart = "as superfícies não se sobrepõem mais";

// The owner key of a definition's map: what it was made from (drawn_sources.h) and how it was
// drawn (drawn_footprint.h), its surface the one object.
std::string cutFillMapKey(const std::string& rowName);

// The one way a definition's map is made again, by its refresh and by every command that makes it
// again (MAPACORTE, the volumes tab, a platform's rebuild): a map already made and recorded is made
// anew where the user put it, through kz::redrawKeepingUserWork (moved, turned or scaled as the
// user moved it, its look as the user left it, its id kept); NotCarried with `why` when the user
// mirrored it or changed its mesh, and when the surfaces no longer overlap, the map then left as it
// was. A map not made yet, of a drawing of before the record, or `afresh` (the command named by the
// out-of-date message), is made where its surfaces are and recorded. surfaceName: the map's.
FollowResult redrawCutFillMap(Editor& editor, const VolumeRow& row, bool afresh, std::string& surfaceName,
                              std::string& why);

} // namespace kz
