#include "core/survey/fieldbook/field_book_identity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/geometry/base/fnv_hash.h"

namespace kz {

namespace {

constexpr double kTenthsOfSecondPerRadian = 648000.0 * 10.0 / 3.14159265358979323846;
constexpr int64_t kTenthsOfSecondPerTurn = 360LL * 3600 * 10;

// A reading in whole steps of its resolution; a value no reading holds (NaN, infinity, far
// beyond any survey) as one mark of its own, never an undefined conversion.
int64_t steps(double value, double perUnit) {
    const double v = std::round(value * perUnit);
    return std::fabs(v) < 9e15 ? int64_t(v) : INT64_MIN;
}

// A circle reading in tenths of a second, 0 to one turn: 359°59'59.99" and 0° are one reading.
int64_t circleSteps(double radians) {
    const int64_t s = steps(radians, kTenthsOfSecondPerRadian);
    if (s == INT64_MIN) return s;
    const int64_t r = s % kTenthsOfSecondPerTurn;
    return r < 0 ? r + kTenthsOfSecondPerTurn : r;
}

} // namespace

std::vector<uint64_t> observationDigests(const FieldBook& book) {
    std::vector<uint64_t> digests;
    digests.reserve(book.observations.size());
    for (const Observation& o : book.observations) {
        Fnv64 h;
        h.str(o.station);
        h.str(o.target);
        h.byte(o.kind == 'R' ? 1 : 0);
        h.i64(circleSteps(o.hz));
        h.byte(o.distanceIsHorizontal ? 1 : 0);
        h.i64(o.distanceIsHorizontal ? 0 : circleSteps(o.zenith));
        h.i64(steps(o.distance, 1e4));
        h.i64(steps(o.instrumentHeight, 1e4));
        h.i64(steps(o.targetHeight, 1e4));
        digests.push_back(h.value);
    }
    return digests;
}

std::string observedIdentity(const FieldBook& book) {
    if (book.observations.empty()) return {};
    Fnv64 h;
    const std::vector<uint64_t> digests = observationDigests(book);
    h.u64(digests.size());
    for (uint64_t d : digests) h.u64(d);
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h.value));
    return std::string("obs1:") + text;
}

size_t sharedObservations(std::vector<uint64_t> a, std::vector<uint64_t> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    size_t shared = 0;
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] < b[j]) ++i;
        else if (b[j] < a[i]) ++j;
        else ++shared, ++i, ++j;
    }
    return shared;
}

} // namespace kz
