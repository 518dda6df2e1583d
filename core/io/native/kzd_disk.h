#pragma once
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/io/native/kzd_file.h"

// The native drawing file on disk: the whole drawing written atomically, or read into a document.
namespace kz {

// Writes the drawing as native text to the UTF-8 path, atomically (see writeFileAtomically):
// true only when every byte reached the file and it replaced the target. False with
// "nao foi possivel gravar " and the path otherwise; an existing file is then left as it was.
// Numbers that are not finite are written as 0 and told in `notes` (nonFiniteNote, when given).
bool saveKZD(const Document& doc, const std::string& path, std::string& error,
             std::vector<std::string>* notes = nullptr);

// Reads the native file at the UTF-8 path into doc and sets its path. False with
// "nao foi possivel abrir " and the path, or the reader's error; doc is then untouched.
// Damage the reader tolerated is appended to warnings when given; when the reading finished the
// file's records and what the surfaces' rebuild took to `times` when given. Without
// borderAndContours the surfaces get their grid index alone (KzdReadOptions).
bool openKZD(Document& doc, const std::string& path, std::string& error, std::vector<std::string>* warnings = nullptr,
             KzdReadTimes* times = nullptr, bool borderAndContours = true);

} // namespace kz
