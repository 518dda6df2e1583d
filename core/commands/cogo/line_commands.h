#pragma once
#include <memory>
#include <string>

#include "core/commands/api/command.h"

namespace kz {

// The line module's factory: the sixteen LINHA... commands, nothing for any other name.
std::unique_ptr<Command> makeLineTool(const std::string& name);

// Chains through given positions.
std::unique_ptr<Command> cLinePointRange();         // LINHAPTINT
std::unique_ptr<Command> cLinePointObject();        // LINHAPTOBJ
std::unique_ptr<Command> cLinePointNumber();        // LINHAPTNUM
std::unique_ptr<Command> cLineNorthEast(bool grid); // LINHANE, LINHANEM
std::unique_ptr<Command> cLineLatLon();             // LINHALATLON
// Chains by direction, station and object end.
std::unique_ptr<Command> cLineBearing(bool bearing); // LINHARUMO, LINHAAZ
std::unique_ptr<Command> cLineAngle();               // LINHAANG
std::unique_ptr<Command> cLineDeflection();          // LINHADEF
std::unique_ptr<Command> cLineStation();             // LINHAEST
std::unique_ptr<Command> cLineFromEnd();             // LINHADOFIM
// Single lines.
std::unique_ptr<Command> cLineSideShot();                // LINHABALIZA
std::unique_ptr<Command> cLineExtend();                  // LINHAEXT
std::unique_ptr<Command> cLineTangentPerp(bool tangent); // LINHATAN, LINHAPERP

} // namespace kz
