#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/geometry/alignment/alignment.h"

namespace kz {

class Editor;

// The readers of the typed values of the coordinate-geometry line commands. Angles come back in
// radians; azimuths are clockwise from grid north.

// The azimuth of (dx, dy) in [0, 2*pi): atan2(dx, dy).
double azimuthOf(double dx, double dy);

// "D", "U" or "DESFAZER" in any case.
bool isUndoWord(const std::string& text);

// The most numbers one list may expand to; a longer list is refused rather than built.
inline constexpr size_t kMaxPointNumbers = 100000;

// "1-10,15,20-18": ranges both ways and single numbers, ";" and blanks also separate. False,
// with `error` set, when the list would hold more than kMaxPointNumbers numbers.
bool readPointNumberList(const std::string& text, std::vector<int32_t>& out, std::string& error);

// C atoi rules (blanks, a sign, digits; 0 without digits), clamped to the int32 range.
int32_t leadingInteger(const std::string& text);

// "N;E", "N,E" or "N E"; false when the text is no such pair.
bool readNorthEast(const std::string& text, double& north, double& east);

bool readAzimuth(const std::string& text, double& azimuth);
// N/S + angle + E/W (L/O): "N45d30'15E", "s12.5w"; the angle 0 to 90 degrees ("N100E" and "N-45E"
// refuse).
bool readBearing(const std::string& text, double& azimuth);
// A clockwise angle or deflection as typed, negative values allowed.
bool readAngle(const std::string& text, double& angle);
// Metres along the alignment, or n+r whole stations of its interval plus metres.
bool readStation(const std::string& text, const Alignment& alignment, double& station);

// The answer of a distance step: a typed number, or a point measured from the command's base
// point. Returns kNext with `distance` set, kStay after printing why, or kFinish on Enter.
int32_t readDistance(const Command& command, Editor& editor, const Input& in, double& distance);

// A coordinate as a printed line reads it: 3 decimals after a decimal comma; beyond 1e15 in
// scientific notation, so that the text stays short.
std::string coordText(double value);

} // namespace kz
