#pragma once
#include <string>
#include <string_view>

#include "core/survey/fieldbook/field_book.h"

// The total-station part of a Trimble JobXML job file. The text is not parsed as a tree: one pass
// finds the record elements StationRecord, TargetRecord, PointRecord and BackBearingRecord (an
// opening "<" and the name) and the closing tag of each, and the child elements a record needs
// are picked out of it by their bare tags ("<Name>", not "<Name a=...>"), trimmed, entities left
// as written. A record nested in another (point records inside a back-bearing record) is passed
// over with it.
namespace kz {

// Reads the whole file text into the book (appending). Station records give the station name and
// instrument height under their ID, target records the target height under theirs; a point
// record with a HorizontalCircle is an observation (degrees, the EDMDistance a slope distance,
// 'R' when its Classification holds "BackSight") of the station named by its StationID, or of the
// latest station record when that ID is not known yet, and is counted in skipped when there is no
// station at all; one without is a known point when it has North and East (the first of a name
// wins). Deleted point records ("<Deleted>true</Deleted>") and back-bearing records add nothing.
// A record without its closing tag ends the reading quietly. A value a record uses that is there
// but is no finite number stops the reading with "linha N: " (the line of the record's opening
// tag), the record and what failed, keeping earlier records. False with
// "nenhuma observacao de estacao total (PointRecord com Circle) no JobXML" when no observation
// was read.
bool readJobXml(std::string_view text, FieldBook& book, std::string& error);

} // namespace kz
