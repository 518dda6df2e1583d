#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/document/model/cogo_point.h"

// The one rule by which a new COGO point gets its number, whatever adds it (a command, a paste, a
// copy, an import): one more than the highest number in use (1 without points; numbers below 1
// never lower it) while that is a 32-bit number, else the lowest free number from 1 up. The
// numbers in use are read once, so that adding many points asks "is it taken" and "what comes
// next" without a pass over every point per new point. A number handed out is never one a point
// holds: two points of one number would be one name for two places.
namespace kz {

class PointNumbers {
public:
    PointNumbers() = default;
    explicit PointNumbers(const std::vector<CogoPoint>& points);

    bool taken(int32_t number) const { return taken_.count(number) != 0; }
    // The number the next new point gets; 0 once every number from 1 up is taken (a drawing
    // cannot hold that many points, but a caller refuses on 0 before it adds anything).
    int32_t next();
    // next(), marked as taken; 0 (nothing marked) when none is left.
    int32_t take();
    // The wanted number when it is 1 or more and free, else take(); marked as taken either way.
    int32_t keepOrTake(int32_t wanted);
    // Marks a number as held (a point kept with its own number).
    void add(int32_t number);
    // Whether `count` more numbers can still be handed out: the check a caller makes before it
    // adds the first of many points, so that a refusal leaves the drawing as it was.
    bool roomFor(uint64_t count) const;

private:
    std::unordered_set<int32_t> taken_;
    int32_t highest_ = 0;
    int32_t lowestFree_ = 1; // no number below it is free: the search goes on from here
    uint64_t positive_ = 0;  // taken numbers of 1 or more
};

} // namespace kz
