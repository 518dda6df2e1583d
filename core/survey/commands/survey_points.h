#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/point_numbers.h"
#include "core/survey/commands/point_names.h"
#include "core/survey/traverse/traverse.h"

namespace kz::survey {

// The drawing's point numbers as a survey command keeps them across the many points it adds:
// the one numbering rule of kz::PointNumbers, read from the drawing's points.
class PointNumbers : public kz::PointNumbers {
public:
    explicit PointNumbers(const Document& doc) : kz::PointNumbers(doc.points) {}
};

// The name of the first station or side shot of an adjusted traverse whose coordinates or
// height are no finite numbers within the program's range (kz::inCoordinateRange): what
// observations no reading refused can still compute; empty when every point can be drawn.
// A traverse with one is neither drawn nor reported.
std::string firstPointOutOfRange(const TraverseResult& result);

// A point a survey command adds under the name its file gives it.
struct NamedPoint {
    std::string name;
    double easting = 0, northing = 0, elevation = 0;
    std::string description;
};

// Adds the points to the drawing as COGO points, in order, and returns their numbers, by the
// one rule of every import (PointNumbers::keepName): a name that spells a number no point holds
// becomes the point's number, its description as given; every other point takes the next free
// number once those are set aside, its name going ahead of its description
// (describedWithName); those whose name spelled a number already held count in
// numbers.renumbered(). With no free number left a point gets 0 and is not added. With a file,
// each point records that file and its name (point_source.h), whatever number it gets.
std::vector<int32_t> addNamedPoints(Document& doc, const std::vector<NamedPoint>& points, PointNumbers& numbers,
                                    const SourceFile* from = nullptr);

} // namespace kz::survey
