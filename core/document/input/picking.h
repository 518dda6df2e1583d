#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/view/spatial_index_check.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct Entity;

// One grip of a selected object: the entity, COGO point or alignment, which of its edit points
// (a midpoint grip: the first point of its segment), and where it is (drawing units).
struct Grip {
    int32_t objectId = 0;
    int32_t index = 0;
    bool midpoint = false;
    Vec2 point;
};

// Entity ids near p (drawing units) within aperture pixels, nearest first: scores below half
// the aperture rank by distance, the others tie there and go by id; a hatch taken by its
// inside comes after them.
std::vector<int32_t> pickNearest(Editor& editor, Vec2 p, double aperture);

// Object ids (entities, COGO points and their labels, alignments, surfaces) at p, best first,
// each once.
std::vector<int32_t> pickAt(Editor& editor, Vec2 p, double aperture);

// Gives ids (Document::assignIds) before a pick or a window selection, when a COGO point within
// reach of a pick at p (or in the window), or any surface or alignment, has none yet. A scan of
// every COGO point would cost more than the pick itself.
void assignIdsForPick(Editor& editor, Vec2 p);
void assignIdsForWindow(Editor& editor, const Box& window);

// The hover object of a point step whose command highlights what it would take.
void updateHoverPick(Editor& editor);

} // namespace kz
