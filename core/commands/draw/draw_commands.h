#pragma once
#include "core/commands/api/dialog.h"
#include <memory>
#include <string>

#include "core/commands/api/command.h"
#include "core/host/process_state.h"
#include "core/geometry/base/vec.h"

namespace kz {

// LINHA (false) and PLINE (true): chained points with undo of the last one and closing.
std::unique_ptr<Command> cLine(bool polyline);
// ARCO: an arc through three points.
std::unique_ptr<Command> cArc();
// TEXTO: lines of text below each other at a picked point.
std::unique_ptr<Command> cText();
// PONTO: point entities until Enter.
std::unique_ptr<Command> cPoint();
// ZOOM: extents, a window or a factor.
std::unique_ptr<Command> cZoom();
// VISTA: plan or a 3D preset by name.
std::unique_ptr<Command> cVista();
// EXAGERO3D: the vertical exaggeration of the 3D view, which it shows.
std::unique_ptr<Command> cExaggeration();
// The vertical exaggeration's field, as EXAGERO3D's form and its typed answer refuse it.
DialogField verticalExaggerationField(double value);

// The commands above and the shapes of shape_commands.h by canonical name (LINHA, PLINE, ARCO,
// TEXTO, PONTO, ZOOM, VISTA, EXAGERO3D, CIRCULO, RETANGULO, POLIGONO); nothing else.
std::unique_ptr<Command> makeDrawCommands(const std::string& name);

// Text height and rotation (radians) of TEXTO: they belong to the run, so each TEXTO starts
// with the values of the one before.
TextCommandValues& textCommandValues();

// The arc through p1, p2 and p3, counter-clockwise from start to end (radians in [0, 2 pi)) and
// passing through p2; false when the points are collinear.
bool arcThroughPoints(Vec2 p1, Vec2 p2, Vec2 p3, Vec2& centre, double& radius, double& start, double& end);

} // namespace kz
