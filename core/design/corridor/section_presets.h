#pragma once
#include <string>
#include <vector>

namespace kz {

// A built-in typical section: widths in m, crossfalls in %, slopes horizontal for 1 vertical.
struct SectionPreset {
    std::string name;
    double laneWidth = 0;
    double laneCrossfall = 0;
    double shoulderWidth = 0;
    double shoulderCrossfall = 0;
    double ditchDepth = 0;
    double ditchBottomWidth = 0;
    double cutSlope = 0;
    double fillSlope = 0;
    double stripWidth = 0;
    double stripCrossfall = 0;
    double curbHeight = 0;
    std::string description;
};

// The ten presets in their fixed order; made on first use, alive until the program ends.
const std::vector<SectionPreset>& sectionPresets();

} // namespace kz
