#include "platform/win/gdiplus_painter.h"

#include "platform/win/text_convert.h"

#include "core/document/text/text_metrics.h"
#include "core/geometry/base/split_ranges.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace kz {

namespace gp = Gdiplus::DllExports;
using screen::PixelRect;

namespace {

constexpr size_t kBlendRowsPerThread = 128; // rows of a blended picture each thread takes at least

// The part of a polygon inside a rectangle, one side of it at a time. The cut may leave edges
// along the rectangle's sides; under the even-odd rule they fill nothing more inside it.
std::vector<Vec2> cutPolygon(const std::vector<Vec2>& points, const Box& r) {
    std::vector<Vec2> out = points, in;
    const auto side = [&](auto inside, auto cross) {
        in.swap(out);
        out.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            const Vec2& a = in[i];
            const Vec2& b = in[(i + 1) % in.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(cross(a, b));
        }
    };
    const auto atX = [](const Vec2& a, const Vec2& b, double x) {
        return Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
    const auto atY = [](const Vec2& a, const Vec2& b, double y) {
        return Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
    side([&](const Vec2& p) { return p.x >= r.xmin; }, [&](const Vec2& a, const Vec2& b) { return atX(a, b, r.xmin); });
    side([&](const Vec2& p) { return p.x <= r.xmax; }, [&](const Vec2& a, const Vec2& b) { return atX(a, b, r.xmax); });
    side([&](const Vec2& p) { return p.y >= r.ymin; }, [&](const Vec2& a, const Vec2& b) { return atY(a, b, r.ymin); });
    side([&](const Vec2& p) { return p.y <= r.ymax; }, [&](const Vec2& a, const Vec2& b) { return atY(a, b, r.ymax); });
    return out;
}

} // namespace

bool gdipDirectFills = true;

// ---- text resources --------------------------------------------------------

bool GdipText::attach(Gdiplus::GpFontFamily* interfaceFamily) {
    release();
    family = interfaceFamily;
    if (!family) return false;
    Gdiplus::GpStringFormat* generic = nullptr;
    if (gp::GdipStringFormatGetGenericTypographic(&generic) != Gdiplus::Ok || !generic) return false;
    if (gp::GdipCloneStringFormat(generic, &format) != Gdiplus::Ok || !format) {
        format = nullptr;
        return false;
    }
    INT flags = 0;
    gp::GdipGetStringFormatFlags(format, &flags);
    gp::GdipSetStringFormatFlags(
        format, flags | Gdiplus::StringFormatFlagsMeasureTrailingSpaces | Gdiplus::StringFormatFlagsNoWrap);
    ownsPlacedFamily = gp::GdipCreateFontFamilyFromName(L"Arial", nullptr, &placedFamily) == Gdiplus::Ok && placedFamily;
    if (!ownsPlacedFamily) placedFamily = family;
    UINT16 ascent = 0, em = 0;
    gp::GdipGetCellAscent(family, Gdiplus::FontStyleRegular, &ascent);
    gp::GdipGetEmHeight(family, Gdiplus::FontStyleRegular, &em);
    ascentRatio = em ? float(ascent) / float(em) : 0.0f;
    return true;
}

Gdiplus::GpFont* GdipText::font(int key, bool placed) {
    std::map<int, Gdiplus::GpFont*>& made = placed ? placedFonts : fonts;
    auto found = made.find(key);
    if (found != made.end()) return found->second;
    Gdiplus::GpFontFamily* of = placed ? placedFamily : family;
    if (!of) return nullptr;
    Gdiplus::GpFont* font = nullptr;
    const INT style = (key & 1) ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
    if (gp::GdipCreateFont(of, screen::fontEm(key), style, Gdiplus::UnitPixel, &font) != Gdiplus::Ok) return nullptr;
    made.emplace(key, font);
    return font;
}

void GdipText::release() {
    for (auto& entry : fonts) gp::GdipDeleteFont(entry.second);
    fonts.clear();
    for (auto& entry : placedFonts) gp::GdipDeleteFont(entry.second);
    placedFonts.clear();
    if (ownsPlacedFamily && placedFamily) gp::GdipDeleteFontFamily(placedFamily);
    placedFamily = nullptr;
    ownsPlacedFamily = false;
    widths.clear();
    if (format) gp::GdipDeleteStringFormat(format);
    format = nullptr;
    family = nullptr;
    ascentRatio = 0;
}

GdipText& gdipText() {
    // Released explicitly before GDI+ shuts down, so never destroyed at exit.
    static GdipText* text = new GdipText;
    return *text;
}

// ---- screen state ----------------------------------------------------------

void GdipScreen::invalidate() {
    loseInterfaceImages();
    viewValid = false;
}

void GdipScreen::loseInterfaceImages() {
    frameKept = false;
    chromeValid = false;
    for (bool& valid : panelValid) valid = false;
}

void GdipScreen::release() {
    backBuffer.release();
    view.release();
    ui.release();
    invalidate();
}

GdipScreen& gdipScreen() {
    static GdipScreen* state = new GdipScreen;
    return *state;
}

Gdiplus::GpGraphics* makeScreenGraphics(Gdiplus::GpBitmap* bitmap, double scale) {
    if (!bitmap) return nullptr;
    Gdiplus::GpGraphics* g = nullptr;
    if (gp::GdipGetImageGraphicsContext(bitmap, &g) != Gdiplus::Ok || !g) return nullptr;
    gp::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
    gp::GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintAntiAliasGridFit);
    gp::GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeHalf);
    gp::GdipSetCompositingQuality(g, Gdiplus::CompositingQualityHighSpeed);
    if (scale != 1.0) gp::GdipScaleWorldTransform(g, float(scale), float(scale), Gdiplus::MatrixOrderPrepend);
    return g;
}

// ---- painter ---------------------------------------------------------------

GdipPainter::GdipPainter(GdipSurface& target, GdipText& text, double scale, GdipScreen* screen)
    : target_(target), text_(text), screen_(screen), scale_(scale > 0 ? scale : 1.0) {
    pixelWidth_ = target.width;
    pixelHeight_ = target.height;
    width_ = pixelWidth_ / scale_;
    height_ = pixelHeight_ / scale_;
    graphics_ = makeScreenGraphics(target.bitmap, scale_);
    gp::GdipCreatePen1(0xFFFFFFFFu, 1.0f, Gdiplus::UnitWorld, &pen_);
}

