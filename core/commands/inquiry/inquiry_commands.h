#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/geometry/base/vec.h"

namespace kz {

struct Document;
struct Entity;

// DIST: distance, components, angle and azimuth between two points, and the slope on the
// first surface.
std::unique_ptr<Command> cDist();
// ID: coordinates of a point and its height on the first surface.
std::unique_ptr<Command> cId();
// AREA: area and perimeter of clicked vertices, or of a picked polyline or circle.
std::unique_ptr<Command> cArea();
// LISTAR: one line of properties per selected entity, at most kListLimit of them.
std::unique_ptr<Command> cList();

inline constexpr size_t kListLimit = 20;

// The family by canonical name: DIST, ID, AREA and LISTAR; nothing for any other name.
std::unique_ptr<Command> makeInquiryCommands(const std::string& name);

// Half the absolute shoelace sum of the ring (closed implicitly).
double ringArea(const std::vector<Vec2>& ring);
// The line LISTAR prints for one entity.
std::string listLine(const Entity& e);

} // namespace kz
