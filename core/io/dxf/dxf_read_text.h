#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Texts of DXF TEXT, ATTRIB and MTEXT entities.
namespace kz {

// Decodes the percent codes: %%c "Ø", %%d "°", %%p "±", %%% "%", %%o and %%u removed (any case),
// %%nnn the character of code nnn (three digits, Windows-1252). Other pairs of percent signs stay.
std::string decodeDxfSpecialChars(std::string_view text);

// The lines of an MTEXT value with its formatting codes removed (paragraph breaks split lines).
std::vector<std::string> mtextPlainLines(std::string_view text);

// Lines drawn wider than `maxWidth` at `height` (textWidth) rebuilt from their words, joined
// with single spaces while they fit; a single longer word stays whole.
std::vector<std::string> wrapMtextLines(const std::vector<std::string>& lines, double maxWidth, double height);

} // namespace kz
