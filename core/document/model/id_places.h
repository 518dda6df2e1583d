#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kz {

struct Document;

// Where the entities and COGO points of an ascending list of ids sit in their lists: every
// position holding one of the ids, ascending. Both lists mostly ascend by id (a new object takes
// the next id at the end), so a few ids are each looked for by binary search, and the surfaces
// and alignments (few) are read whole; only when an id is found none of those ways (an object out
// of that order, or no object at all), or when the ids are many, is each list read whole once.
// Ids are the document's own, one counter for every kind of object, so an id found once is found.
// An edit of a few objects then costs what it reaches, not a pass over millions of entities.
struct IdPlaces {
    std::vector<size_t> entities, points;
};
IdPlaces idPlaces(const Document& doc, const std::vector<int32_t>& ids);

} // namespace kz
