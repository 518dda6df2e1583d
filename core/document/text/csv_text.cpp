/*
 * Two independent text filters for CSV cells; a caller needing both applies neutraliseFormula
 * first, since the quote csvField may open with would hide the leading character.
 */
#include "core/document/text/csv_text.h"

namespace kz {

std::string neutraliseFormula(const std::string& text) {
    if (text.empty()) return text;
    char c = text.front();
    if (c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r') return "'" + text;
    return text;
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace kz