GdipPainter::~GdipPainter() {
    finish();
    if (pen_) gp::GdipDeletePen(pen_);
    if (graphics_) gp::GdipDeleteGraphics(graphics_);
}

void GdipPainter::finish() {
    drawHeld();
    if (damageActive_) endDamage();
    if (cacheMode_ == kView) endViewCache();
    else if (cacheMode_ == kChrome) endCache2();
    else if (cacheMode_ == kPanel) endSlotCache();
    if (graphics_) gp::GdipFlush(graphics_, Gdiplus::FlushIntentionSync);
}

void GdipPainter::clear(uint32_t color) {
    if (!graphics_) return;
    if (damageActive_ && cacheMode_ == kNone) {
        if (fillWholePixels(damageClip_.X, damageClip_.Y, damageClip_.Width, damageClip_.Height, color | 0xFF000000u))
            return;
        drawHeld();
        Gdiplus::GpSolidFill* brush = nullptr;
        if (gp::GdipCreateSolidFill(screen::toArgb(color) | 0xFF000000u, &brush) != Gdiplus::Ok) return;
        gp::GdipFillRectangle(graphics_, brush, damageClip_.X, damageClip_.Y, damageClip_.Width, damageClip_.Height);
        gp::GdipDeleteBrush(brush);
        return;
    }
    // An opaque clear of the view's image or the back buffer is a fill of its memory: GDI+ under
    // Wine takes several milliseconds a frame for the window's pixels.
    if ((color >> 24) == 255 && fillWholePixels(0, 0, width_, height_, color)) return;
    drawHeld();
    gp::GdipGraphicsClear(graphics_, screen::toArgb(color));
}

void GdipPainter::setPen(uint32_t color, double width, bool dashed) {
    if (!pen_) return;
    gp::GdipSetPenColor(pen_, screen::toArgb(color));
    gp::GdipSetPenWidth(pen_, float(width));
    gp::GdipSetPenDashStyle(pen_, dashed ? Gdiplus::DashStyleDash : Gdiplus::DashStyleSolid);
}

void GdipPainter::strokeSegment(double x1, double y1, double x2, double y2) {
    drawHeld();
    if (!graphics_ || !pen_) return;
    if (!screen::clipSegment(x1, y1, x2, y2, width_, height_)) return;
    gp::GdipDrawLine(graphics_, pen_, float(x1), float(y1), float(x2), float(y2));
}

void GdipPainter::line(double x1, double y1, double x2, double y2) { strokeSegment(x1, y1, x2, y2); }

// One path of many open figures: GDI+ sets up every drawing call at great cost (a clip makes it
// several times more), a figure of a path costs little.
void GdipPainter::segments(const std::vector<Vec2>& ends) {
    drawHeld();
    if (!graphics_ || !pen_ || ends.size() < 2) return;
    constexpr size_t kPerPath = 1024;
    Gdiplus::GpPath* path = nullptr;
    size_t figures = 0;
    auto draw = [&] {
        if (path && figures > 0) gp::GdipDrawPath(graphics_, pen_, path);
        if (path) gp::GdipDeletePath(path);
        path = nullptr;
        figures = 0;
    };
    for (size_t i = 1; i < ends.size(); i += 2) {
        Vec2 a = ends[i - 1], b = ends[i];
        screen::speckEnds(a, b);
        double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
        if (!screen::clipSegment(x1, y1, x2, y2, width_, height_)) continue;
        if (!path && gp::GdipCreatePath(Gdiplus::FillModeAlternate, &path) != Gdiplus::Ok) return;
        gp::GdipStartPathFigure(path);
        gp::GdipAddPathLine(path, float(x1), float(y1), float(x2), float(y2));
        if (++figures == kPerPath) draw();
    }
    draw();
}

void GdipPainter::polyline(const std::vector<Vec2>& points, bool closed) {
    drawHeld();
    if (!graphics_ || !pen_ || points.size() < 2) return;
    const bool closeIt = closed && points.size() >= 3;
    bool inside = true;
    for (const Vec2& p : points)
        if (!screen::insideLineBand(p.x, p.y, width_, height_)) {
            inside = false;
            break;
        }
    if (inside) {
        std::vector<Gdiplus::PointF> pts;
        pts.reserve(points.size());
        for (const Vec2& p : points) pts.push_back(Gdiplus::PointF(float(p.x), float(p.y)));
        if (closeIt) gp::GdipDrawPolygon(graphics_, pen_, pts.data(), INT(pts.size()));
        else gp::GdipDrawLines(graphics_, pen_, pts.data(), INT(pts.size()));
        return;
    }
    std::vector<Gdiplus::PointF> pts;
    for (const std::vector<Vec2>& run : polylineInBand(points, closeIt, width_, height_)) {
        pts.clear();
        for (const Vec2& p : run) pts.push_back(Gdiplus::PointF(float(p.x), float(p.y)));
        gp::GdipDrawLines(graphics_, pen_, pts.data(), INT(pts.size()));
    }
}

bool GdipPainter::cutBox(Box& cut) const {
    Gdiplus::RectF base;
    if (!baseClip(base)) return false;
    const double margin = 2.0 / scale_;
    cut = Box{base.X - margin, base.Y - margin, base.X + base.Width + margin, base.Y + base.Height + margin};
    return true;
}

std::vector<Vec2> GdipPainter::cutToClip(const std::vector<Vec2>& points) const {
    Box cut, bounds;
    if (!cutBox(cut)) return points;
    for (const Vec2& p : points) bounds.add(p);
    if (!bounds.intersects(cut)) return {};
    const auto inside = [&](const Vec2& p) {
        return p.x >= cut.xmin && p.x <= cut.xmax && p.y >= cut.ymin && p.y <= cut.ymax;
    };
    // A slanting edge cut short would be drawn from a new end that GDI+ rounds to its grid, its
    // pixels inside the clip a little off; such a polygon is filled whole. Level and upright
    // edges (a frame's sides, within a thousandth of a pixel: the ends of arcs made by cosines)
    // keep their pixels, whatever their ends.
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % points.size()];
        if (std::fabs(a.x - b.x) < 1e-3 || std::fabs(a.y - b.y) < 1e-3 || (inside(a) && inside(b))) continue;
        Box edge;
        edge.add(a);
        edge.add(b);
        if (edge.intersects(cut)) return points;
    }
    if (bounds.xmin >= cut.xmin && bounds.xmax <= cut.xmax && bounds.ymin >= cut.ymin && bounds.ymax <= cut.ymax)
        return points;
    return cutPolygon(points, cut);
}

