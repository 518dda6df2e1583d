/*
 * Changes the view by extents, by a window or by a scale factor. A click at the first prompt
 * already counts as a window corner and leads to step 1, while J or W goes to step 2, which asks
 * for that corner and then returns to step 1.
 */
#include <algorithm>
#include <cmath>

#include "core/commands/draw/draw_commands.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/paint/painter.h"

namespace kz {

std::unique_ptr<Command> cZoom() {
    struct C : W {
        Vec2 corner;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    auto firstCorner = [self](const Input& in) {
        self->corner = self->base = in.point;
        self->hasBase = true;
        return 1;
    };

    // A typed number is a factor ("0,5" halves the scale); a corner is clicked or typed "x;y".
    c->addP("ZOOM [Extensao/Janela] ou fator", [firstCorner](Editor& e, const Input& in) -> int32_t {
         if (in.kind == kInputPoint) return firstCorner(in);
         if (in.kind != kInputText) return kFinish;
         std::string word = upperAscii(trim(in.text));
         // Blank text yields a character that matches no option and falls through to the number
         // check, which asks again.
         char first = word.empty() ? '\0' : word[0];
         if (first == 'E' || first == 'T') {
             e.zoomExtents();
             return kFinish;
         }
         if (first == 'J' || first == 'W') return 2;
         double factor = 0;
         if (!parseNum(in.text, factor) || !(factor > 0) || !std::isfinite(factor)) return kStay;
         // A scale of 2 with "0,5" becomes 1. The clamp keeps repeated factors from driving the
         // scale to 0 or infinity.
         e.viewScale = std::clamp(e.viewScale * factor, 1e-6, 1e7);
         return kFinish;
     }).acceptsNumber = true;
    c->addP("Canto oposto", [self](Editor& e, const Input& in) -> int32_t {
        if (in.kind == kInputPoint) e.zoomWindow(self->corner, in.point);
        return kFinish;
    });
    c->addP("Primeiro canto", [firstCorner](Editor&, const Input& in) -> int32_t {
        return in.kind == kInputPoint ? firstCorner(in) : kFinish;
    });
    c->previewFn = [self](Editor& e, Painter& p, Vec2 cursor) {
        if (self->stepIndex != 1) return;
        // Both corners are converted first, so the frame's sides run along the screen axes.
        Vec2 a = e.worldToScreen(self->corner), b = e.worldToScreen(cursor);
        p.setPen(0xFFC8C8C8, 1, true);
        p.polyline({{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}, true);
    };
    return c;
}

} // namespace kz
