#pragma once
#include <string_view>

// Angles, latitudes and longitudes as files and people write them, read whole by one rule: a
// text is one angle in full or none, never the number it begins with ("15O.1143", "1.1a" and
// "nan 30 00" are no angle, where a reader that takes what it can found 15°00'07", 1°10' and 30°).
namespace kz {

// What may stand between the numbers of an angle written in degrees, minutes and seconds.
enum class AngleParts {
    None,  // a lone number only: what instruments and their collectors write
    Marks, // each number closed by its mark before the next ("12d30'15", "12°30'"): what people type
    Any,   // marks, or blanks, or ":" or "-" touching both numbers ("12 30 45", "12:30", "12-30")
};

struct AngleNotation {
    bool packed = false; // a lone number is DDD.MMSS rather than decimal
    AngleParts parts = AngleParts::Any;
    bool decimalComma = true; // "," is a decimal point as "." is
};

// The text as one angle, in degrees (in the unit of the file for a lone number: gons, mils), or
// false with degrees left alone. Blanks around it are dropped, and quotes too when it begins with
// one ("'90'"); a "+" or "-" may lead.
// - A lone number: with notation.packed, DDD.MMSS in plain digits and at most one point (whole
//   degrees, then two digits of minutes, two of seconds and any more as decimals of the seconds;
//   minutes or seconds of 60 refuse); otherwise the decimal number every reader of numbers reads
//   (kz::decimalPrefix: its exponent too), all of the text.
// - Unless notation.parts is None: up to three numbers of digits and one point, only the last
//   with decimals, each its mark after it or parted from the next as notation.parts allows.
//   Degrees: "°", "º", "d", "graus", "grau"; minutes: "'", "′", "’", "´", "min", "minutos";
//   seconds: "\"", "''", "″", "”", "seg", "segundos" (words in either case; the Latin-1 degree
//   and ordinal bytes too). A mark sets the place of its number ("30'" is half a degree), places
//   only go forward, minutes and seconds are below 60. One number whose mark is the degrees' is a
//   lone number ("90°").
// Anything else refuses: a letter in a number or between numbers, an exponent in a part ("1e9d"),
// "nan", "inf", a fourth number, a mark twice, a separator at the end, an empty text, a result
// that is not finite.
bool angleDegrees(std::string_view text, const AngleNotation& notation, double& degrees);

// An instrument reads an angle within a turn, and a person types one of a few turns at most; one
// of ten thousand turns and more (1e9 degrees) keeps no digit of the direction meant.
inline constexpr double kMostAngleTurns = 1e4;

// Whether an angle in radians is one nobody reads or types: beyond kMostAngleTurns turns either
// way, or no number at all. Every reader of angle texts refuses it.
bool beyondAnyReading(double radians);

// A latitude or longitude in decimal degrees: an angle as angleDegrees reads it with every kind
// of part (a plain number, "-23.5", "2.35E+01", or degrees, minutes and seconds "23 30 00",
// "23°30'00\"", "23 graus 30 min"), with a hemisphere letter or word at either end giving the sign
// (N, S, E, W, L, O, Norte, Sul, Leste, Oeste, North, South, East, West; S, O and W negative); a
// written sign must agree with it ("-1.75S" is -1.75, "-1.75N" and "+1.75S" refuse). A hemisphere of the other axis,
// one at both ends, anything else angleDegrees refuses, or a value beyond 90 (180 for a
// longitude) fail, degrees left alone.
bool parseLatLon(std::string_view text, bool longitude, double& degrees);

} // namespace kz
