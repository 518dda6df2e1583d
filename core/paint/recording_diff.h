#pragma once
#include "core/paint/recording_painter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kz {

// The drawing calls of a recording as two frames compare them: for each call that draws, a
// stamp of the call together with the state it is drawn in (pen, weight, clip, smoothing), and
// its box (recordedExtents). Calls that only set state have no entry of their own.
struct DrawnCalls {
    std::vector<uint64_t> stamps;
    std::vector<Box> boxes;
};

// The drawing calls among ops [from, to), with their boxes from recordedExtents.
void drawnCalls(const std::vector<RecPainter::Op>& ops, const std::vector<Box>& boxes, size_t from, size_t to,
                DrawnCalls& out);

// The boxes of the calls that one list has and the other has not, by the shortest edit between
// the two (calls found in both, in the same order, leave the same pixels and need no drawing):
// the old boxes of calls gone, the new boxes of calls added. False, with nothing added, when more
// than maxEdits calls differ: then everything the lists cover is taken as changed.
bool changedCalls(const DrawnCalls& before, const DrawnCalls& after, size_t maxEdits, std::vector<Box>& out);

// The boxes of every call between the longest common head and tail of the two lists, old and new:
// all that can differ when changedCalls gave up. Calls in the common head and tail are the same
// calls in the same order, so outside these boxes both lists leave the same pixels.
void changedSpan(const DrawnCalls& before, const DrawnCalls& after, std::vector<Box>& out);

} // namespace kz
