#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/model/cogo_point.h"
#include "core/document/model/terrain_surface.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct Document;
struct PointGroup;

// The point group a surface is built from: the last group bearing that exact name, or null
// (every COGO point) for an empty or unknown name.
const PointGroup* surfaceSourceGroup(const Document& doc, const std::string& groupName);

// Positions in `points` of the elevation outliers among them: points whose height departs from
// the median of their Delaunay neighbours by more than max(0.01, 1.4826 MAD) k and by more than
// minDiff. Points with fewer than 3 neighbours are never outliers.
std::vector<int32_t> elevationOutliers(const std::vector<Vec3>& points, double k, double minDiff);

// The same for the editor's drawing (terrain_surface.h).
int terrainSurfaceIndex(const Editor& editor);

} // namespace kz
