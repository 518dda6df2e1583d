#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/design/grading/balance_verdict.h"
#include "core/design/grading/slopes/slope_projection.h"
#include "core/geometry/alignment/section.h"
#include "core/geometry/base/vec.h"

// The levelling of areas: the eight methods that shape an area's design surface, the remembered
// method with its variables, and what levelling one area gives. design(p) = designLevel + rel(p).
namespace kz {

struct Surface;

namespace grading {

// The method and its variables; lengths in metres, slopes in percent unless said.
struct LevelSettings {
    int32_t method = 0;           // index into levelMethodNames
    double baseLevel = 0;         // design level at the centroid, methods 0-5
    double slopeX = 0;            // %, rising toward east, method 1
    double slopeY = 0;            // %, rising toward north, method 1
    double fallSlope = 2.0;       // %, methods 2-5
    double fallAzimuth = 0;       // degrees clockwise from north, method 2; orients the sections
    double heightOverTerrain = 0; // method 7
    double gridSpacing = 5.0;     // levelling grid
    double cutSlope = 1.0;        // H:1V
    double fillSlope = 1.5;       // H:1V
    double swellFactor = 1.0;     // compensated level: cut x factor = fill
    bool compensated = true;      // find the compensated level instead of using baseLevel
    bool gridLabels = true;
    bool slopesToTerrain = false;
    bool modifiedTerrain = false;
    bool summaryTable = true;
    bool sectionGraphs = true;
    int32_t sectionDirection = 0;   // 0 automatic, 1 perpendicular to the main axis, 2 radial
    int32_t radialCount = 4;        // 1..36
    double sectionInterval = 0;     // 0 = automatic
    double sectionExaggeration = 0; // 0 = automatic
    bool operator==(const LevelSettings&) const = default;
};

inline constexpr std::array<const char*, 8> levelMethodNames = {
    "Plano horizontal",
    "Plano inclinado (declividade X e Y)",
    "Uma agua (caimento numa direcao)",
    "Duas aguas (cumeeira no eixo maior)",
    "Ponto alto no centro (4 aguas)",
    "Ponto baixo no centro (drenagem)",
    "Pelas cotas dos vertices (plano ajustado)",
    "Acompanhar o terreno (+ altura)",
};

// The method's text; "Plano horizontal" for a method outside 0..7, which levels as method 0.
const char* levelMethodName(int32_t method);

// How the compensated level was found.
enum class LevelSearch {
    None,          // not compensated: the level was given
    Complete,      // the search ran to its end
    Stopped,       // a trial with slopes failed: the level is where it stopped
    BracketFailed, // no trial with slopes could be measured: the level of the grid nodes was kept
};

// What levelling one area gives. A result whose ok is false has every other field at zero.
struct LevelResult {
    double designLevel = 0; // added to rel: base level, 0, height over terrain or compensated
    double cutVolume = 0;   // m3, of the area's volume row
    double fillVolume = 0;  // m3
    double area = 0;        // m2, plan area of the outline
    int32_t nodeCount = 0;
    std::string surfaceName; // "NIV-" + number
    bool ok = false;
    std::vector<SectionResult> sections; // in creation order
    double sectionHalfWidth = 0;
    bool radialSections = false;
    LevelSearch search = LevelSearch::None;
    std::string volumeError;    // why the area's volume row could not be computed; empty when it was
    std::string pendingSurface; // the modified terrain left for the caller to build; empty when none
    // With a compensated level: cut x factor against fill as the area's volume row measured them
    // on the surface built, and whether they balanced.
    bool compensated = false;
    BalanceVerdict balance;
    SlopeCensus slopes; // how the slope rays of the final level ended, when slopes were asked
    // What else the caller says after the area's line, each one line without its "; ": the
    // balance not met, the outline off the terrain, slopes that end short of it or failed.
    std::vector<std::string> notes;
};

// The relative level the chosen method gives over the plan, about the reference point c (the
// centroid). Every constant is computed here and held by value, so a later change of the parameters
// leaves the function as it is; method 7 holds the terrain by reference (it must outlive the
// function). outline z is read only by method 6, where |z| < 1e-12 counts as no elevation.
std::function<double(Vec2)> levelRel(const LevelSettings& params, const std::vector<Vec3>& outline, Vec2 c,
                                     const Surface& terrain);

// The unit direction of the longest plan edge (closing edge included, the first of equal ones);
// (1, 0) when it is 1e-9 or shorter or there is no edge.
Vec2 longestEdgeDirection(const std::vector<Vec2>& outline);

} // namespace grading
} // namespace kz