GdipSurface* GdipPainter::drawnSurface() const {
    GdipSurface* surface = &target_;
    if (cacheMode_ == kView) surface = screen_ ? &screen_->view : nullptr;
    else if (cacheMode_ == kChrome || cacheMode_ == kPanel) surface = screen_ ? &screen_->ui : nullptr;
    if (!surface || !surface->pixels || surface->width != pixelWidth_ || surface->height != pixelHeight_) return nullptr;
    return surface;
}

// GDI+ sets up every fill at great cost (under Wine a region is built and walked for each), and
// the interface is made of many small opaque rectangles on whole pixels; those need no engine.
bool GdipPainter::fillWholePixels(double x, double y, double w, double h, uint32_t color) {
    if (!gdipDirectFills || (color >> 24) != 255 || !(w > 0) || !(h > 0)) return false;
    screen::PixelRect r;
    if (!screen::wholePixels(x, y, w, h, scale_, r)) return false;
    GdipSurface* surface = drawnSurface();
    if (!surface) return false;
    // Every clip of this painter is one rectangle (or none): its bounds are the clip. One that
    // cuts the fill must do so on pixel edges too.
    Gdiplus::RectF clip{};
    if (gp::GdipGetClipBounds(graphics_, &clip) != Gdiplus::Ok) return false;
    const double cl = double(clip.X) * scale_, ct = double(clip.Y) * scale_;
    const double cr = double(clip.X + clip.Width) * scale_, cb = double(clip.Y + clip.Height) * scale_;
    constexpr double kSlack = 1e-3;
    const bool inside = r.left >= cl - kSlack && r.top >= ct - kSlack && r.right <= cr + kSlack && r.bottom <= cb + kSlack;
    if (!inside) {
        const auto onEdge = [](double v) { return std::fabs(v - std::round(v)) <= kSlack || std::fabs(v) > 1e9; };
        if (!onEdge(cl) || !onEdge(ct) || !onEdge(cr) || !onEdge(cb)) return false;
        const auto edge = [](double v) { return int(std::clamp(std::round(v), -1e9, 1e9)); };
        r = screen::intersect(r, {edge(cl), edge(ct), edge(cr), edge(cb)});
    }
    r = screen::intersect(r, {0, 0, pixelWidth_, pixelHeight_});
    if (r.right <= r.left || r.bottom <= r.top) return true;
    // Held fills this one covers would be drawn over; one it reaches in part goes first.
    const auto within = [&r](const screen::PixelRect& a) {
        return a.left >= r.left && a.top >= r.top && a.right <= r.right && a.bottom <= r.bottom;
    };
    const auto meets = [&r](const screen::PixelRect& a) {
        return a.left < r.right && r.left < a.right && a.top < r.bottom && r.top < a.bottom;
    };
    held_.erase(std::remove_if(held_.begin(), held_.end(), [&](const HeldFill& f) { return within(f.reach); }),
                held_.end());
    for (const HeldFill& f : held_)
        if (meets(f.reach)) {
            drawHeld();
            break;
        }
    gp::GdipFlush(graphics_, Gdiplus::FlushIntentionSync);
    const uint32_t argb = screen::toArgb(color) | 0xFF000000u;
    for (int row = r.top; row < r.bottom; ++row) {
        uint32_t* line = surface->pixels + size_t(row) * size_t(pixelWidth_);
        std::fill(line + r.left, line + r.right, argb);
    }
    return true;
}

screen::PixelRect GdipPainter::clipPixels() const {
    screen::PixelRect all{0, 0, pixelWidth_, pixelHeight_};
    Gdiplus::RectF clip{};
    if (!graphics_ || gp::GdipGetClipBounds(graphics_, &clip) != Gdiplus::Ok) return all;
    // A side on a pixel edge (as float bounds give it back) is that edge; one off an edge lets
    // the pixel it cuts through.
    const auto at = [this](double v, bool up) {
        const double d = std::clamp(v * scale_, -1e9, 1e9);
        if (std::fabs(d - std::round(d)) <= 1e-3) return int(std::round(d));
        return int(up ? std::ceil(d) : std::floor(d));
    };
    return screen::intersect(all, {at(clip.X, false), at(clip.Y, false), at(double(clip.X) + clip.Width, true),
                                   at(double(clip.Y) + clip.Height, true)});
}

void GdipPainter::hold(HeldFill&& fill, screen::PixelRect reach) {
    reach = screen::intersect(reach, clipPixels());
    if (reach.right <= reach.left || reach.bottom <= reach.top) return; // the clip lets nothing through
    if (held_.size() >= 64) drawHeld();
    fill.reach = reach;
    held_.push_back(std::move(fill));
}

void GdipPainter::drawFill(const HeldFill& fill) {
    Gdiplus::GpSolidFill* brush = nullptr;
    if (gp::GdipCreateSolidFill(fill.argb, &brush) != Gdiplus::Ok) return;
    if (fill.polygon)
        gp::GdipFillPolygon(graphics_, brush, fill.points.data(), INT(fill.points.size()), Gdiplus::FillModeAlternate);
    else gp::GdipFillRectangle(graphics_, brush, fill.x, fill.y, fill.w, fill.h);
    gp::GdipDeleteBrush(brush);
}

void GdipPainter::drawHeld() {
    if (held_.empty()) return;
    std::vector<HeldFill> fills;
    fills.swap(held_);
    if (graphics_)
        for (const HeldFill& f : fills) drawFill(f);
}

