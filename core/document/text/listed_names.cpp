/*
 * Joins the leading names and counts the rest; with most at 0, two names give just " e mais 2".
 */
#include "core/document/text/listed_names.h"

namespace kz {

std::string listedNames(const std::vector<std::string>& names, size_t most) {
    std::string out;
    for (size_t i = 0; i < names.size() && i < most; ++i) out.append(i == 0 ? "" : ", ").append(names[i]);
    if (names.size() > most) out += " e mais " + std::to_string(names.size() - most);
    return out;
}

} // namespace kz
