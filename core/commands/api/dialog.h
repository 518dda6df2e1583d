#pragma once
#include <cstdint>

namespace kz {

// One of the program's own dialogs or popups, owned by the editor's dialog stack.
struct Dialog {
    virtual ~Dialog() = default;

    int32_t kind = 0; // 3, 5 and 6 are menus and popups
    double x = 0, y = 0, width = 0;
    double height = 0;
    double anchorY = 0; // ordinate of the field a popup opened from; 0 none
};

// Menus and popups float over the other dialogs and close when the user clicks elsewhere.
inline bool isPopup(const Dialog& d) { return d.kind == 3 || d.kind == 5 || d.kind == 6; }

} // namespace kz