bool GdipPainter::fillSplit(double x, double y, double w, double h, uint32_t color) {
    if (!gdipDirectFills || (color >> 24) != 255 || scale_ != 1.0 || !(w > 0) || !(h > 0)) return false;
    // The edges as GDI+ takes them: single precision, the far sides as sums.
    const float fx = float(x), fy = float(y), fw = float(w), fh = float(h);
    const float fr = fx + fw, fb = fy + fh;
    // A side on a pixel edge, or clearly off one: a side a hair off an edge stays with GDI+.
    const auto clean = [](float v) {
        const double d = std::fabs(double(v) - std::round(double(v)));
        return d == 0 || d > 1e-3;
    };
    if (!clean(fx) || !clean(fy) || !clean(fr) || !clean(fb) || !(fx >= 0) || !(fy >= 0) || !(fr < 1e6f) ||
        !(fb < 1e6f))
        return false;
    const float cx0 = std::ceil(fx), cy0 = std::ceil(fy), cx1 = std::floor(fr), cy1 = std::floor(fb);
    // A cut side near 0 would not subtract exactly.
    if ((fx != cx0 && fx < 1) || (fy != cy0 && fy < 1)) return false;
    if (!(cx1 > cx0) || !(cy1 > cy0)) return false;
    // Strips along one pair of sides at most, within the clip: the next row of a gradient covers
    // the strip under this one, but strips at the ends of each row would each cost a GDI+ call
    // where the rectangle whole cost one.
    const screen::PixelRect c = clipPixels();
    const bool leftOut = fx == cx0 || int(cx0) <= c.left || int(std::floor(fx)) >= c.right;
    const bool rightOut = fr == cx1 || int(cx1) >= c.right || int(std::ceil(fr)) <= c.left;
    const bool topOut = fy == cy0 || int(cy0) <= c.top || int(std::floor(fy)) >= c.bottom;
    const bool bottomOut = fb == cy1 || int(cy1) >= c.bottom || int(std::ceil(fb)) <= c.top;
    if (!(leftOut && rightOut) && !(topOut && bottomOut)) return false;
    if (!fillWholePixels(cx0, cy0, double(cx1) - cx0, double(cy1) - cy0, color)) return false;
    // The strips share the rectangle's own cut sides and meet the whole part on pixel edges, so
    // each pixel gets what the one rectangle gave it. Their far sides come out exact: a float
    // less a float within a factor of two of it is exact (both at least 1).
    const uint32_t argb = screen::toArgb(color);
    const auto strip = [&](float sx, float sy, float sw, float sh) {
        HeldFill f;
        f.x = sx;
        f.y = sy;
        f.w = sw;
        f.h = sh;
        f.argb = argb;
        hold(std::move(f), screen::coveringPixels(sx, sy, double(sx + sw) - sx, double(sy + sh) - sy, 1.0));
    };
    if (fy != cy0) strip(fx, fy, fw, cy0 - fy);
    if (fb != cy1) strip(fx, cy1, fw, fb - cy1);
    if (fx != cx0) strip(fx, cy0, cx0 - fx, cy1 - cy0);
    if (fr != cx1) strip(cx1, cy0, fr - cx1, cy1 - cy0);
    return true;
}

void GdipPainter::fillRect(double x, double y, double w, double h, uint32_t color) {
    if (!graphics_) return;
    if (fillWholePixels(x, y, w, h, color) || fillSplit(x, y, w, h, color)) return;
    if (!gdipDirectFills) drawHeld();
    // GDI+ under Wine pays for the whole rectangle however little of it the clip lets through:
    // the window's background filled again for one field cost a frame several milliseconds.
    Box cut;
    if (w > 0 && h > 0 && cutBox(cut)) {
        const double left = std::max(x, cut.xmin), top = std::max(y, cut.ymin);
        const double right = std::min(x + w, cut.xmax), bottom = std::min(y + h, cut.ymax);
        if (right <= left || bottom <= top) return;
        x = left;
        y = top;
        w = right - left;
        h = bottom - top;
    }
    HeldFill f;
    f.x = float(x);
    f.y = float(y);
    f.w = float(w);
    f.h = float(h);
    f.argb = screen::toArgb(color);
    if (!gdipDirectFills || !(w > 0) || !(h > 0)) {
        drawFill(f);
        return;
    }
    hold(std::move(f), screen::coveringPixels(x, y, w, h, scale_));
}

void GdipPainter::fillPolygon(const std::vector<Vec2>& whole, uint32_t color) {
    if (!graphics_ || whole.size() < 3) return;
    // Only what reaches the clip, as for a rectangle.
    const std::vector<Vec2> points = cutToClip(whole);
    if (points.size() < 3) return;
    HeldFill f;
    f.polygon = true;
    f.argb = screen::toArgb(color);
    f.points.reserve(points.size());
    Box bounds;
    for (const Vec2& p : points) {
        f.points.push_back(Gdiplus::PointF(float(screen::clampCoord(p.x)), float(screen::clampCoord(p.y))));
        bounds.add(Vec2{f.points.back().X, f.points.back().Y});
    }
    if (!gdipDirectFills) {
        drawHeld();
        drawFill(f);
        return;
    }
    // A smoothed edge may reach a pixel beyond the outline's bounds.
    screen::PixelRect reach =
        screen::coveringPixels(bounds.xmin, bounds.ymin, bounds.xmax - bounds.xmin, bounds.ymax - bounds.ymin, scale_);
    reach = {reach.left - 1, reach.top - 1, reach.right + 1, reach.bottom + 1};
    hold(std::move(f), reach);
}

void GdipPainter::fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) {
    drawHeld();
    if (!graphics_) return;
    Gdiplus::GpPath* path = nullptr;
    if (gp::GdipCreatePath(Gdiplus::FillModeAlternate, &path) != Gdiplus::Ok) return;
    std::vector<Gdiplus::PointF> pts;
    for (const std::vector<Vec2>& whole : rings) {
        const std::vector<Vec2> ring = whole.size() < 3 ? whole : cutToClip(whole);
        if (ring.size() < 3) continue;
        pts.clear();
        for (const Vec2& p : ring)
            pts.push_back(Gdiplus::PointF(float(screen::clampCoord(p.x)), float(screen::clampCoord(p.y))));
        gp::GdipAddPathPolygon(path, pts.data(), INT(pts.size()));
    }
    Gdiplus::GpSolidFill* brush = nullptr;
    if (gp::GdipCreateSolidFill(screen::toArgb(color), &brush) == Gdiplus::Ok) {
        gp::GdipFillPath(graphics_, brush, path);
        gp::GdipDeleteBrush(brush);
    }
    gp::GdipDeletePath(path);
}

