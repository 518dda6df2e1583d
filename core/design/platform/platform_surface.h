#pragma once
#include <string>
#include <vector>

#include "core/design/platform/platform_section.h"

// The slopes of a platform beyond its sections (the end fans), its design surface "NIV-EIXO-" +
// id and its plan drawing: the outline, the toe lines and the slope ticks.
namespace kz {

struct Document;
struct Surface;
struct PlatformPen;

// The closed polyline the slopes are projected from as a whole: the contour, or in side-line mode
// the first closed side line; null when there is none.
const Entity* platformEdgeRing(const Document& doc, const VolAxisParams& p);

// The two end fans of section slopes: corner rays turning round each corner and rays along the
// end edge, c + 1 of them for c = ceil(total width) (3 below 2, 61 above 60).
void makeEndFans(const Surface& terrain, const VolAxisParams& p, const Alignment& axis,
                 const std::vector<PlatformSection>& sections, std::vector<SlopeRay>& first,
                 std::vector<SlopeRay>& last);

// The slopes along the axis direction at the two ends, for the axis (offset 0), the left edge and
// the right edge: [end 0 start, 1 end][0 axis, 1 left, 2 right]; a length of 0 keeps the start
// elevation. The longitudinal profiles show them at their ends.
struct EndSlopeValues {
    double startZ[2][3] = {};
    double length[2][3] = {};
    double toeZ[2][3] = {};
};
EndSlopeValues endSlopeValues(const Surface& terrain, const VolAxisParams& p, const Alignment& axis,
                              const std::vector<PlatformSection>& sections, bool ringSlopes,
                              const std::vector<Vec3>& toeRing);

// What the surface and the plan drawing need beside the sections.
struct PlatformSlopeSet {
    bool ringSlopes = false; // projected from the edge ring
    const std::vector<Vec3>* topRing = nullptr;
    const std::vector<Vec3>* toeRing = nullptr;
    std::vector<SlopeRay> firstFan, lastFan; // section slopes with tEnds
    bool fans = false;
};

// How many slopes end short of the terrain, said in one line ("" when none): the rays of the
// ring (its census) or the sections' slopes and the end fans.
std::string platformSlopesShortText(const std::vector<PlatformSection>& sections, const PlatformSlopeSet& slopes,
                                    const SlopeCensus& ring);

// The mesh of the design surface named name: rows of toe, edge, centre, edge, toe points per
// section; the explicit strip triangles for fixed widths without fans, else a triangulation inside
// the toe boundary with the edges, the ridge and the fan tops as breaklines; layer "C-NIVEL". The
// surface the compensated start elevation is measured on, unstyled.
Surface platformDesignMesh(const VolAxisParams& p, const std::vector<PlatformSection>& sections,
                           const PlatformSlopeSet& slopes, const std::string& name);

// The design surface: its mesh, on layer "C-NIVEL" (colour 3), style "Curvas 0.25 / 1" when the
// drawing has it, triangles and colour fill off, border and contours built. Not added to the
// drawing.
Surface makePlatformDesignSurface(Document& doc, const VolAxisParams& p, const std::vector<PlatformSection>& sections,
                                  const PlatformSlopeSet& slopes, const std::string& name);

// The outline in plan with its elevations: the top ring with ring slopes, else the left edges in
// order and the right edges back.
std::vector<Vec3> platformPlanOutline(const std::vector<PlatformSection>& sections, const PlatformSlopeSet& slopes);

// The outline on "VE-PLATO", the toe lines and the slope ticks on "VE-TALUDE".
void drawPlatformPlan(PlatformPen& pen, const VolAxisParams& p, const std::vector<PlatformSection>& sections,
                      const PlatformSlopeSet& slopes);

} // namespace kz
