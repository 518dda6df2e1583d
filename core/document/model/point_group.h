#pragma once
#include <string>

#include "core/document/model/cogo_point.h"

namespace kz {

// A COGO point group is a rule, not a list: the numbers and description wildcards it
// takes and the numbers it refuses, or every point. The first group in table order
// that takes a point gives it its style, visibility and labels.
struct PointGroup {
    std::string name = "Grupo";      // compared exactly
    bool allPoints = false;          // takes every point not refused
    std::string numberRanges;        // number-range text of the numbers it takes
    std::string descriptionPatterns; // ";"-separated wildcards against the description
    std::string excludedRanges;      // number-range text of the numbers it refuses
    std::string styleName;           // point style; empty = none
    bool visible = true;             // its points are drawn and can be picked
    bool showLabels = true;

    bool contains(const CogoPoint& p) const;
};

} // namespace kz
