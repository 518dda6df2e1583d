#pragma once
#include <string>
#include <vector>

#include "core/design/platform/platform_section.h"

// A platform's axis, its alignment and profile, and the stations of its sections, from its record.
namespace kz {

struct Document;

// One entry of a platform's explicit section list.
struct PlatformSectionSpec {
    std::string name;
    double station = 0; // absolute, counted like the axis stations
    bool graphic = true;
};

// The record's secList text: items "name@station" ended by "/", a trailing "!" marking a section
// not drawn; items without "@" are skipped, a station without number reads 0.
std::vector<PlatformSectionSpec> parseSectionList(const std::string& text);

struct PlatformAxis {
    std::vector<Vec2> points; // in stationing order
    Alignment alignment;      // straight elements through points, start station 0, two PVIs
    double length = 0;
    double step = 0; // calculation step actually used
    bool fitEnds = false;
    Vec2 startDir, endDir;
    bool endFixed[2] = {false, false};
    Vec2 endPointA[2], endPointB[2];
    std::vector<double> stations;
    std::string note; // a spacing raised to keep the stations bounded, said to the user
};

// Most stations one platform computes; closer spacings are widened until they fit.
inline constexpr double kMaxPlatformStations = 20000;

// The largest magnitude of a width, elevation, slope or spacing the build accepts.
inline constexpr double kMaxPlatformValue = 1e7;

// The record's values a build can use: a message for a width, elevation, slope or spacing that
// is not finite or beyond 1e7, empty when all are usable.
std::string platformValuesError(const VolAxisParams& p);

// Steps 1 to 7 of the design geometry: the axis from the centre line (reversed with rev), its
// ends fitted to the contour or to the side lines, the alignment named an0 ("EIXO-PLATO" when
// empty) and its profile, the calculation step and the station list. False with the message
// ("Linha de centro muito curta." and the like) when it cannot be made.
bool buildPlatformAxis(const Document& doc, const VolAxisParams& p, PlatformAxis& axis, std::string& error);

} // namespace kz
