#pragma once
#include <string>
#include <vector>

#include "core/design/grading/design_surfaces.h"
#include "core/design/platform/platform_section.h"
#include "core/document/records/volume_row.h"
#include "core/tables/insert_table.h"

// The platform's volumes: by sections (average end areas) and exactly, TIN against TIN; the start
// elevation at which they balance; the tables stacked below each other; the comparison map.
namespace kz {

class Editor;
struct Document;
struct DrawnParts;
struct Surface;

// Cumulative cut and fill by average end areas, indexed like the sections (0 at the first).
struct SectionVolumes {
    std::vector<double> cut, fill;
    double totalCut() const { return cut.empty() ? 0 : cut.back(); }
    double totalFill() const { return fill.empty() ? 0 : fill.back(); }
};
SectionVolumes sectionVolumes(const std::vector<PlatformSection>& sections);

// The VOLUMES row "Plato " + platform name of terrain against the design surface named
// platformName, grid step half the calculation step clamped to [0.25, 1]; computed, not appended.
VolumeRow platformVolumeRow(Editor& editor, const std::string& platformName, const std::string& terrainName,
                            double calculationStep);

// Cut minus fill of the sections at start elevation z0 by average end areas; false when fewer
// than two sections were made.
bool sectionBalanceDifference(PlatformSectionInputs& in, double z0, double& difference);

// Cut minus fill between the terrain and the platform with its ring slopes at start elevation z0,
// measured on the design surface the build makes of them (platformDesignMesh); 0 when the toe
// ring has fewer than 3 points.
double exactBalanceDifference(PlatformSectionInputs& in, double z0);

// The start elevation a compensated build takes, and what its balance is to be judged by.
struct StartElevationBalance {
    double z0 = 0;
    bool rounded = false; // to the millimetre, taken only where that keeps the balance
    bool exact = false;   // measured TIN x TIN with the ring slopes; else by sections
    double tolerance = 0; // m3: what one step of the search moves the balance by, over the platform
};

// The start elevation where cut comes closest to fill: with ring slopes measured on the design
// surface, else by the sections' volumes, searched whole (searchBalance: cut minus fill may jump
// where a slope stops reaching the terrain) to 5e-4 m, first between 0.5 m beyond the elevations
// of the terrain at the axis and the ring, then, where no balance lies there, as far as the
// levels that put the whole platform in cut or in fill; rounded to 0.001 only where the rounded
// level still balances. False (found untouched) when neither the axis nor the ring lies on the
// terrain.
bool compensateStartElevation(PlatformSectionInputs& in, bool ringSlopes, StartElevationBalance& found);

// What the build says of the start elevation found, from the cut and fill it measured on what it
// built (the design surface's volume row, or the sections' totals): "Cota inicial compensada
// (corte = aterro, ...)" where they balance within the tolerance, else the elevation of the
// smallest difference and a line saying how far apart they stayed.
std::vector<std::string> startElevationLines(const StartElevationBalance& balance, double cut, double fill);

// Where the next platform table goes: the running corner, the text height, the gap, and the box
// of everything placed.
struct TablePlacement {
    Vec2 corner;
    double h = 1, gap = 6;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    DrawnParts* parts = nullptr; // where the tables' rows are named as parts of the report
};
// Inserts one table on "VE-TABELA" and moves the corner below it.
void placePlatformTable(Editor& editor, TablePlacement& place, const OwnText& title,
                        const TableHeaders& headers, const std::vector<std::vector<std::string>>& rows,
                        const std::vector<double>& widths);

// The cut/fill map of the row when cmp is on, made again where the user put it and as the user
// left it to look (redrawCutFillMap), and its line printed; without cmp an old one goes.
void makePlatformComparisonMap(Editor& editor, bool cmp, const VolumeRow& row);

} // namespace kz
