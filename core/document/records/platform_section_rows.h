#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

// The rows of the spreadsheet's "Perfis e secoes" tab: every drawn longitudinal profile and every
// cross section of every platform, and what editing a row does. The platform module defines
// these (core/design/platform/platform_section_rows.cpp); the tab and the section command, which
// sit beside it, reach them through this header. Rows are values listed afresh after any change
// of the drawing; a row index is one into the list of listProfileSectionRows at that moment.
namespace kz {

class Editor;

struct PSRow {
    int32_t type = 0; // 0 a longitudinal profile, 1 a platform cross section
    std::string name;
    std::string alignment;
    std::string station;         // "start a end" of a profile, the short station text of a section
    std::string designElevation; // texts of a section as its record holds them
    std::string cutArea, fillArea;
    int32_t platformId = 0;      // 0 none
    int32_t alignmentIndex = -1; // -1 none
    int32_t styleIndex = -1;     // into platformStyleNames; -1 none
    double exaggeration = 0;
    bool graphic = true; // a section drawn as a graphic; false only its cut line in plan
};

// The profiles in alignment order, then the sections of the "VOLSEC:" records in key order.
std::vector<PSRow> listProfileSectionRows(Editor& editor);
// A section row: the section removed from its platform, its name kept as deleted, the platform
// rebuilt; a profile row: its drawing erased. False when nothing was deleted or the rebuild failed.
bool deleteProfileSectionRow(Editor& editor, int32_t row);
// Box of the row's drawn entities; the empty box when nothing is drawn.
Box profileSectionRowExtents(Editor& editor, int32_t row);
// The platform module's (design/platform/platform_styles.h).
const std::vector<std::string>& platformStyleNames();
// Moves a section row's section to an absolute station, or switches its cross-section drawing;
// false for a profile row or when the rebuild fails.
bool setPlatformSectionStation(Editor& editor, int32_t row, double station);
bool setPlatformSectionGraphic(Editor& editor, int32_t row, bool graphic);
// Redraws a profile row's profile where it stands with another exaggeration; false for a section
// row, an exaggeration not above 0 or a drawing without terrain.
bool setProfileExaggeration(Editor& editor, int32_t row, double exaggeration);
// The platform module's (design/platform/platform_styles.h): false when no such platform.
bool setPlatformStyle(Editor& editor, int32_t platformId, int32_t styleIndex);
// Adds section "S" + n (n above every listed and deleted number) at the station and rebuilds the
// platform (which takes the undo step); false without the platform's record or when the rebuild fails.
bool addPlatformSection(Editor& editor, int32_t platformId, double station, std::string& name);
// The platform and station nearest the point, with the section line's ends there (left first);
// false, platformId 0, when there is none.
bool platformSectionLineAt(Editor& editor, Vec2 point, int32_t& platformId, double& station, Vec2& leftEnd,
                           Vec2& rightEnd);
// The name of the platform's listed section nearest the station; empty when it has none.
std::string nearestPlatformSectionName(Editor& editor, int32_t platformId, double station);

} // namespace kz
