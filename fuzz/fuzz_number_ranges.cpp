// Number-range texts ("1-100,250") typed in dialogs and kept in drawings.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/text/number_ranges.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first twelve bytes give a number to look up, one to add and one to remove.
    int32_t numbers[3] = {0, 0, 0};
    const size_t head = size < sizeof numbers ? size : sizeof numbers;
    std::memcpy(numbers, data, head);
    const std::string_view text(reinterpret_cast<const char*>(data) + head, size - head);
    kz::numberInRanges(text, numbers[0]);
    const std::string edited = kz::editNumberRanges(text, {numbers[1]}, {numbers[2]});
    // The canonical text is its own canonical text, and holds what was added.
    if (kz::editNumberRanges(edited, {}, {}) != edited) __builtin_trap();
    if (numbers[1] != numbers[2] && !kz::numberInRanges(edited, numbers[1])) __builtin_trap();
    if (kz::numberInRanges(edited, numbers[2])) __builtin_trap();
    std::vector<int32_t> some(numbers, numbers + 3);
    kz::numberRangesText(some);
    return 0;
}
