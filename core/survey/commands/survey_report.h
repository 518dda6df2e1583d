#pragma once
#include <string>

namespace kz {

struct Document;

// Today's local date as "dd/mm/yyyy", the date line of the survey reports.
std::string todayText();

// The drawing's path less its extension + suffix + ".pdf"; "Desenho" + suffix + ".pdf" for a
// drawing never saved. The name a report's save dialog proposes.
std::string reportPathBeside(const Document& doc, const std::string& suffix);

} // namespace kz
