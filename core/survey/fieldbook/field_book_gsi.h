#pragma once
#include <string>
#include <string_view>

#include "core/survey/fieldbook/field_book.h"

// The Leica GSI field book: one block a line, made of words separated by blanks. A word is a
// two-digit word index (WI), three bytes of information, a unit code, a sign ('-' negative) and
// the data digits, 8 of them in GSI8 and 16 in GSI16 (whose blocks begin with '*'); both read by
// the same rule, the data running to the end of the word. Words used: 11 point number, 21
// horizontal circle, 22 zenith angle, 31 slope and 32 horizontal distance, 41/42/71 code, 81-83
// target and 84-86 station coordinates, 87 reflector and 88 instrument height.
namespace kz {

// Reads the whole file text into the book (appending). A line without WI 21 holding WI 84, 85 or
// 88 sets the station (from WI 11), the instrument height and, with WI 84 and 85, the station as
// a known point; the next observation is its backsight ('R'), the later ones side shots ('I'). A
// line with WI 81 and 82 and no WI 21 is a known point named by WI 11. A line with WI 21 is an
// observation; before any station line it is counted in skipped. WI 87 holds from its line on.
// A horizontal distance (WI 32) with a zenith angle becomes the slope distance; one whose zenith
// is within 1e-9 of 0 or pi, or that has no zenith, stays horizontal and carries no height. The
// first point of a name wins. A word the line uses whose data is no number, or a sexagesimal
// angle with 60 minutes or seconds, stops the reading with "linha N: " and what failed, keeping
// earlier lines. False with "nenhuma observacao (WI 21) encontrada no arquivo GSI" when no
// observation was read.
bool readGsi(std::string_view text, FieldBook& book, std::string& error);

// A GSI length in metres from its data text (sign and digits) and unit code: '0' metres with
// the last digit 1 mm, '1' feet with 1/1000 ft, '6' metres with 1/10 mm, '7' feet with
// 1/10000 ft, '8' metres with 1/100 mm, any other code as '0'. ok is false, and the result 0,
// when the text is not one finite decimal number.
double gsiLength(std::string_view digits, char unitCode, bool& ok);

} // namespace kz
