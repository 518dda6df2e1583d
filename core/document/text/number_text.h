#pragma once
#include <string>

// Numbers and angles as the texts shown, printed and written into reports. The digits never
// depend on the C locale or on the C runtime: the same text comes out on every platform.
namespace kz {

// The value with `decimals` digits after "." (as C's "%.*f": correctly rounded, halfway cases to
// even on the exact binary value, "-0.00" for a small negative value). A negative count means 6.
// At most 63 characters; a longer text is cut, and any count of decimals costs no more than that.
std::string formatFixed(double value, int decimals);
// formatFixed with the decimal comma a Brazilian reads ("428,4"): every number shown in a report,
// sheet or table that has no other format, and the messages that quote them. A value that rounds
// to zero has no minus ("0,000", never "-0,000").
std::string formatComma(double value, int decimals);
// A value a person reads and may type back (a dialog's field, a cell of the Properties grid): a
// whole number (within 1e-9) as its digits ("10000", "1"), any other with at most `decimals`
// decimals (3 when negative) after a decimal comma, zeros at the end dropped ("1,5", "0,013").
// parseNum reads every text it gives back to the value it shows.
std::string commaNumberText(double value, int decimals);
// The text with each decimal point of its numbers (a "." between two digits) as a comma
// ("12°30'05.2\"" -> "12°30'05,2\"", "0.123 km." -> "0,123 km."); a sentence's full stop stays.
// A number's own minus goes where only zeros follow it ("-0,000 m" -> "0,000 m"); a minus between
// two figures ("1-0") or after a letter stays.
std::string withDecimalComma(std::string text);

// printf "%.<decimals>f" appended to out without a string of its own, for writers of many
// numbers; a value that is not finite is written as 0.
void appendFixed(std::string& out, double value, int decimals);

// The value with at most `decimals` decimals: formatFixed with the zeros after the point and a bare
// point removed ("12.5", "100"). The minus stays when only zeros are left: -0.0001 with 3 reads "-0".
std::string fmtNumTrim(double value, int decimals);

// A scale of n drawing units to one unit of paper as a drawing or a report writes it, for a
// person to read (the decimal comma): "1:" and n with at most two decimals from 1 on ("1:500",
// "1:2,5"), and below 1 the enlargement it is, 1/n with at most two decimals before ":1" ("10:1"
// for 0.1, "2,5:1" for 0.4); "1:?" when n is not a finite positive number.
std::string scaleRatioText(double n);

// The value with at least `digits` significant digits (1 to 12) and no zeros after them, never
// fewer decimals than a whole number has: 14.2857 with 2 gives "14", 0.02857 "0.029", 2.5 "2.5";
// a ratio of 1e-13 or more written this way never reads 0. A value that is 0 or not finite as
// fmtNumTrim(v, 0).
std::string significantText(double value, int digits);

// significantText as a person reads a figure: the decimal comma and the whole part's thousands
// grouped by `separator` from 1.000 on ("10.000.000.000", "1.234,5", "0,0001", "-20.000"). For
// texts that are read, never typed back: parseNum reads "1.000" as one. A figure shown beside
// a field the user types into groups by a space ("10 000 000"), which no one types as a point.
std::string groupedFigureText(double value, int digits, char separator = '.');

// The value rounded to a whole number (halves away from zero) as its digits, for any finite
// double and without a negative zero ("12", "-3", "0"); "nan", "inf" or "-inf" otherwise. Where a
// count such as a station number is written, a conversion of the rounded value to an integer
// type would be undefined past that type's range.
std::string wholeNumberText(double value);

// Degrees, minutes and tenths of seconds of an angle in radians: 12d30'00.0" for 12.5 degrees.
// Seconds that would print as 60.0 carry into the minutes, minutes 60 into the degrees. An angle
// whose degrees are no finite double (beyond about 3e306 radians) reads "inf", "-inf" or "nan".
std::string formatDms(double radians);

// formatDms of the angle reduced to [0, 360) degrees; just below a full turn reads 0d00'00.0".
std::string formatAzimuth(double radians);

// The value as "%.6g" writes it (six significant digits, the exponent form when needed, "." as
// the decimal point) into the buffer, always ended by a zero byte: the text of a numeric cell.
void fmtG6(char (&buffer)[40], double value);

// The angle in radians as degrees, minutes and seconds with `decimals` decimals of the seconds
// (0 to 9; fewer count as 0, more as 9): 28°38'52.40" for 0.5 radians with 2, the degree sign
// in UTF-8 and a double quote as the seconds mark. The absolute angle is rounded once, halves
// away from zero, to whole units of the last decimal, so seconds never read 60 (359.99999
// degrees with 0 decimals reads 360°00'00"). A "-" leads for a negative angle, also when it
// rounds to zero; degrees are not reduced to a turn; at most 63 bytes. A NaN or infinite angle
// reads "nan", "inf" or "-inf".
std::string dmsText(double radians, int decimals);

} // namespace kz
