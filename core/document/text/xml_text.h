#pragma once
#include <string>
#include <string_view>

// The little XML that text helpers need: escaping for writers, and the text of a simple element
// for readers that look for one value in a small document.
namespace kz {

// The text with "&", "<" and ">" written "&amp;", "&lt;" and "&gt;", and the double quote
// "&quot;" only when escapeQuotes is set (attribute values in double quotes; element text needs
// no quote escaped). Every other byte, the single quote included, is copied.
std::string xmlEscapeText(std::string_view text, bool escapeQuotes);

// The text between the first "<name>" (exactly so: a tag with attributes or blanks is not found)
// and the first "</name>" after it, trimmed with trimQuoted; empty when either tag is missing.
// Nested elements, entities and CDATA are not interpreted.
std::string xmlElementText(std::string_view xml, std::string_view name);

} // namespace kz
