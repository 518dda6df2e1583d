/*
 * Rounds to fixed decimals through formatFixed, then trims the resulting text.
 */
#include "core/ui/forms/crs_dialog_helpers.h"

#include "core/document/text/number_text.h"

namespace kz {

std::string fmtNumTrim(double value, int decimals) {
    std::string text = formatFixed(value, decimals);
    // Without a point the zeros are significant: 100 at 0 decimals must not become 1.
    if (text.find('.') == std::string::npos) return text;
    while (!text.empty()) {
        char last = text.back();
        if (last == '0') {
            text.pop_back();
            continue;
        }
        if (last == '.') text.pop_back();
        break;
    }
    return text;
}

} // namespace kz
