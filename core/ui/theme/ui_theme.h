#pragma once
#include <cstdint>
#include <string_view>

#include "core/host/ui_palette.h"

namespace kz {

// The process-wide interface palette.
UiPalette& uiPalette();

// Fills every palette member but the accent for a look: the dark set for visual 1, the light set
// for any other value; the framed style unless visual is 1, the black interface only for 2.
void setUiTheme(int32_t visual);

// The look a settings choice text stands for: "Escuro..." 1, a text holding "preto" 2, else 0.
int32_t visualFromChoice(std::string_view choice);

// A palette slot by the name the dialogs use for it, which is either its own name or the other
// name it is known by there ("wellBorder" is inputBorder, "inputBorder" is fieldBorder);
// null for a name that is neither.
const uint32_t* paletteSlot(const UiPalette& palette, std::string_view name);

} // namespace kz