void GdipPainter::text(double x, double y, const std::string& text, double size, double angle, uint32_t color) {
    drawHeld();
    if (!graphics_ || !text_.format || !screen::textDrawable(text, x, y, size, width_, height_)) return;
    if (placed_) {
        drawPlacedText(x, y, text, size, angle, color);
        return;
    }
    const std::wstring wide = toWide(text);
    Gdiplus::GpFont* font = text_.font(screen::fontKey(size, bold_));
    if (!font || wide.empty()) return;
    Gdiplus::GpSolidFill* brush = nullptr;
    if (gp::GdipCreateSolidFill(screen::toArgb(color), &brush) != Gdiplus::Ok) return;
    Gdiplus::GraphicsState state = 0;
    gp::GdipSaveGraphics(graphics_, &state);
    gp::GdipTranslateWorldTransform(graphics_, float(x), float(y), Gdiplus::MatrixOrderPrepend);
    // GDI+ turns clockwise on a y-down screen, the painter counter-clockwise.
    if (std::fabs(angle) > 1e-9)
        gp::GdipRotateWorldTransform(graphics_, float(-angle * 180 / std::numbers::pi), Gdiplus::MatrixOrderPrepend);
    // A zero-sized layout box: no wrapping, the top sits one ascent above the baseline.
    const Gdiplus::RectF layout(0.0f, float(-text_.ascentRatio * size), 0.0f, 0.0f);
    gp::GdipDrawString(graphics_, wide.c_str(), INT(wide.size()), font, &layout, text_.format, brush);
    gp::GdipRestoreGraphics(graphics_, state);
    gp::GdipDeleteBrush(brush);
}

// Each character at its pen of the drawing's measure: GDI+ would otherwise place the glyphs by
// their grid-fitted advances, which run up to a tenth wider at the sizes of a table's texts.
void GdipPainter::drawPlacedText(double x, double y, const std::string& text, double size, double angle, uint32_t color) {
    Gdiplus::GpFont* font = text_.font(screen::fontKey(size, bold_), true);
    if (!font) return;
    thread_local std::vector<PlacedCharacter> characters;
    thread_local std::vector<UINT16> units;
    thread_local std::vector<Gdiplus::PointF> pens;
    placeCharacters(text, size, bold_, characters);
    units.clear();
    pens.clear();
    for (const PlacedCharacter& c : characters) {
        if (c.codePoint < 32) continue; // nothing to show; its advance stays counted
        const Gdiplus::PointF pen(float(c.pen), 0.0f);
        if (c.codePoint > 0xFFFF) {
            const uint32_t v = c.codePoint - 0x10000;
            units.push_back(UINT16(0xD800 + (v >> 10)));
            units.push_back(UINT16(0xDC00 + (v & 0x3FF)));
            pens.push_back(pen);
        } else {
            units.push_back(UINT16(c.codePoint));
        }
        pens.push_back(pen);
    }
    if (units.empty()) return;
    Gdiplus::GpSolidFill* brush = nullptr;
    if (gp::GdipCreateSolidFill(screen::toArgb(color), &brush) != Gdiplus::Ok) return;
    Gdiplus::GraphicsState state = 0;
    gp::GdipSaveGraphics(graphics_, &state);
    gp::GdipTranslateWorldTransform(graphics_, float(x), float(y), Gdiplus::MatrixOrderPrepend);
    if (std::fabs(angle) > 1e-9)
        gp::GdipRotateWorldTransform(graphics_, float(-angle * 180 / std::numbers::pi), Gdiplus::MatrixOrderPrepend);
    gp::GdipDrawDriverString(graphics_, units.data(), INT(units.size()), font, brush, pens.data(),
                             Gdiplus::DriverStringOptionsCmapLookup, nullptr);
    gp::GdipRestoreGraphics(graphics_, state);
    gp::GdipDeleteBrush(brush);
}

double GdipPainter::textWidth(const std::string& text, double size) {
    if (text.empty()) return 0;
    if (placed_) return textAdvance(text, size, bold_);
    std::string key = screen::widthKey(text, size, bold_);
    auto found = text_.widths.find(key);
    if (found != text_.widths.end()) return found->second;
    Gdiplus::GpFont* font = text_.font(screen::fontKey(size, bold_));
    const std::wstring wide = toWide(text);
    if (!font || !graphics_ || !text_.format || wide.empty()) return textAdvance(text, size, bold_);
    const Gdiplus::RectF layout(0.0f, 0.0f, 0.0f, 0.0f);
    Gdiplus::RectF box(0.0f, 0.0f, 0.0f, 0.0f);
    gp::GdipMeasureString(graphics_, wide.c_str(), INT(wide.size()), font, &layout, text_.format, &box, nullptr,
                          nullptr);
    if (text_.widths.size() > screen::kWidthTableLimit) text_.widths.clear();
    text_.widths.emplace(std::move(key), box.Width);
    return box.Width;
}

bool GdipPainter::baseClip(Gdiplus::RectF& clip) const {
    if (panelClipActive_) {
        clip = panelClip_;
        return true;
    }
    if (damageActive_ && cacheMode_ == kNone) {
        clip = damageClip_;
        return true;
    }
    return false;
}

void GdipPainter::pushClip(double x, double y, double w, double h) {
    drawHeld();
    if (!graphics_) return;
    float l = float(x), t = float(y), r = float(x + std::max(0.0, w)), b = float(y + std::max(0.0, h));
    Gdiplus::RectF base;
    const bool based = baseClip(base);
    // The view's image reaches the screen only inside the view's rectangle: a clip holding all of
    // it cuts nothing that shows, and GDI+ pays for a clip on every call (five times a line's cost).
    if (cacheMode_ == kView && !based && l * scale_ <= viewRect_.left + 0.01 && t * scale_ <= viewRect_.top + 0.01 &&
        r * scale_ >= viewRect_.right - 0.01 && b * scale_ >= viewRect_.bottom - 0.01) {
        gp::GdipResetClip(graphics_);
        return;
    }
    if (based) {
        l = std::max(l, base.X);
        t = std::max(t, base.Y);
        r = std::min(r, base.X + base.Width);
        b = std::min(b, base.Y + base.Height);
    }
    gp::GdipSetClipRect(graphics_, l, t, std::max(0.0f, r - l), std::max(0.0f, b - t), Gdiplus::CombineModeReplace);
}

