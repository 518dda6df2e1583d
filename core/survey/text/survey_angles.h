#pragma once
#include <string_view>

// Angles as survey instruments and field books write them. Every result is in radians, never
// reduced to a turn, and always finite: a text whose angle would not be refuses.
namespace kz {

// An angle in degrees, trimmed with trimQuoted; a leading "-" negates it, a leading "+" is
// dropped. The rest is cut into numbers (runs of digits and points, "," counting as a point);
// any other byte ends a number and marks the text as separated.
// - Separated, with two numbers or more: degrees, minutes and optional seconds, each a decimal
//   number ("12 30 45", "12°30'45\"", "12-30"); minutes or seconds of 60 or more refuse.
// - Otherwise only the first number counts. With packedDms it is DDD.MMSS: whole degrees before
//   the point, the digits after it padded with zeros to four, two of minutes, two of seconds and
//   any more as decimals of the seconds (12.30455 is 12°30'45.5"; 12.6 refuses, 60 minutes).
//   Without packedDms it is decimal degrees (a second point refuses).
bool parseAngle(std::string_view text, bool packedDms, double& radians);

// A number in packed degrees-minutes-seconds (DDD.MMSS) to radians, the sign kept; the minutes
// are read with a 1e-9 guard so that 0.30 is 30 minutes. Minutes or seconds past 59 are not
// refused here.
double packedDmsToRadians(double value);

// The same, refusing what no instrument writes: minutes or seconds of 60 or more (90.7 is no
// 91 degrees 10 minutes) and a value that is not finite; radians untouched then.
bool packedDmsAngle(double value, double& radians);

// The text as a number (fieldNumber) in packed degrees-minutes-seconds (packedDmsAngle, so 60
// minutes or seconds refuse) when dmsFlag is set, else in decimal degrees.
bool angleByDmsFlag(bool dmsFlag, std::string_view text, double& radians);

// The same reading by an instrument's unit code: 1 packed degrees-minutes-seconds, 2 gons, any
// other decimal degrees.
bool angleByUnitCode(int unitCode, std::string_view text, double& radians);

// The angle of a Leica GSI word from its data text (sign and digits) and its unit digit: '2' (and
// any digit not listed) gons, '3' decimal degrees, each over 100000; '4' packed degrees-minutes-
// seconds over 100000; '5' mils (6400 to the circle) over 10000. ok is false, and the result 0,
// when the data is no finite number or a '4' word is no valid DMS.
double gsiAngle(std::string_view digits, char unitCode, bool& ok);

} // namespace kz
