#pragma once
#include <string>
#include <string_view>

#include "core/survey/fieldbook/field_book.h"

// The Sokkia SDR field book: one record a line, two bytes of record type, two of derivation code
// and a body of fixed-width fields, 16-byte names and values, or 4-byte names and 10-byte values
// from a "00" header naming V02 or V03 on. Records read: 00 header, 01 instrument (angles in
// packed degrees-minutes-seconds from one naming DMS or GG.MMSS on), 02 station, 03 target
// height, 07 backsight, 08 coordinates, 09 observation; lengths are metres.
namespace kz {

// Reads the whole file text into the book (appending). A 02 record sets the station (a known
// point too when it has both coordinates and they are not both 0: without any, or at 0, 0 as
// collectors write it, it is a station of unknown position), its instrument height, and makes the next observation its backsight ('R') unless a
// 07 record names the backsight, after which only sights of that point are 'R'. A 07 record also
// fixes the azimuth to a backsight whose coordinates the book does not hold. 09 records without
// a target, a slope distance or a horizontal angle, or without any station, are counted in
// skipped, and so are 02 and 08 records without a name or with one coordinate only (an 08 at
// 0, 0 fixes no point either); one without
// a zenith angle keeps its distance horizontal. The first point of a name wins. A field a record
// uses that is there but is no finite number, or a packed angle with 60 minutes or seconds,
// stops the reading with "linha N: " and what failed, keeping earlier records. False with
// "nenhuma observacao (registro 09) encontrada no arquivo SDR" when no observation was read.
bool readSdr(std::string_view text, FieldBook& book, std::string& error);

} // namespace kz
