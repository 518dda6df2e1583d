#pragma once
#include <cstdint>

// How the window tells typed text from shortcuts. Plain C++; nothing here needs a Windows header.
namespace kz::keys {

// Windows reports AltGr as Ctrl and Alt held together, so Ctrl with Alt is never a Ctrl shortcut:
// AltGr+C types a character of the layout, it does not copy.
inline bool ctrlShortcut(bool ctrl, bool alt) { return ctrl && !alt; }

// True when a character message is text for the command line and the text fields: no control
// character, no half of a surrogate pair, and nothing typed with Ctrl alone (a shortcut). With
// AltGr (Ctrl and Alt both held) the character is the layout's own, like "°", "²", "ª" and "º".
inline bool typedText(uint32_t c, bool ctrl, bool alt) {
    if (c < 32 || c == 127 || (c >= 0xD800 && c <= 0xDFFF)) return false;
    return !ctrl || alt;
}

} // namespace kz::keys
