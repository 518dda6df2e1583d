/*
 * Gives the whole colour set at once, in the field order of UiColors, so a new field needs its
 * value at the same place in both lists.
 */
#include "core/ui/shell/theme.h"

namespace kz {

UiColors uiColors(int visual) {
    if (visual == 1)
        return {rgba(226, 230, 235), rgba(98, 106, 118), rgba(200, 206, 216), rgba(232, 72, 60),
                rgba(37, 42, 50),    rgba(33, 37, 44),   rgba(20, 23, 28),    rgba(22, 25, 30)};
    return {rgba(28, 30, 34),    rgba(128, 134, 145), rgba(40, 44, 52),    rgba(200, 40, 30),
            rgba(247, 248, 250), rgba(196, 213, 235), rgba(160, 172, 190), rgba(255, 255, 255)};
}

} // namespace kz
