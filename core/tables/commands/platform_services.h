#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

// What the section command and the profiles tab need of the platform module (platforms along an
// axis, their sections and profiles); kept to their least in platform_stand_ins.cpp until that
// module is built.
namespace kz {

class Editor;

// One longitudinal profile or platform cross section of the drawing.
struct PSRow {
    int32_t type = 0; // 0 a longitudinal profile, 1 a platform cross section
    std::string name;
    std::string alignment;
    std::string station;         // station text of a section
    std::string designElevation; // texts of a section
    std::string cutArea, fillArea;
    int32_t platformId = 0;      // 0 none
    int32_t alignmentIndex = -1; // -1 none
    int32_t styleIndex = -1;     // into platformStyleNames; -1 none
    double exaggeration = 0;
    bool graphic = true; // a section drawn as a graphic; false only its cut line in plan
};

std::vector<PSRow> listProfileSectionRows(Editor& editor);
void deleteProfileSectionRow(Editor& editor, int32_t row);
// Box of the row's drawn entities; inverted when nothing is drawn.
Box profileSectionRowExtents(Editor& editor, int32_t row);
// The platform module's (design/platform/platform_styles.h).
const std::vector<std::string>& platformStyleNames();
bool setPlatformSectionStation(Editor& editor, int32_t row, double station);
bool setPlatformSectionGraphic(Editor& editor, int32_t row, bool graphic);
bool setProfileExaggeration(Editor& editor, int32_t row, double exaggeration);
// The platform module's (design/platform/platform_styles.h): false when no such platform.
bool setPlatformStyle(Editor& editor, int32_t platformId, int32_t styleIndex);
// Adds section "S" + n at the station and rebuilds the platform (which takes the undo step).
bool addPlatformSection(Editor& editor, int32_t platformId, double station, std::string& name);
// The platform and station nearest the point, with the section line's ends there (left first);
// false, platformId 0, when there is none.
bool platformSectionLineAt(Editor& editor, Vec2 point, int32_t& platformId, double& station, Vec2& leftEnd,
                           Vec2& rightEnd);
std::string nearestPlatformSectionName(Editor& editor, int32_t platformId, double station);

} // namespace kz
