#pragma once
#include <cstdint>
#include <string>

namespace kz {

class Painter;

// The text cut at whole UTF-8 characters and ended with "..." so that it fits maxWidth; a text
// that fits, or a maxWidth of 0 or less, is returned as it is.
std::string elideText(Painter& p, const std::string& text, double size, double maxWidth);

// A label centred on its row; one too wide for maxWidth is wrapped at blanks into two lines.
void drawLabelWrapped(Painter& p, const std::string& text, double x, double rowTop, double rowHeight, double maxWidth,
                      double size, uint32_t color);

// Drops the last whole UTF-8 character of s (nothing when empty).
void dropLastCharacter(std::string& s);
// The same, under the name the inline edit uses.
void popUtf8Char(std::string& s);

} // namespace kz
