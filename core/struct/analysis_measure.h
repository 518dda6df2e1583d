#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// A drawing object measured as the rectangle aligned with its principal segment (or as a circle).
// Every field but `valid` means something only when `valid` is set. Lengths in drawing units.
struct AnalyzedObject {
    bool valid = false;
    bool circular = false;
    Vec2 centre;
    Vec2 direction{1, 0}; // unit, pointing east (north when its east part is within 1e-12 of 0)
    Vec2 basePoint;       // on the principal segment; the centre of a circle
    double length = 0;    // along direction; a circle's diameter
    double width = 0;     // across direction; a circle's diameter
    double elevation = 0; // mean z of the vertices
    std::string typeName;
    std::string named; // the block's or alignment's name typeName ends with, as the user gave it
    std::vector<Segment> segments; // the outline, at most kAnalysisMaxSegments
};

// The type name as a person reads it: the program's words in correct Portuguese, the name of the
// user's block or alignment in it as given.
std::string shownTypeName(const AnalyzedObject& object);

// One object against the reference.
struct AnalysisRelation {
    double angle = 0;  // reference direction to object direction, counter-clockwise, in (-pi/2, pi/2]
    double offset = 0; // of the centre from the reference line, positive on its left
    double along = 0;  // of the centre's foot from the reference's base point
    double centreDistance = 0;
    double clearance = 0; // smallest gap between the outlines, never negative
    double elevationDifference = 0;
    Vec2 objectPoint, referencePoint; // where the smallest gap was found
    Vec2 footPoint;
    bool hasClearance = false;
};

struct AnalysisRow {
    int32_t id = 0;
    AnalyzedObject object;
    AnalysisRelation relation;
};

// Spread and spacing figures of sorted rows (two rows or more).
struct AnalysisSummary {
    bool hasAngleSpread = false;
    double angleSpread = 0;
    double minSpacing = 0, maxSpacing = 0;
    double misalignment = 0;
};

inline constexpr size_t kAnalysisMaxSegments = 4000;

// Measures entity or alignment `id`; a pick point makes the picked side the principal segment and
// keeps its direction even when it is the shorter side.
AnalyzedObject measureForAnalysis(Editor& editor, int32_t id, std::optional<Vec2> pickPoint = std::nullopt);

// The horizontal (east) or vertical (north) reference axis through the origin.
AnalyzedObject analysisAxis(bool vertical);

// The object against the reference: angle, offset, position along, distances, clearance. The
// smallest gap is the one every pair of segments would give; pairs whose boxes are farther apart
// than the gap found so far are not tested.
AnalysisRelation relateToReference(const AnalyzedObject& reference, const AnalyzedObject& object);

// The measurable objects of `ids` related to the reference, sorted by position along it, equal
// positions by id. For an axis the reference is moved to the centre of the object of the smallest
// measurable id first.
std::vector<AnalysisRow> analysisRows(Editor& editor, AnalyzedObject& reference, bool axis,
                                      const std::vector<int32_t>& ids);

// The summary of sorted rows; nothing for fewer than two.
std::optional<AnalysisSummary> summarizeAnalysis(const std::vector<AnalysisRow>& rows);

} // namespace kz
