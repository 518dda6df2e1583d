/*
 * Keeps a hash set of names in step with the list of known points, so that the first point of a
 * name wins.
 */
#include "core/survey/fieldbook/known_names.h"

#include <utility>

namespace kz {

void KnownNames::indexOnce() {
    if (indexed_) return;
    names_.reserve(points_.size());
    for (const KnownPoint& p : points_) names_.insert(p.name);
    // Set last, so an indexing broken off by an exception is done again on the next call.
    indexed_ = true;
}

bool KnownNames::has(std::string_view name) {
    indexOnce();
    return names_.find(name) != names_.end();
}

bool KnownNames::addIfNew(KnownPoint point) {
    indexOnce();
    if (names_.find(point.name) != names_.end()) return false;
    // The name goes in first because it can be taken out again if push_back throws, which keeps
    // set and list equal.
    const auto at = names_.insert(point.name).first;
    try {
        points_.push_back(std::move(point));
    } catch (...) {
        names_.erase(at);
        throw;
    }
    return true;
}

} // namespace kz
