#pragma once
#include <cstdint>
#include <vector>

#include "core/document/records/sheet_view.h"

namespace kz {

// A paper-space sheet with its views.
struct Sheet {
    int32_t paperIndex = 3;          // 0 A0 .. 4 A4
    bool landscape = true;
    std::vector<SheetView> views;
};

} // namespace kz
