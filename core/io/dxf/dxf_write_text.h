#pragma once
#include <string>
#include <string_view>

namespace kz {

// UTF-8 text as the single-byte code page the exported files declare (ANSI_1252): ASCII and the
// cp1252 letters and signs (the euro sign, curly quotes and dashes among them) as their byte,
// every other character as a \U+XXXX code (a surrogate pair of codes above U+FFFF), which DXF
// readers turn back into the character. A malformed sequence gives one "?". Control characters
// other than tab become a space, so that a value never breaks its line. A backslash before "U+"
// or "M+" is written as \U+005C, so that no typed text reads back as a character code.
std::string toDxfAnsi(std::string_view utf8);
void appendDxfAnsi(std::string& out, std::string_view utf8, bool symbolName = false);

// A layer, linetype or block name with the characters DXF forbids in names (< > / \ " : ; ? * | = ,
// and `) replaced by "_". With symbolName, appendDxfAnsi applies the same rule on the way.
std::string dxfSymbolName(std::string_view utf8);
bool dxfForbiddenInName(char c);

// Locale-free number texts of the two DXF flavours: "%.6f" (R12) and "%.10g" (R2000). A value
// that is not finite is written as 0: no DXF reader accepts "nan" or "inf". Both return the end
// of the text written into buf, which must hold 400 characters.
char* dxfFixed6(char* buf, double v);
char* dxfGeneral10(char* buf, double v);

} // namespace kz
