#pragma once
#include "core/geometry/base/fnv_hash.h"
#include "core/paint/recording_painter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kz {

// Where the calls of a recording can leave pixels, and a stamp of what they draw: what a frame
// needs to tell which parts of the screen differ from the previous frame.

// One box per call, in the recording's pixels: empty for calls that only set state (pen, weight,
// clip, smoothing). A stroke's box grows by kJoinReach pen widths (round joins and mitres of the
// usual angles), every box by two pixels of smoothing; a text spans its advance as measure gives it,
// plus a quarter em, from 1.25 em above its baseline to 0.5 em below, a turned text the square
// of that reach around its anchor; the clip in force cuts every box; a box that cannot be told
// covers everything. The measuring painter's weight is left regular.
void recordedExtents(const std::vector<RecPainter::Op>& ops, Painter& measure, std::vector<Box>& boxes);

// Mixes one recorded call, all it draws with, into a stamp.
void mixRecordedOp(FnvWords& h, const RecPainter::Op& op);

// Stamp of the calls [from, to): their kinds, numbers, colours, texts and image pixels.
uint64_t recordedStamp(const std::vector<RecPainter::Op>& ops, size_t from, size_t to);

// Replays the calls [from, to) onto target, leaving out every drawing call whose box misses
// `within`; calls that set state are always replayed.
void replayWithin(const std::vector<RecPainter::Op>& ops, const std::vector<Box>& boxes, size_t from, size_t to,
                  const Box& within, Painter& target);

} // namespace kz
