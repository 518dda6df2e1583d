#pragma once
#include <cstdint>
#include <string>

namespace kz {

// One row of the layer table; the name is the key, compared exactly.
struct Layer {
    std::string name;
    int32_t color = 7; // colour index 1..255
    bool on = true;    // off: neither drawn nor picked
    bool locked = false;
    int32_t lineweight = -3; // hundredths of a millimetre; -3 = default
    std::string linetype = "CONTINUOUS";
};

} // namespace kz
