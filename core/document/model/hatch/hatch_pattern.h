#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace kz {

// One family of parallel lines of a hatch pattern, as a .pat family line gives it.
struct PatLine {
    double angle = 0;   // degrees, counter-clockwise from +x
    double originX = 0; // a point the family's first line passes through (pattern units)
    double originY = 0;
    double deltaX = 0;  // shift of each line's dash start along the line, against the previous line
    double deltaY = 0;  // distance from one line of the family to the next
    std::vector<double> dashes; // > 0 dash, < 0 gap of |value|, 0 dot; empty: continuous

    bool operator==(const PatLine&) const = default;
};

// A named pattern: upper-case name, a description for lists, its families in reading order
// (none for SOLID and USER).
struct HatchPattern {
    std::string name;
    std::string description;
    std::vector<PatLine> lines;

    bool operator==(const HatchPattern&) const = default;
};

// Bounds on what one pattern may ask of the drawing code: a text from outside cannot make a
// frame draw thousands of families or walk thousands of dashes per period. Lines beyond them are
// dropped and reported.
inline constexpr size_t kMaxPatternFamilies = 256;
inline constexpr size_t kMaxPatternDashes = 64;
// Largest magnitude a number of a family line may have (pattern units); beyond it the line is
// dropped, so that no later step multiplies it into an infinity or an overflowing line count.
inline constexpr double kMaxPatternNumber = 1e9;

} // namespace kz
