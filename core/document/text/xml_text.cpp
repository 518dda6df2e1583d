/*
 * Escapes text for XML byte by byte, and finds one element's text by plain string search without
 * parsing.
 */
#include "core/document/text/xml_text.h"

#include "core/document/text/text.h"

namespace kz {

std::string xmlEscapeText(std::string_view text, bool escapeQuotes) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // Each input byte is looked at once, so the "&" of an added "&lt;" is not escaped again.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (escapeQuotes) out += "&quot;";
            else out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

std::string xmlElementText(std::string_view xml, std::string_view name) {
    std::string open, close;
    open.reserve(name.size() + 2);
    open.append(1, '<').append(name).append(1, '>');
    close.reserve(name.size() + 3);
    close.append("</").append(name).append(1, '>');
    const size_t start = xml.find(open);
    if (start == std::string_view::npos) return {};
    const size_t from = start + open.size();
    // Searching from past the opening tag skips an earlier closing tag: in "</a><a>x</a>" from is
    // 7 and end is 8, not 0.
    const size_t end = xml.find(close, from);
    if (end == std::string_view::npos) return {};
    return trimQuoted(xml.substr(from, end - from));
}

} // namespace kz
