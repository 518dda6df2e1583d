#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

// The toolkit every drainage drawing shares: a pen that stamps plain entities with a layer and a
// colour into a drawing, the layer operations and the recurring pieces of the detail drawings.
// Nothing keeps state; every call adds its entities at once (undo is the caller's). Detail
// drawings are at full size in metres for a 1:25 sheet, so the fixed sizes below are metres.
namespace kz {

struct Document;

// Text justification codes used by the drainage drawings (10 x vertical + horizontal).
inline constexpr int32_t kDrnLeftBase = 0, kDrnCentreBase = 1, kDrnLeftMiddle = 20, kDrnCentreMiddle = 21,
                        kDrnRightMiddle = 22;

struct DrnPen {
    Document* doc;
    std::string layer;
    int32_t colour = 256; // ACI; 256 by layer

    void line(Vec2 a, Vec2 b) const;
    // Nothing for fewer than two points; linetype empty = by layer.
    void polyline(const std::vector<Vec2>& points, bool closed, const std::string& linetype = {}) const;
    void circle(Vec2 centre, double radius) const;
    void lowerHalfArc(Vec2 centre, double radius) const; // from pi to 2 pi
    // colour -1 = the pen's.
    void text(Vec2 position, const std::string& text, double height, int32_t justification, double rotation,
              int32_t colour = -1) const;
    void solid(const std::vector<Vec2>& polygon) const; // a "SOLID" hatch
    // The water-level mark over [x1, x2] at y: the line and a small triangle pointing down on it.
    void waterLevel(double x1, double x2, double y) const;
    // The line and its hatching ticks.
    void groundLine(Vec2 a, Vec2 b) const;
    // The plan symbol of a node type centred on the point, of half-size `size`.
    void nodeSymbol(int32_t type, Vec2 centre, double size) const;
};

// The layer of that exact name; a new one gets the colour and, when given, the linetype. An
// existing layer is left as it is.
void ensureStyledLayer(Document& doc, const std::string& name, int32_t colour, const std::string& linetype);
// The plan layer of a section type with its colour ("DASHED" for the closed sections).
void ensureSectionLayer(Document& doc, int32_t sectionType);
// The eight "DRN-DETALHE" layers of the detail drawings.
void ensureDetailLayers(Document& doc);

// One hatch of those loops (origin at the first point), pattern and scale, colour by layer.
void addDetailHatch(Document& doc, const std::vector<std::vector<Vec2>>& loops, const std::string& pattern,
                    double scale, const std::string& layer);
// An aligned dimension of lines, two solid arrowheads and a text, offset along the unit vector
// `direction`; an empty text reads the length in centimetres. Nothing between equal points.
void drnDimension(Document& doc, Vec2 p1, Vec2 p2, Vec2 direction, double offset, const std::string& text);
// The slope triangle of a side slope 1:z hanging from a point on it.
void drnSlopeMark(Document& doc, Vec2 point, double z);
// A leader from the target to the elbow with the non-empty lines on its shoulder.
void drnLeaderNote(Document& doc, Vec2 target, Vec2 elbow, const std::vector<std::string>& lines, bool toRight);
// "DETALHE n", the title and the subtitle under everything added from entity index firstEntity
// on; the subtitle's baseline y, or 0 when nothing was added.
double drnDetailTitle(Document& doc, size_t firstEntity, int32_t number, const std::string& title,
                      const std::string& subtitle);
// A gravel texture of small circles inside the polygon, clear of the exclusion circles (x, y, r).
void drnGravelFill(Document& doc, const std::vector<Vec2>& polygon, const std::vector<Vec3>& exclusions, double size);
// The union of the boxes of the entities from index firstEntity on (the empty box when none).
Box drnExtentsFrom(const Document& doc, size_t firstEntity);

// centre + radius (cos t, sin t) for t from a0 to a1 in `segments` steps; a full turn leaves out
// the last point, which would repeat the first.
std::vector<Vec2> drnArcPoints(Vec2 centre, double radius, int32_t segments, double a0, double a1);
// The corners (p.x, p.y), (q.x, p.y), (q.x, q.y), (p.x, q.y).
std::vector<Vec2> drnRect(Vec2 p, Vec2 q);
// The lining's name upper-cased (ASCII letters only), after "TUBO DE " unless it already begins with "TUBO".
std::string drnPipeLabel(const std::string& liningName);

} // namespace kz
