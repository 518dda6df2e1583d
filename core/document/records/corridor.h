#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kz {

// A stretch of a corridor with its own typical section; metres and percent.
struct CorridorRegion {
    double start = 0; // along the alignment
    double end = 0;
    std::string model; // typical-section model
    double laneWidth = 3.5;
    double laneCrossfall = -2;
    double shoulderWidth = 1;
    double shoulderCrossfall = -5;
    double stripWidth = 0;
    double stripCrossfall = 2;
    double kerbStep = 0;
    int32_t stripSides = 0; // 0 both, 1 left only, 2 right only
    double cutSlope = 1;    // horizontal for 1 vertical
    double fillSlope = 1.5;
    double ditchDepth = 0;
    double ditchBottomWidth = 0.5;
};

// A corridor along an alignment: its typical section and regions. The design code builds
// its surfaces and sections from this definition.
struct Corridor {
    std::string name = "COR-1";
    std::string alignment;
    std::string surface;
    std::string model;         // typical-section model
    double laneWidth = 3.5;    // each lane, half the platform
    double laneCrossfall = -2; // negative falls outwards
    double shoulderWidth = 1;
    double shoulderCrossfall = -5;
    double ditchDepth = 0; // 0 = no ditch
    double ditchBottomWidth = 0.5;
    double cutSlope = 1;
    double fillSlope = 1.5;
    double sectionInterval = 10;
    double stripWidth = 0;     // level side strip; 0 = none
    double stripCrossfall = 2; // positive rises outwards
    double kerbStep = 0;
    int32_t stripSides = 0; // 0 both, 1 left only, 2 right only
    bool superelevation = false;
    double designSpeed = 0;       // km/h; 0 = from the norm profile
    double maxSuperelevation = 0; // percent; 0 = from the norm profile
    double bermHeight = 0;        // 0 = no berms
    double bermWidth = 2;
    int32_t bermsIn = 0;      // 0 cut and fill, 1 cut only, 2 fill only
    double surfaceCourse = 0; // pavement thicknesses, m
    double baseCourse = 0;
    double subBase = 0;
    bool earthworkToSubgrade = false;
    int32_t leftEdgeId = 0; // polyline the edge follows; 0 = fixed width
    int32_t rightEdgeId = 0;
    std::vector<CorridorRegion> regions;
};

} // namespace kz
