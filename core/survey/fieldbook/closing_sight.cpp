#include "core/survey/fieldbook/closing_sight.h"

#include <cstddef>
#include <string>

#include "core/survey/fieldbook/known_names.h"

namespace kz {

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
    KnownNames known(book.knownPoints);
    const bool lastIsKnown = known.has(last);
    for (size_t k = begin; k < o.size(); ++k)
        if (candidate(k) && known.has(o[k].target) && (o[k].distance > 0 || lastIsKnown)) {
            o[k].kind = 'V';
            return;
        }
}

} // namespace kz
