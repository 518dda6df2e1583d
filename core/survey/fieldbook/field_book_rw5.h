#pragma once
#include <string>
#include <string_view>

#include "core/survey/fieldbook/field_book.h"

// The Carlson/TDS RW5 field book: comma-separated records named by their first field, whose
// values carry two-letter tags (OP, BP, FP, AR, ZE, SD, "N ", "E ", EL, ...) found wherever they
// stand in the record; a field beginning "--" is the description. Angles are packed
// degrees-minutes-seconds; the MO record's UN sets the lengths (0 feet, 1 metres, 2 US feet).
namespace kz {

// Reads the whole file text into the book (appending). SP stores a point, OC occupies a station
// (a known point too with N and E), LS sets the instrument (HI) and rod (HR) heights, BK sets the
// backsight and fixes the azimuth (BS) to one the book has no coordinates of; SS, TR, BD and FD
// are observations (BR and FR are not read). An observation is 'R' when it is a BD or sights the
// backsight of the last BK; with no backsight named, a first SS after OC is 'R'. An observation
// whose OP names another station uses it for itself only; an HR it carries holds from it on; with
// HD and no SD, or no ZE, its distance is horizontal. Observations without an angle (AR, else
// AZ), a distance (SD, else HD), a station or a target are counted in skipped. The first point of
// a name wins. A tagged value a record uses that is there but is no finite number, or an angle
// with 60 minutes or seconds, stops the reading with "linha N: " and what failed, keeping earlier
// records. False with "nenhuma observacao (SS/TR/BD/FD) encontrada no arquivo RW5" when no
// observation was read.
bool readRw5(std::string_view text, FieldBook& book, std::string& error);

} // namespace kz
