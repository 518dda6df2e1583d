#pragma once
#include <string>
#include <string_view>

#include "core/survey/fieldbook/field_book.h"

// The Nikon RAW field book: comma-separated records named by their first field. CO comments
// set the units ("Angle Units" with Gon, DDDMMSS or decimal degrees; "Coord Order" NEZ; "Dist
// Units" Feet or US Feet); UP, MP, CC, RE and MC give coordinates; ST sets up a station; SS, F1
// and F2 are observations. Without CO records angles are packed degrees-minutes-seconds,
// coordinates east first and lengths metres; feet become metres on reading.
namespace kz {

// Reads the whole file text into the book (appending). An ST record sets the station, its
// backsight and instrument height, and fixes the azimuth to a backsight the book has no
// coordinates of; after it observations of the backsight are 'R' (with no backsight named, the
// first observation). Observations before any ST, or without a slope distance or a horizontal
// angle, are counted in skipped; one without a zenith angle keeps its distance horizontal.
// Coordinate records without both coordinates are dropped; the first point of a name wins. A
// field a record uses that is there but is no finite number, or a packed angle with 60 minutes
// or seconds, stops the reading with "linha N: " and what failed, keeping earlier records. False
// with "nenhuma observacao (SS/F1/F2) encontrada no arquivo Nikon RAW" when no observation was
// read.
bool readNikonRaw(std::string_view text, FieldBook& book, std::string& error);

} // namespace kz
