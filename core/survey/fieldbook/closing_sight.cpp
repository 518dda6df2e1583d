#include "core/survey/fieldbook/closing_sight.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kz {

// The last station must be control itself (the azimuth between the two is what the sight
// checks). A side shot that merely shares a number with a point of another job is no closing
// sight.
bool closesOnDrawingPoint(const Observation& sight, const KnownPoint* last, const KnownPoint& target) {
    if (!last) return false;
    if (!(sight.distance > 0)) return true;
    const double measured = sight.distanceIsHorizontal ? sight.distance : sight.distance * std::sin(sight.zenith);
    const double given = std::hypot(target.east - last->east, target.north - last->north);
    return std::fabs(measured - given) <= 0.5 + 0.01 * given;
}

void markClosingSight(FieldBook& book) {
    std::vector<Observation>& o = book.observations;
    if (o.empty()) return;
    const std::string last = o.back().station;
    size_t begin = o.size();
    while (begin > 0 && o[begin - 1].station == last) --begin;
    for (size_t k = begin; k < o.size(); ++k)
        if (o[k].kind == 'V') return;

    // The run before the last one, and whether another run comes before that.
    bool threeRuns = false;
    const std::string* previous = nullptr;
    if (begin > 0) {
        previous = &o[begin - 1].station;
        size_t k = begin - 1;
        while (k > 0 && o[k - 1].station == *previous) --k;
        threeRuns = k > 0;
    }
    size_t back = o.size();
    for (size_t k = begin; k < o.size() && back == o.size(); ++k)
        if (o[k].kind == 'R') back = k;
    for (size_t k = begin; previous && k < o.size() && back == o.size(); ++k)
        if (o[k].target == *previous) back = k;
    if (back == o.size()) back = begin;

    const std::string backTarget = o[back].target;
    const std::string& first = o.front().station;
    const auto candidate = [&](size_t k) {
        const Observation& s = o[k];
        return k != back && !s.target.empty() && s.target != last && s.target != backTarget;
    };
    if (threeRuns)
        for (size_t k = begin; k < o.size(); ++k)
            if (candidate(k) && o[k].target == first && o[k].distance > 0) {
                o[k].kind = 'V';
                return;
            }
    // The first known point of each name.
    std::unordered_map<std::string_view, const KnownPoint*> known;
    known.reserve(book.knownPoints.size() * 2 + 1);
    for (const KnownPoint& p : book.knownPoints) known.try_emplace(p.name, &p);
    const auto find = [&known](std::string_view name) -> const KnownPoint* {
        const auto at = known.find(name);
        return at == known.end() ? nullptr : at->second;
    };
    const KnownPoint* lastPoint = find(last);
    for (size_t k = begin; k < o.size(); ++k) {
        if (!candidate(k)) continue;
        const KnownPoint* target = find(o[k].target);
        if (!target) continue;
        const bool closes =
            target->fromDrawing ? closesOnDrawingPoint(o[k], lastPoint, *target) : o[k].distance > 0 || lastPoint;
        if (closes) {
            o[k].kind = 'V';
            return;
        }
    }
}

} // namespace kz
