#pragma once
#include <string>
#include <string_view>

#include "core/survey/fieldbook/field_book.h"

// The observation CSV field book: one observation a line in the columns
// "estacao;visado;Hz;Z;DI;AI;AP;descricao;tipo", plus "PC;name;east;north[;height]" lines for
// points of known coordinates and "AZ;from;to;azimuth" lines for fixed azimuths. It is also the
// reader every field book of no other recognised format falls back on.
namespace kz {

// Reads the whole file text into the book (appending; skipped is not touched). The separator is
// the one most lines that are neither empty nor a "#" comment choose (kz::textSeparator: ";",
// else TAB, else ",");
// decimal commas are read in distances, heights and coordinates only with ";" or TAB, angles
// always read "," as the point. With packedDms a plain angle number is DDD.MMSS (parseAngle).
// Before the first observation, a line whose Hz, Z and DI hold nothing a number reader would take
// for a number is a header and passes (kz::looksLikeNumber); any other line that fails, the first
// observation with an Hz of "nan" or "1e400" among them, stops the reading with "linha N: " and
// what failed (N counts every line of the file), keeping what earlier lines added. Every number
// is read by kz::surveyReading: an empty AI or AP is 0, an empty PC height none, and anything
// else that is no number is refused. Lines too short for their kind are counted in skipped; a
// last line the end of the file cut (kz::WholeLines) is left out and named in cutLine. A later
// "PC" line for a name replaces the earlier point, which moves to the end. False, with
// "nenhuma observacao reconhecida (estacao;visado;Hz;Z;DI;AI;AP;descricao;tipo)", when no
// observation was read; "memoria insuficiente para ler a caderneta" when memory ran out.
bool readFieldBookCsv(std::string_view text, FieldBook& book, std::string& error, bool packedDms);

} // namespace kz
