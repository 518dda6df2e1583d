#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "core/geometry/base/vec.h"

namespace kz {

struct Document;
struct Entity;

// The id of the first platform one of whose alignments is named `name`, 0 when none; style,
// when given, receives that platform's drawing style.
int platformUsingAlignment(const Document& doc, const std::string& name, int* style = nullptr);
// The platform the selected objects belong to, looking at no more than limit of them in id order:
// a marker with the platform's number in a group, layer, alignment or surface name, or a layer
// named for one of a platform's alignments. Without a match and not exact, the drawing's only
// platform; else 0.
int platformOfSelection(const Document& doc, const std::set<int32_t>& selection, bool exact, size_t limit);
// The platform of the selection for panels and the ribbon: exact, at most 40 objects looked at,
// 0 when nothing is selected or the drawing has no platform.
int selectedPlatformId(const Document& doc, const std::set<int32_t>& selection);
// The platform whose centre line, side line or contour is selected (ids in ascending order, records
// in key order), or 0.
int platformOfSelectedGeometry(const Document& doc, const std::set<int32_t>& selection);
// The platform whose axis alignment (its an0) passes nearest p, with p's station on it; equal
// distances keep the platform whose key sorts first; 0 when none.
int nearestPlatformStation(const Document& doc, Vec2 p, double& station);
// The alignment a platform stake mark stands for; 0 for any other entity.
int32_t platformAxisOfStake(const Document& doc, const Entity& e);

} // namespace kz
