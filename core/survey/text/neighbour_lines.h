#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// The neighbours ("confrontantes") of a parcel's sides, one line per side, as the memorial and
// the SIGEF spreadsheet both read them: the text cut at every line feed (n line feeds give n + 1
// lines, the last possibly empty); a line whose first ":" stands within its first 16 bytes keeps
// only what follows it (a side label such as "V1-V2:" goes, a colon further on stays); then the
// blanks (spaces only) before and the spaces and carriage returns after are removed.
std::vector<std::string> neighbourLines(std::string_view text);

} // namespace kz
