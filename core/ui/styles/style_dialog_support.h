#pragma once
#include <string>

namespace kz {

class Editor;
struct Dialog;

// "<prefix>1", "<prefix>2", ...: the first name for which `taken` is false.
template <class Taken> std::string firstFreeName(const std::string& prefix, Taken taken) {
    for (int n = 1;; ++n) {
        std::string name = prefix + std::to_string(n);
        if (!taken(name)) return name;
    }
}

// The leading integer of a colour field's text (an ACI index); 0 when there is none.
int leadingInt(const std::string& text);

// OK has already taken the form off the stack; a refused name puts an identical copy back on
// top, so the values typed are not lost.
void reopenForm(Editor& editor, const Dialog& form);

} // namespace kz
