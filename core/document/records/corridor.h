#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Alignment;
struct NormProfile;
struct Surface;

// A stretch of a corridor with its own typical section; metres and percent. It carries a whole
// copy of the twelve template values: the preset name only labels it.
struct CorridorRegion {
    double startStation = 0; // along the alignment
    double endStation = 0;
    std::string presetName; // typical-section preset, or the custom values' label
    double laneWidth = 3.5;
    double laneCrossfall = -2;
    double shoulderWidth = 1;
    double shoulderCrossfall = -5;
    double stripWidth = 0;
    double stripCrossfall = 2;
    double curbHeight = 0;
    int32_t stripSides = 0; // 0 both, 1 left only, 2 right only
    double cutSlope = 1;    // horizontal for 1 vertical
    double fillSlope = 1.5;
    double ditchDepth = 0;
    double ditchBottomWidth = 0.5;
};

// One computed section of a corridor: areas in m2, volumes in m3 from the row before by
// average end areas (0 on the first row).
struct CorridorStation {
    double station = 0;
    double cutArea = 0;
    double fillArea = 0;
    double cutVolume = 0;
    double fillVolume = 0;
};

// The design cross section of a corridor at one station: 15 points (47 with benches) from the
// left daylight to the right one, areas between it and the terrain, and the pavement width.
struct CorridorSection {
    std::vector<Vec3> points;
    double cutArea = 0;
    double fillArea = 0;
    double pavementWidth = 0; // lanes and shoulders of both sides
};

// A corridor along an alignment: its typical section, regions, benches and pavement, and the
// results of its last rebuild. Offsets are positive to the right of increasing station; a
// crossfall in percent gives outer = inner + crossfall / 100 x width on both sides. The fields
// up to rightEdgeId are saved with the drawing; the results from surfacingVolume on are not.
struct Corridor {
    std::string name = "COR-1";
    std::string alignmentName;
    std::string surfaceName;
    double laneWidth = 3.5;    // each side, half the platform
    double laneCrossfall = -2; // negative falls outwards
    double shoulderWidth = 1;  // 0 = none
    double shoulderCrossfall = -5;
    double ditchDepth = 0; // built only where the platform edge is in cut; 0 = none
    double ditchBottomWidth = 0.5;
    double cutSlope = 1; // horizontal for 1 vertical
    double fillSlope = 1.5;
    double sectionInterval = 10;
    double stripWidth = 0;     // level side strip beyond the shoulder; 0 = none
    double stripCrossfall = 2; // positive rises outwards
    double curbHeight = 0;     // step between the shoulder edge and the strip
    int32_t stripSides = 0;    // 0 both, 1 left only, 2 right only
    std::string presetName;    // empty = custom values
    bool superelevation = false;
    double designSpeed = 0;       // km/h; 0 = from the norm profile
    double maxSuperelevation = 0; // percent; 0 = from the norm profile
    std::vector<CorridorRegion> regions;
    double benchHeight = 0; // 0 = no benches
    double benchWidth = 2;
    int32_t benchSides = 0;        // 0 cut and fill, 1 cut only, 2 fill only
    double surfacingThickness = 0; // pavement courses, m
    double baseThickness = 0;
    double subbaseThickness = 0;
    bool cutToSubgrade = false; // earthwork measured under the pavement
    int32_t leftEdgeId = 0;     // line or polyline the lane edge follows; 0 = fixed width
    int32_t rightEdgeId = 0;

    // ---- results of the last rebuild (not saved) ----
    double surfacingVolume = 0;
    double baseVolume = 0;
    double subbaseVolume = 0;
    double pavementArea = 0;
    double cutVolume = 0;
    double fillVolume = 0;
    double length = 0;
    int32_t sectionCount = 0;
    std::vector<CorridorStation> stations;
    // Stations the last rebuild skipped because their section could not be built (the daylight
    // or the platform edge off the terrain); the volume across them is bridged by their
    // neighbours.
    std::vector<double> skippedStations;

    // The design section at a station with the template that applies there (core/design/corridor);
    // the edge lists are the plan vertices of the left and right edge objects (may be empty).
    // False when it cannot be built: off the grade or the alignment, the platform edge or a slope
    // point off the terrain, or a daylight beyond 400 m; `out` is then not to be used.
    bool sectionAt(const Alignment& alignment, const Surface& terrain, double station, const NormProfile& norm,
                   const std::vector<Vec2>& leftEdge, const std::vector<Vec2>& rightEdge,
                   CorridorSection& out) const;
};

} // namespace kz
