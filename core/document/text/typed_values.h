#pragma once
#include <cmath>
#include <string>
#include <vector>

// Reading numbers, scales and angles as users type them (a decimal comma is accepted), and
// writing distances along an alignment as station texts.
namespace kz {

// The whole trimmed text as a number ("12,5" is 12.5, "1e3" is 1000). A text that starts like a
// number but does not end as one still leaves the converted value in `out` and answers false.
// "nan", "inf" and hexadecimal texts are refused, and so is a number too large for a double
// ("1e400"), which leaves `out` alone: every value read is finite, and "-0" reads as 0.
bool parseNum(const std::string& text, double& out);

// True when the text holds a number too large for a double ("1e400", "@1e999<45"), or one of
// magnitude `limit` or more, a decimal comma accepted; digits inside a word ("P1e400") are no
// number.
bool hasOverflowingNumber(const std::string& text, double limit = HUGE_VAL);

// A size in drawing units (a height, a marker size) as parseNum reads it: true when it is above 0
// and within the program's range (kz::kCoordinateLimit).
bool parseSize(const std::string& text, double& out);

// One side of a ratio, with an optional "H" or "V" marker at its end or start; the text is trimmed
// and stripped of the marker in place. True when the rest is a positive number.
bool parseRatioTerm(std::string& text, double& out, char& marker);

// A scale as "500", "1:500", "1/500", "500:1" or "1000H:100V"; true when positive and finite.
bool parseScale(const std::string& text, double& out);

// Decimal degrees ("12,5", "1e2") or degrees-minutes-seconds closed by their marks ("12d30'15\"",
// "12°30'", "12d30"), all of the text as kz::angleDegrees reads it: "xd", "d30", "12d30x" and
// "1e9d" refuse, and so does an angle beyond any reading (kz::beyondAnyReading: "1e300"). The result
// is in radians; "-0" is an angle of 0.
bool parseTypedAngle(const std::string& text, double& radians);
// The same angle in degrees, for the prompts that keep degrees (a block's or a hatch's rotation).
bool parseTypedDegrees(const std::string& text, double& degrees);

// The angles of a list as the tracking settings hold them ("7.5;80", "7,5 80", "12d30';45"), in
// degrees: pieces cut at ";" and blanks, each a typed angle read whole as parseTypedAngle reads
// it. False at the first piece that is no angle ("x", "12.5X", "nan"), with `bad` that piece and
// `degrees` left empty; an empty list reads as no angle.
bool parseAngleList(const std::string& text, std::vector<double>& degrees, std::string& bad);

// "%d+%.2f": whole stations and the metres past the last one. An interval of 0 or less means
// processState().stationInterval, else 20 m.
std::string stationText(double distance, double interval = 0);
// The same without trailing zeros: "1+5", "1+5.5".
std::string stationTextShort(double distance, double interval = 0);
// A station as typed: a plain number of metres ("245,3"), or "n+r", n whole stations of
// stationLength metres plus r metres ("12+5.30" is 12 x stationLength + 5.30), both parts read as
// numbers. A text that reads as one number ("1e+3") is that number. False for anything else and
// for a result that is not finite.
bool parseStationValue(const std::string& text, double stationLength, double& out);
// Kilometre and metres, "%d+%06.2f": 1234.5 is "1+234.50".
std::string kmStationText(double distance);

} // namespace kz
