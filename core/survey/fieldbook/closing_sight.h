#pragma once

#include "core/survey/fieldbook/field_book.h"

namespace kz {

// Marks the closing sight of the book's traverse as its foresight ('V'), so that a closed or tied
// traverse is seen as such whatever format it was read from: only the observation CSV flags
// foresights, the other formats say no more than which point each sight aims at. The last
// station is the last run of observations of one station; when no sight of that run is a 'V'
// already, its first sight, other than its backsight and repeats of the backsight, to the first
// station (of a traverse of three stations or more) or, failing that, to a known point becomes
// the foresight. A closing sight to a point the book gives needs a distance, except from a last
// station that is known too (an angle alone then closes the azimuths). A point only the drawing
// holds (fromDrawing) closes only from a known last station, and only when a measured length
// agrees with the two points' coordinates within 0.5 m + 1 %: a side shot whose number a point of
// another job holds is not taken for control. The backsight is the one the traverse takes: the first 'R' of the
// run, else its first sight of the previous station, else its first sight. Known points added
// later (the drawing's) call for marking again: a run that has its foresight keeps it.
void markClosingSight(FieldBook& book);

// Whether a sight from the last station, known as `last` (null: not known), would close on
// `target`, a point only the drawing holds, by the rule above: never from an unknown last
// station; without a distance, always; with one, when it agrees with the two points'
// coordinates within 0.5 m + 1 %.
bool closesOnDrawingPoint(const Observation& sight, const KnownPoint* last, const KnownPoint& target);

} // namespace kz
