#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/geometry/base/vec.h"
#include "core/ui/icons/icon_primitives.h"
#include "core/geometry/base/geom2d.h"

namespace kz::icon {
// The colours an icon draws with: the caller's two, and four that follow the theme.
struct Ink {
    uint32_t ink, accent, grey, red, amber, background;
};

// Fixed colours, the same in both themes.
constexpr uint32_t kBlack = 0xff251f1bu;
constexpr uint32_t kWhite = 0xffffffffu;
constexpr uint32_t kWater = 0xfff0a046u;

// The caller's colours with the theme's grey, red, amber and background, read at each call.
Ink colours(uint32_t ink, uint32_t accent);
// The colour with its alpha byte replaced.
constexpr uint32_t tint(uint32_t c, uint32_t alpha) { return (c & 0x00FFFFFFu) | (alpha << 24); }

void line(IconContext& c, double x1, double y1, double x2, double y2, uint32_t col, double w = 1.4);
void poly(IconContext& c, std::vector<Vec2> pts, uint32_t col, bool closed, double w = 1.4);
void fill(IconContext& c, std::vector<Vec2> pts, uint32_t col);
// 17 points from a0 to a1 (radians, counter-clockwise with v down) about (cu, cv).
void arc(IconContext& c, double cu, double cv, double r, double a0, double a1, uint32_t col, double w);
// max(12, 2r) points; stroked at width 1.4 unless filled.
void circle(IconContext& c, double cu, double cv, double r, uint32_t col, bool filled);
void dashed(IconContext& c, double x1, double y1, double x2, double y2, uint32_t col, double w);
// A closed outline through the four corners.
void rect(IconContext& c, double x0, double y0, double x1, double y1, uint32_t col, double w = 1.4);
// A filled w x h rectangle from its top-left corner.
void square(IconContext& c, double x, double y, double w, double h, uint32_t col);
void plus(IconContext& c, double u, double v, uint32_t col);
// An amber pencil: a filled parallelogram from its lower-left point (u, v + 6).
void pencil(IconContext& c, double u, double v, uint32_t col);
// A filled triangle with its tip at (u, v) pointing along (du, dv): length long, half-width half.
void arrowHead(IconContext& c, double u, double v, double du, double dv, double length, double half, uint32_t col);

using Draw = void (*)(IconContext&, const Ink&);

struct IconRow {
    std::string_view key;
    Draw draw;
};

// The icon tables by family; keys listed together share one drawing.
std::span<const IconRow> drawingIcons();    // drawing, modifying, blocks, layers, selection, clipboard
std::span<const IconRow> annotationIcons(); // annotation, points, surfaces, survey
std::span<const IconRow> designIcons();     // design, structures, files, view and tools

} // namespace kz::icon
