#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/survey/fieldbook/field_book.h"

namespace kz {

// What a field book observed, as the points it draws record it (PointSource::observed and
// PointSource::sights): the book is the same wherever its file lies and however its bytes are
// laid out (line ends, a move, a copy, a re-export in another of the formats read), and another
// book when it observed other things, whatever path it was saved under.
//
// Each observation is told by Fnv64 over its station and target exactly as read, whether it is
// the station's backsight (a foresight that a reader or markClosingSight marks is a sight like
// any: only the observation CSV flags it), the horizontal reading and the zenith angle to 0.1"
// (no zenith for a horizontal distance), the distance and the instrument and target heights to
// 0.1 mm: the resolution every format read carries the same readings at. Descriptions, known
// points and fixed azimuths are no observation and play no part.
std::vector<uint64_t> observationDigests(const FieldBook& book);

// The book as a whole: "obs1:" and 16 lower-case hexadecimal digits of Fnv64 over the count
// and the observations' digests in file order. Empty for a book without observations.
std::string observedIdentity(const FieldBook& book);

// How many observations two books share: of the digests of one, those the other holds too, each
// digest counted as often as both hold it.
size_t sharedObservations(std::vector<uint64_t> a, std::vector<uint64_t> b);

} // namespace kz
