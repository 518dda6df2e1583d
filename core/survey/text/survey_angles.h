#pragma once
#include <string_view>

#include "core/document/text/angle_text.h"

// Angles as survey instruments and field books write them, each text read whole by the one rule
// of angle texts (kz::angleDegrees). Every result is in radians, never reduced to a turn, and
// within kMostAngleTurns turns either way (kz::beyondAnyReading): a text whose angle would not be
// refuses.
namespace kz {

// An angle in degrees as angleDegrees reads it with every kind of part, "," a decimal point:
// a lone number ("12.5", "12.30455" with packedDms: DDD.MMSS, 12.6 refusing for its 60 minutes),
// or degrees, minutes and seconds ("12 30 45", "12°30'45\"", "12-30", "12:30"). "15O.1143",
// "1.1a", "1e9" with packedDms, "nan", an empty text and a fourth number refuse.
bool parseAngle(std::string_view text, bool packedDms, double& radians);

// A number in packed degrees-minutes-seconds (DDD.MMSS) to radians, the sign kept; the minutes
// are read with a 1e-9 guard so that 0.30 is 30 minutes. Minutes or seconds past 59 are not
// refused here.
double packedDmsToRadians(double value);

// The same, refusing what no instrument writes: minutes or seconds of 60 or more (90.7 is no
// 91 degrees 10 minutes) and a value that is not finite; radians untouched then.
bool packedDmsAngle(double value, double& radians);

// The text as one lone number, all of it (angleDegrees with no parts, "." the only point): packed
// degrees-minutes-seconds in plain digits (60 minutes or seconds refuse) when dmsFlag is set,
// else decimal degrees; "90.3 x", "1e9" packed and "12.5 g" refuse.
bool angleByDmsFlag(bool dmsFlag, std::string_view text, double& radians);

// The same reading by an instrument's unit code: 1 packed degrees-minutes-seconds, 2 gons, any
// other decimal degrees.
bool angleByUnitCode(int unitCode, std::string_view text, double& radians);

// The angle of a Leica GSI word from its data text (sign and digits) and its unit digit: '2' (and
// any digit not listed) gons, '3' decimal degrees, each over 100000; '4' packed degrees-minutes-
// seconds over 100000; '5' mils (6400 to the circle) over 10000. ok is false, and the result 0,
// when the data is not one whole number, a '4' word is no valid DMS or the angle is beyond any
// reading (beyondAnyReading).
double gsiAngle(std::string_view digits, char unitCode, bool& ok);

} // namespace kz
