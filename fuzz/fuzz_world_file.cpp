// World files and .prj texts from anywhere: an accepted world file gives a finite transform that
// places pixels (its size terms not both zero), and a .prj names a zone 1..60 when it says UTM,
// saying what it held only when it gave no system.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/imagery/geo_image_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    double t[6];
    if (kz::parseWorldFile(text, t)) {
        for (double v : t)
            if (!std::isfinite(v)) __builtin_trap();
        if ((t[1] == 0 && t[4] == 0) || (t[2] == 0 && t[5] == 0)) __builtin_trap();
    }
    int32_t zone = 0, datum = 0;
    bool south = true;
    std::string unread;
    const int32_t kind = kz::parsePrj(text, zone, south, &datum, &unread);
    if (kind < 0 || kind > 2 || (kind == 2 && (zone < 1 || zone > 60)) || datum < 0 || datum > 3) __builtin_trap();
    if (kind != 0 && !unread.empty()) __builtin_trap(); // said only of a text that gave no system
    return 0;
}
