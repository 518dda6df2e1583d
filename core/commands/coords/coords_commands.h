#pragma once
#include <memory>

#include "core/commands/api/command.h"

namespace kz {

struct Document;

// MAPCORD: the coordinate-system dialog when dialogs are allowed, else the drawing's coordinate
// system from the command line (kind, UTM zone and hemisphere, central meridian, or an EPSG code).
std::unique_ptr<Command> cMapCord();
// DISTTOPO: UTM grid distance against the distance on the ground between two points.
std::unique_ptr<Command> cDistTopo();

// The place whose defaults a newly chosen kind of system takes: the centre of a georeferenced
// drawing as latitude and longitude, else latitude -15, longitude -47 (the middle of Brazil).
void crsReferencePlace(const Document& doc, double& lat, double& lon);

// The mean height proposed for a line: the first surface (name without "+") with a height at
// both ends, else the COGO points at either end, else 0.
double lineHeightDefault(const Document& doc, Vec2 a, Vec2 b);

} // namespace kz
