#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_section.h"
#include "core/design/platform/platform_surface.h"
#include "core/design/platform/platform_volumes.h"
#include "core/geometry/base/free_place.h"
#include "core/geometry/base/vec.h"

// What the plan annotation and the report drawings of one build read: the computed and drawn
// sections, the volumes, the sides present and the platform's names, all of one text height h.
namespace kz {

class Editor;
struct Document;
struct DrawnParts;
struct Surface;

struct PlatformReport {
    const VolAxisParams* params = nullptr;
    std::string name; // "NIV-EIXO-" + id
    int32_t id = 0;
    double h = 1;
    Vec2 base; // where the report drawings start
    const std::vector<PlatformSection>* sections = nullptr;
    const std::vector<DrawnSection>* drawn = nullptr;
    const SectionVolumes* volumes = nullptr;
    const VolumeRow* row = nullptr;
    std::string terrainName;
    std::string designName;     // the platform's own design surface
    int32_t axisAlignment = -1; // index of the axis alignment in the drawing
    double startStation = 0, length = 0;
    EndSlopeValues ends;
    bool hasLeft = false, hasRight = false;
    DrawnParts* parts = nullptr; // the report drawings' parts: each profile, section and table row
};

// The running layout of the report drawings: the box of all of them, the largest x reached and
// the top of the next drawing below.
struct ReportLayout {
    Box box;
    double X = 0, Y = 0;
    // The labels the drawings placed at their first place, none being free (over other texts of
    // their cell or out of its frame), by their texts and boxes: the build says where they stand.
    std::vector<PlacedOver> labelsOver;
};

// The terrain surface of the drawing by name; null when it is gone.
const Surface* reportTerrain(const Document& doc, const PlatformReport& r);

// The vertex elevations of every entity from index first to the end, hatches excepted: what the
// plan annotation does after each of its groups so that it also reads in 3D.
void setElevationSince(Document& doc, size_t first, double z);

// The box of the entities from index first on; the empty box when there are none.
Box extentsSince(const Document& doc, size_t first);

// The plan annotation: station marks, the cut line of every drawn section with its two 3D lines,
// the longitudinal lines with their labels and the grade and cross-fall arrows.
void drawPlatformPlanMarks(Editor& editor, const PlatformReport& r);

// The edge alignments and the three longitudinal profiles stacked down from the base point; the
// profile layers take the platform's style again. Extends the layout.
void drawPlatformProfiles(Editor& editor, const PlatformReport& r, ReportLayout& layout);

// The framed cross-section cells in up to four columns below layout.Y, with their bands.
void drawPlatformSectionSheet(Editor& editor, const PlatformReport& r, ReportLayout& layout);

// The summary, volume and elevation tables to the right of the drawings, owned by the platform.
void drawPlatformTables(Editor& editor, const PlatformReport& r, ReportLayout& layout);

// The A1 sheet framing the report box: the one named sheetName when it exists, else a new
// "PLATO " + k when sheet is set; sheetName takes the sheet's name.
void placePlatformSheet(Editor& editor, const PlatformReport& r, const ReportLayout& layout, std::string& sheetName);

} // namespace kz
