/*
 * Hands out point numbers from a set of those in use, with the highest one and the count of
 * positive ones kept beside it. Every way of taking a number ends in add(), which keeps the three
 * in step. The free functions read a number out of a name, word the messages and check a number
 * asked for against the points themselves.
 */
#include "core/document/model/point_numbers.h"

#include <cmath>
#include <limits>

#include "core/document/text/number_text.h"

namespace kz {

PointNumbers::PointNumbers(const std::vector<CogoPoint>& points) {
    taken_.reserve(points.size() * 2 + 16);
    for (const CogoPoint& p : points) add(p.number);
}

int32_t PointNumbers::next() {
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    // With 3 and 10 held this gives 11, leaving the gaps alone. Only once 2147483647 is held does
    // the search for gaps start; lowestFree_ can just move up, since numbers are never released.
    if (highest_ < top) return highest_ + 1;
    while (lowestFree_ < top && taken(lowestFree_)) ++lowestFree_;
    return taken(lowestFree_) ? 0 : lowestFree_;
}

int32_t PointNumbers::take() {
    const int32_t n = next();
    if (n != 0) add(n);
    return n;
}

int32_t PointNumbers::keepOrTake(int32_t wanted) {
    if (wanted >= 1 && !taken(wanted)) {
        add(wanted);
        return wanted;
    }
    // A wanted number below 1 is no number to keep, so replacing it is not counted as a
    // renumbering.
    if (wanted >= 1) ++renumbered_;
    return take();
}

int32_t PointNumbers::takeFrom(int32_t from) {
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    // Numbers are handed out from 1, as take() hands them out: 0 is the "none" this returns.
    int32_t n = from < 1 ? 1 : from;
    while (n < top && taken(n)) ++n;
    // The loop also stops at the largest number without knowing whether it is free.
    if (taken(n)) return 0;
    add(n);
    return n;
}

int32_t PointNumbers::keepName(std::string_view name) {
    const int32_t wanted = numberOfName(name);
    if (wanted == 0) return 0;
    if (taken(wanted)) {
        ++renumbered_;
        return 0;
    }
    add(wanted);
    return wanted;
}

int32_t numberOfName(std::string_view name) {
    constexpr int64_t largest = std::numeric_limits<int32_t>::max();
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t i = 0, end = name.size();
    while (i < end && blank(name[i])) ++i;
    while (end > i && blank(name[end - 1])) --end;
    if (i < end && name[i] == '+') ++i;
    if (i == end) return 0;
    int64_t v = 0;
    for (; i < end; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        v = v * 10 + (name[i] - '0');
        // Checked per digit, so a name of any length cannot overflow v; leading zeros leave it at
        // 0.
        if (v > largest) return 0;
    }
    return int32_t(v); // 0 for "0", "00"...
}

void PointNumbers::add(int32_t number) {
    // A repeated number must not raise positive_ again, as roomFor() subtracts it as a count of
    // distinct numbers.
    if (!taken_.insert(number).second) return;
    if (number >= 1) ++positive_;
    if (number > highest_) highest_ = number;
}

bool PointNumbers::roomFor(uint64_t count) const {
    return count <= uint64_t(std::numeric_limits<int32_t>::max()) - positive_;
}

std::string describedWithName(std::string_view name, std::string_view description) {
    if (description.empty() || description == name) return std::string(name);
    if (name.empty()) return std::string(description);
    std::string out;
    out.reserve(name.size() + 1 + description.size());
    out.append(name).append(1, ' ').append(description);
    return out;
}

std::string renumberedText(uint64_t count) {
    return std::to_string(count) +
        " ponto(s) renumerado(s): o numero ja estava em uso; o nome original esta na descricao";
}

std::string pointNumberRefusal(const std::vector<CogoPoint>& points, double value, const CogoPoint* self) {
    const double whole = std::trunc(value);
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    // Converting such a value to int32_t below would be undefined.
    if (!(whole >= double(std::numeric_limits<int32_t>::min()) &&
          whole <= double(std::numeric_limits<int32_t>::max()))) {
        char g6[40];
        fmtG6(g6, whole);
        return "Numero de ponto fora do intervalo (-2147483648 a 2147483647): " +
            (std::isfinite(whole) && std::fabs(whole) >= 1e15 ? std::string(g6) : wholeNumberText(whole));
    }
    const int32_t n = int32_t(whole);
    for (const CogoPoint& p : points)
        if (&p != self && p.number == n) return "Ja existe um ponto de numero " + std::to_string(n) + ".";
    return {};
}

} // namespace kz
