#pragma once
#include <string>
#include <vector>

#include "core/pdf/pdf_page.h"
#include "core/survey/memorial/memorial_data.h"

namespace kz {

struct MemorialSettings;

// The memorial's A4 text pages: title, header fields, the perimeter description and the closing
// paragraph justified, the vertex table, place and date, and the signature block; every page
// with its footer ("Gardelmoran 3D - Memorial descritivo" and the property's name) and
// "Pagina N" right-aligned on the right margin.
std::vector<pdfw::PdfPage> memorialTextPages(const MemorialData& data, const MemorialSettings& settings);

// The same text as an RTF document (A4, Arial 11 pt, the vertex table 9600 twips wide).
std::string memorialRtf(const MemorialData& data, const MemorialSettings& settings);

// Latin-1 bytes (utf8ToLatin1) with every byte from 0x80 on written \'hh, and "\", "{" and "}"
// escaped: "é" gives \'e9, an em dash "-", a character outside Latin-1 "?".
std::string rtfEscape(const std::string& utf8);

// One bordered table row: its cell right edges in twips, then each of the columns' cells (an
// empty text for a cell the row lacks), in bold when asked.
void rtfTableRow(std::string& out, const std::vector<int>& rightEdges, size_t columns,
                 const std::vector<std::string>& cells, bool bold);

// The RTF copy's path: the PDF path with its file name's extension replaced by ".rtf", or
// ".rtf" appended when the file name has none.
std::string memorialRtfPath(const std::string& pdfPath);

} // namespace kz