void GdipPainter::popClip() {
    drawHeld();
    if (!graphics_) return;
    setBaseClip();
}

bool GdipPainter::keptFrame(Box& mustDraw) {
    if (!screen_ || !screen_->frameKept || screen_->backBuffer.pixels != target_.pixels) return false;
    mustDraw = screen_->exposed;
    return true;
}

void GdipPainter::beginDamage(double x, double y, double w, double h) {
    drawHeld();
    if (!graphics_ || cacheMode_ != kNone) return;
    const PixelRect whole{0, 0, pixelWidth_, pixelHeight_};
    damage_ = screen::intersect(screen::coveringPixels(x, y, w, h, scale_), whole);
    damage_.right = std::max(damage_.right, damage_.left);
    damage_.bottom = std::max(damage_.bottom, damage_.top);
    damageClip_ =
        Gdiplus::RectF(float(damage_.left / scale_), float(damage_.top / scale_),
                       float((damage_.right - damage_.left) / scale_), float((damage_.bottom - damage_.top) / scale_));
    damageActive_ = true;
    if (screen_) screen_->drawn.push_back(damage_);
    setBaseClip();
}

// GDI+ pays for a clip on every call (under Wine a region is made of it and met with each call's
// own): a clip that is the whole target cuts nothing, and is none.
void GdipPainter::setBaseClip() {
    Gdiplus::RectF base;
    const bool based = baseClip(base);
    const bool whole = !panelClipActive_ && damageActive_ && cacheMode_ == kNone && damage_.left == 0 &&
        damage_.top == 0 && damage_.right == pixelWidth_ && damage_.bottom == pixelHeight_;
    if (based && !whole)
        gp::GdipSetClipRect(graphics_, base.X, base.Y, base.Width, base.Height, Gdiplus::CombineModeReplace);
    else gp::GdipResetClip(graphics_);
}

void GdipPainter::endDamage() {
    drawHeld();
    if (!damageActive_) return;
    if (cacheMode_ == kView) endViewCache();
    else if (cacheMode_ == kChrome) endCache2();
    else if (cacheMode_ == kPanel) endSlotCache();
    damageActive_ = false;
    if (graphics_) gp::GdipResetClip(graphics_);
}

void GdipPainter::copyToTarget(const GdipSurface& from, int left, int top, int right, int bottom) {
    if (damageActive_) {
        const PixelRect r = screen::intersect({left, top, right, bottom}, damage_);
        left = r.left;
        top = r.top;
        right = r.right;
        bottom = r.bottom;
    }
    target_.copyRect(from, left, top, right, bottom);
}

bool GdipPainter::image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) {
    drawHeld();
    if (!pixels || width <= 0 || height <= 0) return true;
    if (!graphics_) return false;
    if (blendInPlace(pixels, width, height, x, y, w, h)) return true;
    Gdiplus::GpBitmap* bitmap = nullptr;
    // GDI+ only reads the caller's pixels while drawing them.
    BYTE* scan0 = reinterpret_cast<BYTE*>(const_cast<uint32_t*>(pixels));
    if (gp::GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppARGB, scan0, &bitmap) != Gdiplus::Ok ||
        !bitmap)
        return false;
    Gdiplus::GraphicsState state = 0;
    gp::GdipSaveGraphics(graphics_, &state);
    gp::GdipSetInterpolationMode(graphics_, Gdiplus::InterpolationModeNearestNeighbor);
    gp::GdipSetPixelOffsetMode(graphics_, Gdiplus::PixelOffsetModeHalf);
    gp::GdipDrawImageRect(graphics_, bitmap, float(x), float(y), float(w), float(h));
    gp::GdipRestoreGraphics(graphics_, state);
    gp::GdipDisposeImage(bitmap);
    return true;
}

// An image that lands pixel for pixel on the surface drawn on (the back buffer or the view
// image) is blended straight into its memory, source over, within the clip: GDI+ (Wine's above
// all) composes an image through a call per pixel, several times the cost of the picture itself.
bool GdipPainter::blendInPlace(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) {
    GdipSurface* surface = cacheMode_ == kNone ? &target_ : cacheMode_ == kView && screen_ ? &screen_->view : nullptr;
    if (!surface || !surface->pixels || surface->width != pixelWidth_ || surface->height != pixelHeight_) return false;
    const double left = x * scale_, top = y * scale_;
    if (left != std::floor(left) || top != std::floor(top) || w * scale_ != width || h * scale_ != height ||
        std::fabs(left) > 1e7 || std::fabs(top) > 1e7)
        return false;
    // Every clip of this painter is one rectangle (or none): its bounds are the clip.
    Gdiplus::RectF clip{};
    if (gp::GdipGetClipBounds(graphics_, &clip) != Gdiplus::Ok) return false;
    const int x0 = int(left), y0 = int(top);
    const int c0 = std::max({x0, 0, int(std::ceil(clip.X * scale_ - 0.001))});
    const int c1 = std::min({x0 + width, pixelWidth_, int(std::floor((clip.X + clip.Width) * scale_ + 0.001))});
    const int r0 = std::max({y0, 0, int(std::ceil(clip.Y * scale_ - 0.001))});
    const int r1 = std::min({y0 + height, pixelHeight_, int(std::floor((clip.Y + clip.Height) * scale_ + 0.001))});
    gp::GdipFlush(graphics_, Gdiplus::FlushIntentionSync);
    // The surface holds premultiplied pixels, the image straight ones; x / 255 as (x + 1 + (x >> 8)) >> 8.
    auto div255 = [](uint32_t v) { return (v + 1 + (v >> 8)) >> 8; };
    // Rows are independent: a view-sized picture (the base-map underlay) is blended in bands of
    // rows side by side.
    if (r1 <= r0 || c1 <= c0) return true;
    splitRanges(size_t(r1 - r0), kBlendRowsPerThread, [&](size_t first, size_t last) {
        for (int r = r0 + int(first); r < r0 + int(last); ++r) {
            uint32_t* out = surface->pixels + size_t(r) * size_t(pixelWidth_);
            const uint32_t* in = pixels + size_t(r - y0) * size_t(width) - size_t(x0);
            for (int c = c0; c < c1; ++c) {
                const uint32_t s = in[c], a = s >> 24;
                if (a == 0) continue;
                if (a == 255) {
                    out[c] = s;
                    continue;
                }
                const uint32_t d = out[c], keep = 255 - a;
                if ((d >> 24) == 255) {
                    // Over an opaque pixel (the view's background under a base map, as a rule) the
                    // result is opaque: red and blue go together in one product, the same sums as below.
                    uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * keep + 0x007F007Fu;
                    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
                    out[c] = 0xFF000000u | rb | (div255(((s >> 8) & 255) * a + ((d >> 8) & 255) * keep + 127) << 8);
                    continue;
                }
                const uint32_t ra = a + div255((d >> 24) * keep);
                const uint32_t rr = div255(((s >> 16) & 255) * a + ((d >> 16) & 255) * keep + 127);
                const uint32_t rg = div255(((s >> 8) & 255) * a + ((d >> 8) & 255) * keep + 127);
                const uint32_t rb = div255((s & 255) * a + (d & 255) * keep + 127);
                out[c] = (ra << 24) | (rr << 16) | (rg << 8) | rb;
            }
        }
    });
    return true;
}

