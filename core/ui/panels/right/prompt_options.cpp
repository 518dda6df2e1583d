/*
 * Cuts a prompt's bracketed text into option names in one left-to-right scan that keeps nothing
 * between calls.
 */
#include "core/ui/panels/right/prompt_options.h"

namespace kz {

std::vector<std::string> promptOptions(std::string_view prompt) {
    std::vector<std::string> out;
    const size_t b = prompt.find('['), e = prompt.find(']');
    if (b == std::string_view::npos || e == std::string_view::npos || e < b) return out;
    const std::string_view inside = prompt.substr(b + 1, e - b - 1);
    size_t from = 0;
    // After the last piece, from is inside.size() + 1, which ends the loop; "[A/B=2/C]" gives A
    // and C.
    while (from <= inside.size()) {
        size_t to = inside.find('/', from);
        if (to == std::string_view::npos) to = inside.size();
        const std::string_view piece = inside.substr(from, to - from);
        if (!piece.empty() && piece.find_first_of("= ") == std::string_view::npos) out.emplace_back(piece);
        from = to + 1;
    }
    return out;
}

} // namespace kz
