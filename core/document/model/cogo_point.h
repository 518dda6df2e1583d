#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace kz {

// A surveyed point; held in Document::points, apart from the entities.
struct CogoPoint {
    int32_t number = 0;      // shown to the user; not forced to be unique
    double easting = 0;      // x, metres
    double northing = 0;     // y, metres
    double elevation = 0;    // z, metres
    std::string description; // UTF-8
    int32_t id = 0;          // document object id; 0 until assigned
    // Which file drew the point (point_source.h): 1 and up an index into Document::pointSources
    // counted from 1, kNoSource when no file recorded it, kSourceUnknown when it was read from a
    // drawing saved before points kept their source.
    int32_t source = 0;
    // The name that file gave it (recordName): above 0 the number it spelt, below 0 an entry of
    // its source's names, 0 none. The user's later changes of number or description leave it.
    int32_t record = 0;
    // What a survey measured of the point beyond its place (point_mark.h): 1 and up an index into
    // Document::pointMarks counted from 1, 0 none. Like the record, it stays with the point
    // whatever number the point is given.
    int32_t mark = 0;
};

// Whether an elevation is a height someone gave the point: the survey commands and the imports
// store 0 for a point nobody levelled, so 0 means "no height" wherever a point's height is used
// as known (a traverse's control, a boundary vertex's altitude).
inline bool isGivenHeight(double elevation) { return std::fabs(elevation) >= 1e-9; }

} // namespace kz
