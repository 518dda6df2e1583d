#pragma once
#include <string>
#include <string_view>

#include "core/survey/fieldbook/field_book.h"

// Opening a total-station field book of any format the program reads: the format told from the
// file name and the text, then the reader of that format.
namespace kz {

// The format of a field book: "GSI", "JobXML", "SDR33", "RW5", "Nikon RAW" or "CSV". The
// extension is what follows the last "." of the file name (the path after its last "/" or "\"),
// upper-cased; then the first rule that holds: GSI extension; JXL or JOBXML extension, or the
// text contains "<JOBFile"; SDR extension or the text begins "00NM"; RW5 extension or the text
// begins "JB,"; a line begins "OC,OP" (RW5); RAW extension or the text contains "CO,Nikon" or
// "CO,Angle Units" (Nikon RAW); a text longer than 16 bytes beginning "11" or "*11" that holds
// a "+" and no ";" is GSI; anything else is CSV when the extension is CSV, TXT or none, and is
// not recognised otherwise: the answer is then empty. A non-empty answer is a literal.
std::string_view detectFieldBookFormat(std::string_view path, std::string_view text);

// Reads the file at the UTF-8 path whole, detects its format and appends what its reader finds
// to the book (callers pass an empty one; the CSV reader runs with packed degrees-minutes-seconds
// angles), then marks the traverse's closing sight (markClosingSight), so that every format
// closes the same way; the survey commands mark it again once the drawing's points are known
// points too (survey::BookControl::apply). True when the reader succeeded, error untouched. False with
// "path: formato de caderneta nao reconhecido (.ext); formatos lidos: GSI (.gsi), ..." for a
// book of no format the program reads (the book untouched), "nao foi possivel ler " and the
// path when the file cannot be read (the book untouched), the file reader's message when it is
// too large or memory runs out, or the format reader's own message, what it read before failing
// left in the book. When digest is given it receives the file's contentDigest
// (io/files/content_digest.h) once the file is read, which its points carry in the drawing
// beside what the book observed (field_book_identity.h): a drawing whose points recorded a book
// before books were known by their observations tells it by its bytes.
bool loadFieldBook(const std::string& path, FieldBook& book, std::string& error, std::string* digest = nullptr);

} // namespace kz