void GdipPainter::setAntialias(bool on) {
    drawHeld();
    if (graphics_)
        gp::GdipSetSmoothingMode(graphics_, on ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeHighSpeed);
}

void GdipPainter::setCacheRect(double x, double y, double w, double h) {
    viewRect_ = screen::toPixels(x, y, w, h, scale_);
}

bool GdipPainter::supportsCache() { return screen_ && pixelWidth_ > 0 && pixelHeight_ > 0; }

std::string GdipPainter::backendName() {
    if (!screen_) return {};
    return screen_->direct2dUnavailable ? "GDI+ (processador; Direct2D indisponivel)" : "GDI+ (processador)";
}

bool GdipPainter::openCache(GdipSurface& surface, CacheMode mode, uint64_t stamp) {
    drawHeld();
    if (!surface.bitmap || !graphics_) return false;
    Gdiplus::GpGraphics* cache = makeScreenGraphics(surface.bitmap, scale_);
    if (!cache) return false;
    savedGraphics_ = graphics_;
    graphics_ = cache;
    cacheMode_ = mode;
    pendingStamp_ = stamp;
    return true;
}

void GdipPainter::closeCache() {
    drawHeld();
    gp::GdipFlush(graphics_, Gdiplus::FlushIntentionSync);
    gp::GdipDeleteGraphics(graphics_);
    graphics_ = savedGraphics_;
    savedGraphics_ = nullptr;
    cacheMode_ = kNone;
    gp::GdipFlush(graphics_, Gdiplus::FlushIntentionSync);
}

bool GdipPainter::beginViewCache(uint64_t stamp) {
    drawHeld();
    if (!supportsCache() || !graphics_) return false;
    if (cacheMode_ != kNone) {
        if (cacheMode_ == kView) screen_->viewValid = false;
        return false;
    }
    const bool remade = screen_->view.ensure(pixelWidth_, pixelHeight_);
    if (!remade && screen_->viewValid && screen_->viewStamp == stamp) {
        gp::GdipFlush(graphics_, Gdiplus::FlushIntentionSync);
        copyToTarget(screen_->view, viewRect_.left, viewRect_.top, viewRect_.right, viewRect_.bottom);
        return true;
    }
    screen_->viewValid = false;
    openCache(screen_->view, kView, stamp);
    return false;
}

void GdipPainter::endViewCache() {
    if (cacheMode_ != kView) return;
    closeCache();
    screen_->viewStamp = pendingStamp_;
    screen_->viewValid = true;
    if (patching_) {
        patching_ = false;
        panelClipActive_ = false;
        return;
    }
    copyToTarget(screen_->view, viewRect_.left, viewRect_.top, viewRect_.right, viewRect_.bottom);
}

// The pixels a patch of the given box redraws: those it covers, within the window.
PixelRect GdipPainter::patchPixels(double x, double y, double w, double h) const {
    PixelRect rect = screen::intersect(screen::coveringPixels(x, y, w, h, scale_), {0, 0, pixelWidth_, pixelHeight_});
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
    return rect;
}

// What is drawn into the open cache from here stays within the pixels of rect.
void GdipPainter::clipCacheTo(const PixelRect& rect) {
    panelClip_ = Gdiplus::RectF(float(rect.left / scale_), float(rect.top / scale_),
                                float((rect.right - rect.left) / scale_), float((rect.bottom - rect.top) / scale_));
    panelClipActive_ = true;
    gp::GdipSetClipRect(graphics_, panelClip_.X, panelClip_.Y, panelClip_.Width, panelClip_.Height,
                        Gdiplus::CombineModeReplace);
}

bool GdipPainter::beginViewPatch(uint64_t from, uint64_t to, double x, double y, double w, double h) {
    drawHeld();
    if (!supportsCache() || !graphics_ || cacheMode_ != kNone || !screen_->viewValid ||
        (screen_->viewStamp != from && screen_->viewStamp != to) || screen_->view.width != pixelWidth_ ||
        screen_->view.height != pixelHeight_)
        return false;
    const PixelRect rect = patchPixels(x, y, w, h);
    if (!openCache(screen_->view, kView, to)) return false;
    patching_ = true;
    clipCacheTo(rect);
    return true;
}

void GdipPainter::copyChrome(const GdipSurface& from) {
    const PixelRect& v = viewRect_;
    copyToTarget(from, 0, 0, pixelWidth_, v.top);
    copyToTarget(from, 0, v.bottom, pixelWidth_, pixelHeight_);
    copyToTarget(from, 0, v.top, v.left, v.bottom);
    copyToTarget(from, v.right, v.top, pixelWidth_, v.bottom);
}

