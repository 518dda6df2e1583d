#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace kz {

struct CogoPoint;
struct Document;

// The point number a typed text names: the whole text a decimal integer (blanks around it, an
// optional sign, leading zeros: "0000000003" names 3) from -2147483648 to 2147483647; false for
// anything else ("12a", "2147483648", empty), which names no number rather than the nearest one.
bool typedPointNumber(std::string_view text, int32_t& number);

// The points a typed point number answers to, in drawing order: the point holding that number
// and every point whose file recorded it under a name spelling that number (numberOfName) while
// it now holds another (the number was taken when it was read, or the user renumbered it since).
// Two of them are two readings of the number: the command asks which (candidateQuestion), or
// says which it took.
std::vector<const CogoPoint*> pointsAnsweringNumber(const Document& doc, int32_t number);

// The points a point typed at a command answers to, the one reading of every command that picks a
// point by what the user types: a number (typedPointNumber) names the points pointsAnsweringNumber
// gives; any other text the points whose description it spells whole (ASCII case aside), else,
// where it begins with digits ("3a"), the points that number answers to. More
// than one: the command asks which (candidateQuestion), or says which it took.
std::vector<const CogoPoint*> pointsAnsweringTyped(const Document& doc, std::string_view text);

} // namespace kz
