#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/survey/memorial/memorial_data.h"

namespace kz {

struct Document;

// The memorial vertices of the polyline with that id: its vertices (a closing duplicate within
// 1e-9 m dropped), turned to run clockwise (or counter-clockwise when the settings say so; a
// zero area counts as clockwise), rotated so that the settings' first vertex (clamped to 1..n,
// counted in that order) comes first, named with the prefix, each with the plane azimuth and
// distance of its side and that side's neighbour line; its height is the vertex's own
// (vertexHeight: its COGO point's, else the polyline's, else the first surface's). Empty when the id names no polyline of
// three vertices or more (two may remain after dropping the duplicate: callers check).
std::vector<MemorialVertex> memorialVertices(const Document& doc, int32_t polylineId);

// The place of each memorial vertex, in memorial order, in the polyline's ring (the index of its
// vertex, a closing duplicate dropped): how a side is found again where a ring visits one spot
// twice. Empty where memorialVertices is.
std::vector<size_t> memorialRingPlaces(const Document& doc, int32_t polylineId);

// |shoelace area| of the vertices, last joined to first (m²), and the sum of their distances.
double memorialPlaneArea(const std::vector<MemorialVertex>& vertices);
double memorialPlanePerimeter(const std::vector<MemorialVertex>& vertices);

} // namespace kz