bool GdipPainter::beginCache2(uint64_t stamp) {
    drawHeld();
    if (!supportsCache() || !graphics_) return false;
    if (cacheMode_ != kNone) {
        if (cacheMode_ == kChrome) screen_->chromeValid = false;
        return false;
    }
    // The chrome and the panels share one surface: remaking it loses both.
    const bool remade = screen_->ui.ensure(pixelWidth_, pixelHeight_);
    if (remade) screen_->loseInterfaceImages();
    if (!remade && screen_->chromeValid && screen_->chromeStamp == stamp) {
        gp::GdipFlush(graphics_, Gdiplus::FlushIntentionSync);
        copyChrome(screen_->ui);
        return true;
    }
    screen_->chromeValid = false;
    openCache(screen_->ui, kChrome, stamp);
    return false;
}

void GdipPainter::endCache2() {
    if (cacheMode_ != kChrome) return;
    closeCache();
    screen_->chromeStamp = pendingStamp_;
    screen_->chromeValid = true;
    copyChrome(screen_->ui);
}

bool GdipPainter::beginSlotCache(int index, uint64_t stamp, double x, double y, double w, double h) {
    drawHeld();
    if (!supportsCache() || !graphics_ || cacheMode_ != kNone) return false;
    if (index < 0 || index > 4) return false;
    const bool remade = screen_->ui.ensure(pixelWidth_, pixelHeight_);
    if (remade) screen_->loseInterfaceImages();
    const PixelRect rect = screen::toPixels(x, y, w, h, scale_);
    if (!remade && screen_->panelValid[index] && screen_->panelStamp[index] == stamp) {
        gp::GdipFlush(graphics_, Gdiplus::FlushIntentionSync);
        copyToTarget(screen_->ui, rect.left, rect.top, rect.right, rect.bottom);
        return true;
    }
    screen_->panelValid[index] = false;
    if (!openCache(screen_->ui, kPanel, stamp)) return false;
    panelIndex_ = index;
    panelRect_ = rect;
    clipCacheTo(rect);
    return false;
}

bool GdipPainter::beginSlotPatch(int index, uint64_t stamp, double x, double y, double w, double h) {
    drawHeld();
    if (!supportsCache() || !graphics_ || cacheMode_ != kNone || index < 0 || index > 4) return false;
    if (!screen_->panelValid[index] || screen_->ui.width != pixelWidth_ || screen_->ui.height != pixelHeight_)
        return false;
    const PixelRect rect = patchPixels(x, y, w, h);
    if (!openCache(screen_->ui, kPanel, stamp)) return false;
    patching_ = true;
    panelIndex_ = index;
    panelRect_ = rect;
    clipCacheTo(rect);
    return true;
}

void GdipPainter::endSlotCache() {
    if (cacheMode_ != kPanel) return;
    closeCache();
    screen_->panelStamp[panelIndex_] = pendingStamp_;
    screen_->panelValid[panelIndex_] = true;
    panelClipActive_ = false;
    panelIndex_ = -1;
    if (patching_) {
        patching_ = false;
        return;
    }
    copyToTarget(screen_->ui, panelRect_.left, panelRect_.top, panelRect_.right, panelRect_.bottom);
}

bool GdipPainter::blitCachedView(double factor, double dx, double dy, uint32_t background) {
    drawHeld();
    if (!screen_ || !graphics_ || !screen_->viewValid || !screen_->view.pixels || cacheMode_ != kNone ||
        screen_->view.width != pixelWidth_ || screen_->view.height != pixelHeight_ || !target_.pixels ||
        !(factor > 0.000001))
        return false;
    gp::GdipFlush(graphics_, Gdiplus::FlushIntentionSync);
    const PixelRect& v = viewRect_;
    const uint32_t fill = screen::toArgb(background) | 0xFF000000u;
    const int c0 = std::max(v.left, 0), c1 = std::min(v.right, pixelWidth_);
    const int r0 = std::max(v.top, 0), r1 = std::min(v.bottom, pixelHeight_);
    if (c0 >= c1 || r0 >= r1) return true;
    // Frame pixel p shows cache pixel floor((p + 0.5 - d s) / k); -1 marks "outside the view".
    // The source stays inside the cache image too, for a view rectangle reaching past it.
    const int u0 = std::max(v.left, 0), u1 = std::min(v.right, pixelWidth_);
    const int v0 = std::max(v.top, 0), v1 = std::min(v.bottom, pixelHeight_);
    static std::vector<int> columns;
    columns.resize(size_t(c1 - c0));
    for (int c = c0; c < c1; ++c) {
        const double u = std::floor((c + 0.5 - dx * scale_) / factor);
        columns[size_t(c - c0)] = (u >= u0 && u < u1) ? int(u) : -1;
    }
    const uint32_t* cache = screen_->view.pixels;
    for (int r = r0; r < r1; ++r) {
        uint32_t* row = target_.pixels + size_t(r) * size_t(pixelWidth_);
        const double vv = std::floor((r + 0.5 - dy * scale_) / factor);
        if (!(vv >= v0 && vv < v1)) {
            std::fill(row + c0, row + c1, fill);
            continue;
        }
        const uint32_t* src = cache + size_t(vv) * size_t(pixelWidth_);
        for (int c = c0; c < c1; ++c) {
            const int u = columns[size_t(c - c0)];
            row[c] = u >= 0 ? src[u] : fill;
        }
    }
    return true;
}

bool paintGdipFrame(GdipSurface& buffer, GdipText& text, double scale, GdipScreen* screen, const PaintRoutine& draw,
                    const PrintRoutine& print, const char* errorPrefix) {
    if (!buffer.bitmap) return false;
    GdipPainter painter(buffer, text, scale, screen);
    if (!painter.ready()) return false;
    if (screen) screen->paintFailed = false;
    try {
        if (draw) draw(painter);
    } catch (const std::exception& e) {
        if (screen) {
            screen->invalidate();
            screen->paintFailed = true;
        }
        if (print) print(std::string(errorPrefix) + e.what());
    }
    painter.finish();
    return true;
}

} // namespace kz
