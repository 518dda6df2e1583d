/*
 * Finds a known point by exact name and builds the directed text key of a fixed azimuth.
 */
#include "core/survey/fieldbook/field_book.h"

namespace kz {

// The pointer is into knownPoints and dies when that vector reallocates.
const KnownPoint* FieldBook::findPoint(std::string_view name) const {
    for (const KnownPoint& p : knownPoints)
        if (p.name == name) return &p;
    return nullptr;
}

std::string azimuthKey(std::string_view from, std::string_view to) {
    std::string key;
    key.reserve(from.size() + 1 + to.size());
    key.append(from).append(1, '>').append(to);
    return key;
}

} // namespace kz
