#pragma once
#include <string>
#include <string_view>

#include "core/document/model/document.h"

// The style file (.kzs): UTF-8 text, one record per line, first line "KZD-STYLES|1", then the
// drawing's STYLE and PSTYLE records exactly as the native file writes them and its LEGEND record.
// No end record. Carries surface and point styles from one drawing to another.
namespace kz {

// The whole style file text of the drawing.
std::string styleFileText(const Document& doc);

// Writes the style file of the drawing to the UTF-8 path, atomically. False with
// "nao foi possivel gravar " and the path when the file could not be written whole.
bool writeStyleFile(const Document& doc, const std::string& path, std::string& error);

// Merges a style file's text into the drawing by exact style name (a named style is overwritten,
// a new one appended), then restyles and re-contours every surface; returns the number of styles
// merged. A text whose first line does not begin with "KZD-STYLES" gives -1 with
// "arquivo de estilos invalido" and leaves the drawing untouched. Lines that are no style record
// (the LEGEND line among them) are skipped; the elevation legend is never changed.
int32_t readStyleText(Document& doc, std::string_view text, std::string& error);

// The same from the UTF-8 path; -1 with "nao foi possivel abrir " and the path when the file
// cannot be read (or is larger than any style file: 64 MB).
int32_t readStyleFile(Document& doc, const std::string& path, std::string& error);

} // namespace kz
