// Stands in for the platform module until it is built: a drawing has no profiles, sections or
// platform axes of its own, so every list is empty and every change is refused.
#include <string>
#include <vector>

#include "core/tables/commands/platform_services.h"

namespace kz {

std::vector<PSRow> listProfileSectionRows(Editor&) { return {}; }
void deleteProfileSectionRow(Editor&, int32_t) {}
Box profileSectionRowExtents(Editor&, int32_t) { return {}; }

bool setPlatformSectionStation(Editor&, int32_t, double) { return false; }
bool setPlatformSectionGraphic(Editor&, int32_t, bool) { return false; }
bool setProfileExaggeration(Editor&, int32_t, double) { return false; }
bool addPlatformSection(Editor&, int32_t, double, std::string&) { return false; }

bool platformSectionLineAt(Editor&, Vec2, int32_t& platformId, double&, Vec2&, Vec2&) {
    platformId = 0;
    return false;
}

std::string nearestPlatformSectionName(Editor&, int32_t, double) { return {}; }

} // namespace kz
