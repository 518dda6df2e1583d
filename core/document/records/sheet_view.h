#pragma once
#include <cstdint>
#include <string>

#include "core/geometry/base/vec.h"

namespace kz {

// One view (viewport) of a sheet; paper positions and sizes in millimetres.
struct SheetView {
    std::string name = "DETALHE";
    double x = 30.0; // lower left corner on paper
    double y = 20.0;
    double width = 90.0; // readers keep at least 5
    double height = 65.0;
    Vec2 center;                // drawing point at the centre of the view
    int32_t scale = 5000;       // 1:N, readers keep at least 1
    int32_t kind = 0;           // 0 ordinary, 1 location view
    bool decorated = true;      // frame and title drawn only when set
    bool displayLocked = false; // scale and framing fixed
    bool frameLocked = false;   // position and size fixed
    bool frameVisible = true;
    bool annotative = true; // texts and labels follow the view's scale
    double textScale = 1.0;
    bool titleVisible = true; // 6 mm title strip under the view
    double rotation = 0.0;    // radians
    std::string orthophoto;   // empty = none
};

} // namespace kz
