/*
 * Reads what a user types for a point and finds the points it may mean. The readings are tried in
 * order: a whole number, then a full description, then leading digits. A later one is reached only
 * when the earlier does not apply or finds no description. The results point into the document's
 * own points, so they hold only while those stay in place.
 */
#include "core/document/model/typed_point.h"

#include <algorithm>
#include <limits>

#include "core/document/model/document.h"
#include "core/document/model/point_numbers.h"
#include "core/document/model/point_source.h"

namespace kz {

bool typedPointNumber(std::string_view text, int32_t& number) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t i = 0, end = text.size();
    while (i < end && blank(text[i])) ++i;
    while (end > i && blank(text[end - 1])) --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == end) return false;
    int64_t v = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        // Allows one past the int32 maximum so that -2147483648 can still be read; the range test
        // after the sign refuses +2147483648. Stopping here also keeps v far from int64 overflow.
        if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    number = int32_t(v);
    return true;
}

std::vector<const CogoPoint*> pointsAnsweringNumber(const Document& doc, int32_t number) {
    std::vector<const CogoPoint*> points;
    for (const CogoPoint& p : doc.points)
        if (p.number == number || (number >= 1 && sourceOf(doc, p) && numberOfName(recordName(doc, p)) == number))
            points.push_back(&p);
    return points;
}

std::vector<const CogoPoint*> pointsAnsweringTyped(const Document& doc, std::string_view text) {
    int32_t number = 0;
    if (typedPointNumber(text, number)) return pointsAnsweringNumber(doc, number);
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    std::vector<const CogoPoint*> points;
    for (const CogoPoint& p : doc.points)
        if (!text.empty() && p.description.size() == text.size() &&
            std::equal(text.begin(), text.end(), p.description.begin(),
                       [&](char a, char b) { return upper(a) == upper(b); }))
            points.push_back(&p);
    if (!points.empty()) return points;
    // As the COGO commands have always read it: a number followed by other text ("3a") names
    // that number when no description is spelled so.
    size_t digits = 0;
    while (digits < text.size() && (text[digits] == ' ' || text[digits] == '\t')) ++digits;
    const size_t from = digits;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    // For "3a" only "3" is passed on. A sign is not skipped above, so "-3a" finds no digits and
    // gives an empty list.
    if (digits > from && typedPointNumber(text.substr(0, digits), number)) return pointsAnsweringNumber(doc, number);
    return points;
}

} // namespace kz
