#pragma once
#include <cstdint>

// Windows-1252, the code page of older DXF files and of Portuguese Windows: Latin-1 but for the
// bytes 0x80..0x9F, which hold the euro sign, typographic quotes and dashes and a few letters.
namespace kz {

// The code point of a byte; 0 for the five bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) the code page
// leaves undefined.
uint32_t cp1252CodePoint(unsigned char byte);

// The byte of a code point; -1 when the code page has no such character.
int cp1252Byte(uint32_t codePoint);

} // namespace kz
