#pragma once
#include <string>
#include <vector>

namespace kz {

struct Document;

// Today's local date as "dd/mm/yyyy", the date line of the survey reports.
std::string todayText();

// The drawing's path less its extension + suffix + ".pdf"; "Desenho" + suffix + ".pdf" for a
// drawing never saved. The name a report's save dialog proposes.
std::string reportPathBeside(const Document& doc, const std::string& suffix);

// The CSV beside a volume report: the PDF path cut before the last "." of its file name (the
// whole path when the name has none) + ".csv"; a dot in a folder name never cuts the folder.
std::string volumeCsvPath(const std::string& pdfPath);

// The volume report's table as ";" lines, each ended by a line feed, under the header line; a
// cell holding ";", a quote or a line end is quoted, and a name (the first three cells) beginning
// with "=", "+", "-" or "@" can never become a formula.
std::string volumeReportCsv(const std::vector<std::vector<std::string>>& rows);

} // namespace kz
