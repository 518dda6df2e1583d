#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// Number-range texts such as "1-100,250": items separated by comma, semicolon or space,
// each a number or a range "a-b" (either order) split at the first "-" that is not the
// item's first character; each side is read like C atoi (blanks and sign allowed,
// stops at the first non-digit, no digits is 0), saturated to the int32 range.

// True when an item equals the number or a range item holds it. An empty text holds nothing.
bool numberInRanges(std::string_view text, int32_t number);

// A range text read once, for testing many numbers against it: the same answers as
// numberInRanges on the text it was read from.
struct NumberRangeSet {
    std::vector<int32_t> bounds; // lo, hi pairs, sorted and merged
    bool holds(int32_t number) const;
};
NumberRangeSet readNumberRanges(std::string_view text);

// Sorts and deduplicates numbers in place and writes them canonically: ascending,
// comma-separated, runs of three or more as "first-last", runs of two as two numbers.
std::string numberRangesText(std::vector<int32_t>& numbers);

// The canonical text of the numbers of `text` plus `add` minus every number of `remove`.
// Ranges stay ranges however wide they are.
std::string editNumberRanges(std::string_view text, const std::vector<int32_t>& add,
                             const std::vector<int32_t>& remove);

} // namespace kz
