#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/design/platform/platform_section.h"

// The one producer of a platform's derived objects: from the run's current record it removes
// what the previous build made, computes the axis, the start elevation, the sections and the
// slopes, and makes the design surface, the plan drawing, the volume row, the comparison map and
// the stored record, all in one undo step that a failure takes back without a trace.
namespace kz {

class Editor;

// A section the build draws: the computed section it shows, its name and whether it is drawn.
struct DrawnSection {
    size_t index = 0;
    std::string name;
    bool graphic = true;
};

// The first section, then each one at least max(interval, 0.5) - 1e-6 beyond the last taken,
// and always the last one; indices into sections.
std::vector<size_t> sectionsAtInterval(const std::vector<PlatformSection>& sections, double interval);

// A default section named name is deleted when the record has no explicit section list and its
// secDel holds "," + name + ",".
bool isDeletedSection(const VolAxisParams& p, const std::string& name);

// The sections the build draws: none with sections off; for an explicit list, per entry the
// computed section of nearest station (the first on a tie); else the interval's sections named
// S1, S2, ... Deleted default sections are left out.
std::vector<DrawnSection> drawnSections(const VolAxisParams& p, double startStation,
                                        const std::vector<PlatformSection>& sections);

// The "VOLSEC:" text of the drawn sections: name, absolute station, axis design elevation, cut
// and fill areas and the graphic flag per item, each ended by ";".
std::string drawnSectionsText(const std::vector<DrawnSection>& drawn, const std::vector<PlatformSection>& sections,
                              double startStation);

// The text height of every platform drawing: txtH when positive, else from the label height,
// the platform's widest section with its slopes and its length, rounded to a quarter of its
// decade and at least 0.01.
double platformTextHeight(const VolAxisParams& p, double labelHeight, const std::vector<PlatformSection>& sections,
                          double length);

// Builds platform currentVolAxis.idx again in place, or a new one when idx is 0. hasPt and at
// say whether and where the report drawings go. Prints its summary or the reason it stopped.
// Parameters filled for another tab's drawing (setCurrentPlatform) are refused like a missing
// centre line, and nothing changes. A rebuild draws the report again where the user put it, as
// every redraw of a drawing made from other objects does (kz::redrawKeepingUserWork): moved, its
// erased objects erased part by part; one the user edited apart, mirrored, turned (its profiles'
// grades are painted live from their origins) or thinned where a part now has another number of
// objects is left as it was and marked out of date, said once, and so is one already marked, but
// for the command that message names (reportAfresh: EDITARPLATAFORMA), which draws it afresh where
// it was first drawn. Its comparison map is made again where the user put it (redrawCutFillMap).
void runVolAxis(Editor& editor, bool hasPt, Vec2 at, bool reportAfresh = false);

} // namespace kz
