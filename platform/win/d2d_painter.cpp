/*
 * Draws a frame's lines, polygons, texts and images through Direct2D, either on the frame's own
 * target or into one of two bitmap targets that keep the view and the panels between frames.
 * Drawing goes to current_, which opening a cache points at its bitmap and closing it points back
 * at window_. Coordinates arrive in logical units and a scale transform turns them into pixels;
 * code working in pixels sets the identity and then puts the scale back. Brush, fonts, text widths
 * and cache stamps live in the shared D2DState and outlast the painter. finish() must run before
 * the target's EndDraw, so that no cache or clip stays open.
 */
#include "platform/win/d2d_painter.h"

#include "platform/win/text_convert.h"

#include "core/document/text/text_metrics.h"

#include <algorithm>
#include <cmath>

namespace kz {

using screen::PixelRect;

// Needed because image() declares its bitmap as premultiplied. Half-transparent red 0x80FF0000 has
// a = 128, so red becomes 255 * 128 / 255 = 128 and the result is 0x80800000.
void premultiplyPixels(const uint32_t* pixels, size_t count, std::vector<uint32_t>& out) {
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t a = p >> 24;
        if (a == 255) {
            out[i] = p;
        } else if (a == 0) {
            out[i] = 0;
        } else {
            const uint32_t r = ((p >> 16) & 0xFFu) * a / 255;
            const uint32_t g = ((p >> 8) & 0xFFu) * a / 255;
            const uint32_t b = (p & 0xFFu) * a / 255;
            out[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

// Drawing colours carry red in the low byte, unlike the pixels of image(), which carry it in bits
// 16 to 23: 0xFF0000FF here is opaque red.
static D2D1_COLOR_F toColor(uint32_t c) {
    return D2D1::ColorF(float(c & 0xFFu) / 255.0f, float((c >> 8) & 0xFFu) / 255.0f, float((c >> 16) & 0xFFu) / 255.0f,
                        float(c >> 24) / 255.0f);
}

// A scale of zero, below zero or NaN becomes 1, because clip rectangles are later divided by
// scale_. The target is borrowed: no reference is added or released here.
D2DPainter::D2DPainter(D2DState& state, ID2D1RenderTarget* target, double scale, double width, double height)
    : state_(state), window_(target), current_(target), scale_(float(scale > 0 ? scale : 1.0)), width_(width),
      height_(height) {}

// One brush serves all shapes, so it has to be recoloured right before a draw. It is not tested
// for null here; the drawing methods check state_.brush first.
void D2DPainter::useColor(const D2D1_COLOR_F& color) { state_.brush->SetColor(&color); }
void D2DPainter::useColor(uint32_t color) { useColor(toColor(color)); }

void D2DPainter::clear(uint32_t color) {
    const D2D1_COLOR_F c = toColor(color);
    // Clear respects a pushed axis-aligned clip, so under a damage clip only that area is wiped.
    current_->Clear(&c);
}

// Only stores the pen. The brush takes the colour when a stroke is drawn, since fills and texts
// recolour it in between.
void D2DPainter::setPen(uint32_t color, double width, bool dashed) {
    pen_ = toColor(color);
    penWidth_ = float(width);
    dashed_ = dashed;
}

void D2DPainter::strokeSegment(double x1, double y1, double x2, double y2) {
    if (!state_.brush || !screen::clipSegment(x1, y1, x2, y2, width_, height_)) return;
    useColor(pen_);
    // Dash lengths count in pen widths, so a pen of width 2 gives dashes of 6 and gaps of 2. When
    // load() could not create dashStyle it is null, and a dashed pen draws solid.
    current_->DrawLine(D2D1::Point2F(float(x1), float(y1)), D2D1::Point2F(float(x2), float(y2)), state_.brush,
                       penWidth_, dashed_ ? state_.dashStyle : nullptr);
}

void D2DPainter::line(double x1, double y1, double x2, double y2) { strokeSegment(x1, y1, x2, y2); }

// One geometry of many open figures: each drawing call costs the engine a pass of its own, a
// figure of a geometry little.
void D2DPainter::segments(const std::vector<Vec2>& ends) {
    if (!state_.brush || !state_.factory || ends.size() < 2) return;
    constexpr size_t kPerGeometry = 4096;
    useColor(pen_);
    // Index i is the second end of a pair, so an odd last point is ignored: five points draw 0-1
    // and 2-3, and the loop stops at i = 5.
    size_t i = 1;
    while (i < ends.size()) {
        ID2D1PathGeometry* path = nullptr;
        if (FAILED(state_.factory->CreatePathGeometry(&path)) || !path) return;
        ID2D1GeometrySink* sink = nullptr;
        if (FAILED(path->Open(&sink)) || !sink) {
            path->Release();
            return;
        }
        size_t figures = 0;
        // Only figures that survive clipping count towards the limit. With nothing clipped, 5000
        // segments make two geometries, of 4096 and 904 figures. The index runs on across
        // geometries, so no segment is drawn twice.
        for (; i < ends.size() && figures < kPerGeometry; i += 2) {
            Vec2 a = ends[i - 1], b = ends[i];
            screen::speckEnds(a, b);
            double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
            if (!screen::clipSegment(x1, y1, x2, y2, width_, height_)) continue;
            sink->BeginFigure(D2D1::Point2F(float(x1), float(y1)), D2D1_FIGURE_BEGIN_HOLLOW);
            sink->AddLine(D2D1::Point2F(float(x2), float(y2)));
            sink->EndFigure(D2D1_FIGURE_END_OPEN);
            ++figures;
        }
        const HRESULT closed = sink->Close();
        sink->Release();
        // The sink must be closed before the path can be drawn. A batch whose segments were all
        // clipped away has no figures and skips the draw, yet its path is still released.
        if (SUCCEEDED(closed) && figures > 0)
            current_->DrawGeometry(path, state_.brush, penWidth_, dashed_ ? state_.dashStyle : nullptr);
        path->Release();
    }
}

// Takes one of three ways: three or more points all inside the band are stroked as they are, two
// points go through the segment clipping, and a longer line that leaves the band is cut into the
// runs inside it.
void D2DPainter::polyline(const std::vector<Vec2>& points, bool closed) {
    if (!state_.brush || points.size() < 2) return;
    // A closed line of two points is treated as open, since its closing edge would only run back
    // over the first one.
    const bool closeIt = closed && points.size() >= 3;
    bool inside = points.size() > 2;
    for (size_t i = 0; inside && i < points.size(); ++i)
        inside = screen::insideLineBand(points[i].x, points[i].y, width_, height_);
    if (inside) {
        const screen::StrokeFigures stroke = screen::strokeFigures(points, closeIt);
        strokeFigureList(stroke.figures, stroke.closed);
        return;
    }
    if (points.size() == 2) {
        strokeSegment(points[0].x, points[0].y, points[1].x, points[1].y);
        return;
    }
    // Partly outside the band: the runs inside it, each as open figures, in one geometry.
    std::vector<std::vector<Vec2>> figures;
    // Runs are stroked open even for a closed line, because closing one would draw a chord between
    // its cut ends. Moving out of the inner loop's temporary is valid: the loop binds to its data
    // member, which keeps the whole temporary alive until the loop ends.
    for (const std::vector<Vec2>& run : polylineInBand(points, closeIt, width_, height_))
        for (std::vector<Vec2>& figure : screen::strokeFigures(run, false).figures) figures.push_back(std::move(figure));
    strokeFigureList(figures, false);
}

// Callers must have checked the brush. The list holds pointers, so no points are copied and the
// figures have to live until buildGeometry returns. The path it returns is owned here and released
// after the draw.
void D2DPainter::strokeFigureList(const std::vector<std::vector<Vec2>>& figures, bool closed) {
    if (figures.empty()) return;
    std::vector<const std::vector<Vec2>*> list;
    list.reserve(figures.size());
    for (const std::vector<Vec2>& figure : figures) list.push_back(&figure);
    ID2D1PathGeometry* path = state_.buildGeometry(list.data(), list.size(), closed, false, screen::kCoordLimit);
    if (!path) return;
    useColor(pen_);
    current_->DrawGeometry(path, state_.brush, penWidth_, dashed_ ? state_.dashStyle : nullptr);
    path->Release();
}

void D2DPainter::fillRect(double x, double y, double w, double h, uint32_t color) {
    if (!state_.brush) return;
    useColor(color);
    // The far edges are summed in double before narrowing to float, so x and w are not rounded
    // separately first.
    const D2D1_RECT_F r = D2D1::RectF(float(x), float(y), float(x + w), float(y + h));
    current_->FillRectangle(&r, state_.brush);
}

void D2DPainter::fillPolygon(const std::vector<Vec2>& whole, uint32_t color) {
    if (!state_.brush || whole.size() < 3) return;
    std::vector<Vec2> cut;
    // The ring is cut to the band before the geometry is built, and fewer than three points left
    // means there is no area to fill.
    const std::vector<Vec2>& points = screen::ringInBand(whole, width_, height_, cut);
    if (points.size() < 3) return;
    const std::vector<Vec2>* ring = &points;
    ID2D1PathGeometry* path = state_.buildGeometry(&ring, 1, true, true, screen::kCoordLimit);
    if (!path) return;
    useColor(color);
    current_->FillGeometry(path, state_.brush, nullptr);
    path->Release();
}

// Holes come from the alternate fill mode set in buildGeometry, not from the direction of the
// rings: a point inside two rings lies at an even depth and stays empty, and a third ring inside
// those is filled again.
void D2DPainter::fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) {
    if (!state_.brush || rings.empty()) return;
    // One buffer per ring, allocated before the loop: list keeps pointers to the cut rings until
    // buildGeometry has read them, so cuts must not be resized in between.
    std::vector<std::vector<Vec2>> cuts(rings.size());
    std::vector<const std::vector<Vec2>*> list;
    list.reserve(rings.size());
    for (size_t i = 0; i < rings.size(); ++i) {
        const std::vector<Vec2>& ring = screen::ringInBand(rings[i], width_, height_, cuts[i]);
        // A ring left with fewer than three points is dropped alone; the others are still filled.
        if (ring.size() >= 3) list.push_back(&ring);
    }
    if (list.empty()) return;
    ID2D1PathGeometry* path = state_.buildGeometry(list.data(), list.size(), true, true, screen::kCoordLimit);
    if (!path) return;
    useColor(color);
    current_->FillGeometry(path, state_.brush, nullptr);
    path->Release();
}

// Glyphs placed by the drawing's measure rather than by the face's advances at the font's size step
// (a quarter pixel), which put a table's row up to a few pixels off its fitted width. A flat text
// comes from the glyph atlas, one the atlas cannot hold (an em past its limit, a row wider than
// its bitmap) and a turned one as a glyph run at the same pens; only a character the drawing's
// face has no glyph for leaves the text to the interface's path.
bool D2DPainter::drawPlacedText(double x, double y, const std::string& text, double size, double angle,
                                uint32_t color) {
    D2DTextAtlas& atlas = state_.placedAtlas();
    // False here, as at the end of the method, makes text() go on with the interface's font.
    if (!atlas.ready(state_.writeFactory, state_.placedFamilyName)) return false;
    thread_local std::vector<PlacedCharacter> characters;
    // These buffers keep their capacity between calls, so they must be cleared before being filled
    // again.
    thread_local std::vector<float> pens, devicePens;
    thread_local std::wstring wide;
    placeCharacters(text, size, bold_, characters);
    wide.clear();
    pens.clear();
    devicePens.clear();
    for (const PlacedCharacter& c : characters) {
        if (c.codePoint < 32) continue; // nothing to show (a tab); its advance stays counted, as on GDI+
        // Windows wide characters have 16 bits, so a higher code point becomes a surrogate pair.
        // U+1F600 gives v = 0xF600, then 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (c.codePoint > 0xFFFF) {
            const uint32_t v = c.codePoint - 0x10000;
            wide += wchar_t(0xD800 + (v >> 10));
            wide += wchar_t(0xDC00 + (v & 0x3FF));
        } else {
            wide += wchar_t(c.codePoint);
        }
        // One pen is stored per code point, not per wide character, so pens is shorter than wide
        // when the text has a surrogate pair.
        pens.push_back(float(c.pen));
        // The atlas path works in device pixels: a pen of 10 at scale 1.5 becomes 15. The glyph
        // run uses the unscaled pens, because its transform scales them.
        devicePens.push_back(float(c.pen * scale_));
    }
    // A text of control characters alone counts as drawn; false would send it on to the
    // interface's path.
    if (pens.empty()) return true;
    const bool turned = std::fabs(angle) > 1e-9;
    const float em = screen::fontEm(screen::fontKey(size, bold_));
    // Position, pens and sizes are passed in pixels. When this returns false, the same characters
    // are tried below as a glyph run.
    if (!turned && atlas.drawPlaced(current_, screen::toArgb(color), wide, devicePens, em * scale_,
                                    float(size * scale_), bold_, float(x * scale_), float(y * scale_)))
        return true;
    // Rows (cos, -sin), (sin, cos): counter-clockwise on a y-down screen for a positive angle.
    const float c = turned ? float(std::cos(angle)) : 1.0f, s = turned ? float(std::sin(angle)) : 0.0f;
    // Direct2D multiplies row vectors, so the leftmost matrix acts first: turn about the text's
    // origin, move to (x, y), then scale. With x = 10 and scale 2 the origin lands at pixel 20.
    current_->SetTransform(D2D1::Matrix3x2F(c, -s, s, c, 0.0f, 0.0f) *
                           D2D1::Matrix3x2F::Translation(float(x), float(y)) * scaling());
    useColor(color);
    const bool drawn = atlas.drawRun(current_, state_.brush, wide, pens, float(size), bold_, D2D1::Point2F(0, 0));
    // Restored whether or not the run was drawn, because the drawing that follows, including the
    // fallback in text(), counts on the scale transform.
    current_->SetTransform(scaling());
    return drawn;
}

// Tries up to three ways in order: placed glyphs if switched on, the interface's atlas for a text
// that is not turned, and last DrawText with a text format, which also handles turned texts.
void D2DPainter::text(double x, double y, const std::string& text, double size, double angle, uint32_t color) {
    if (!state_.brush || !screen::textDrawable(text, x, y, size, width_, height_)) return;
    if (placed_ && drawPlacedText(x, y, text, size, angle, color)) return;
    IDWriteTextFormat* format = state_.textFormat(screen::fontKey(size, bold_));
    if (!format) return;
    const std::wstring wide = toWide(text);
    if (wide.empty()) return;
    if (std::fabs(angle) <= 1e-9 && state_.texts.ready(state_.writeFactory, state_.familyName)) {
        // The em comes from the font key's size step and not from size itself. textWidth() takes
        // the same em without the scale, so the measured width matches the drawn one.
        const float em = screen::fontEm(screen::fontKey(size, bold_)) * scale_;
        if (state_.texts.draw(current_, screen::toArgb(color), wide, em, bold_, float(x * scale_), float(y * scale_)))
            return;
    }
    D2D1::Matrix3x2F place =
        D2D1::Matrix3x2F::Translation(float(x), float(y)) * D2D1::Matrix3x2F::Scale(scale_, scale_);
    if (std::fabs(angle) > 1e-9) {
        // Rows (cos, -sin), (sin, cos): counter-clockwise on a y-down screen for a positive angle.
        const float c = float(std::cos(angle)), s = float(std::sin(angle));
        // Multiplying on the left makes the turn happen first, about the text's own origin; on the
        // right it would swing the text around the target's corner.
        place = D2D1::Matrix3x2F(c, -s, s, c, 0.0f, 0.0f) * place;
    }
    current_->SetTransform(place);
    // y is the baseline, so the layout starts one ascent above it: size 10 with a ratio of 0.9
    // gives a top of -9. This relies on the uniform line spacing set in textFormat().
    const float top = float(-size * state_.ascentRatio);
    const D2D1_RECT_F layout = D2D1::RectF(0.0f, top, 100000.0f, top + float(4 * size) + 100.0f);
    useColor(color);
    current_->DrawText(wide.c_str(), UINT32(wide.size()), format, &layout, state_.brush, D2D1_DRAW_TEXT_OPTIONS_NONE,
                       DWRITE_MEASURING_MODE_NATURAL);
    current_->SetTransform(scaling());
}

double D2DPainter::textWidth(const std::string& text, double size) {
    if (text.empty()) return 0;
    // Placed texts are measured by textAdvance and never enter the widths table, so the two
    // measures cannot meet under one key.
    if (placed_) return textAdvance(text, size, bold_);
    std::string key = screen::widthKey(text, size, bold_);
    auto found = state_.widths.find(key);
    if (found != state_.widths.end()) return found->second;
    IDWriteTextFormat* format = state_.textFormat(screen::fontKey(size, bold_));
    const std::wstring wide = toWide(text);
    // This substitute width is not stored, so a later call can still measure with the real font.
    if (!format || !state_.writeFactory) return textAdvance(text, size, bold_);
    float width = 0;
    // Measured as it is drawn: glyph advances when the glyphs come from the atlas.
    if (state_.texts.ready(state_.writeFactory, state_.familyName) &&
        state_.texts.advance(wide, screen::fontEm(screen::fontKey(size, bold_)), bold_, width)) {
        // The table is emptied whole once past its limit, before the insert, so the new width
        // survives. Losing the others only costs measuring them again.
        if (state_.widths.size() > screen::kWidthTableLimit) state_.widths.clear();
        state_.widths.emplace(std::move(key), width);
        return width;
    }
    IDWriteTextLayout* layout = nullptr;
    if (SUCCEEDED(state_.writeFactory->CreateTextLayout(wide.c_str(), UINT32(wide.size()), format, 1000000.0f,
                                                        1000000.0f, &layout)) &&
        layout) {
        DWRITE_TEXT_METRICS metrics{};
        // Trailing spaces are counted, so a text ending in a space reports its full advance.
        if (SUCCEEDED(layout->GetMetrics(&metrics))) width = metrics.widthIncludingTrailingWhitespace;
        layout->Release();
    }
    if (state_.widths.size() > screen::kWidthTableLimit) state_.widths.clear();
    state_.widths.emplace(std::move(key), width);
    return width;
}

// Must run while current_ is still the target that received the clip; this is why the cache
// methods call it before they switch targets.
void D2DPainter::popPushedClip() {
    if (clipPushed_) current_->PopAxisAlignedClip();
    clipPushed_ = false;
}

// Replaces the caller's clip instead of nesting it. Inside a clipped cache the result is cut to
// the panel: with a panel from 100 to 300, a clip from 50 to 200 becomes 100 to 200, and one from
// 350 to 400 becomes zero wide at 350.
void D2DPainter::pushClip(double x, double y, double w, double h) {
    popPushedClip();
    D2D1_RECT_F r = D2D1::RectF(float(x), float(y), float(x + w), float(y + h));
    if (panelClipActive_) {
        r.left = std::max(r.left, panelClip_.left);
        r.top = std::max(r.top, panelClip_.top);
        r.right = std::min(r.right, panelClip_.right);
        r.bottom = std::min(r.bottom, panelClip_.bottom);
    }
    // An empty intersection keeps its corner with zero size.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    current_->PushAxisAlignedClip(&r, D2D1_ANTIALIAS_MODE_ALIASED);
    clipPushed_ = true;
}

void D2DPainter::popClip() {
    popPushedClip();
    // While part of a cache is being drawn, its own clip comes back instead of none, which keeps
    // drawing off the neighbouring areas of the same bitmap.
    if (panelClipActive_) {
        current_->PushAxisAlignedClip(&panelClip_, D2D1_ANTIALIAS_MODE_ALIASED);
        clipPushed_ = true;
    }
}

// An image with no pixels or no size returns true, as there is nothing to draw. False means the
// bitmap could not be created.
bool D2DPainter::image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) {
    if (!pixels || width < 1 || height < 1) return true;
    thread_local std::vector<uint32_t> scratch;
    premultiplyPixels(pixels, size_t(width) * size_t(height), scratch);
    const D2D1_BITMAP_PROPERTIES properties = D2D1::BitmapProperties(
        D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.0f, 96.0f);
    ID2D1Bitmap* bitmap = nullptr;
    // The row pitch is in bytes, four per pixel. CreateBitmap copies the pixels, so the next call
    // may reuse scratch.
    if (FAILED(current_->CreateBitmap(D2D1::SizeU(UINT32(width), UINT32(height)), scratch.data(), UINT32(width) * 4,
                                      &properties, &bitmap)) ||
        !bitmap)
        return false;
    const D2D1_RECT_F dest = D2D1::RectF(float(x), float(y), float(x + w), float(y + h));
    current_->DrawBitmap(bitmap, &dest, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, nullptr);
    bitmap->Release();
    return true;
}

// Acts on the current target only. beginOn() switches antialiasing back on for a cache, and the
// window has its own setting again once the cache ends.
void D2DPainter::setAntialias(bool on) {
    current_->SetAntialiasMode(on ? D2D1_ANTIALIAS_MODE_PER_PRIMITIVE : D2D1_ANTIALIAS_MODE_ALIASED);
}

// Must be set before beginViewCache(), which copies this rectangle at once when the kept image is
// current; endViewCache() and blitCachedView() read it too.
void D2DPainter::setCacheRect(double x, double y, double w, double h) {
    viewRect_ = screen::toPixels(x, y, w, h, scale_);
}

std::string D2DPainter::backendName() {
    return state_.hardware ? "Direct2D (placa de video)" : "Direct2D (sem aceleracao da placa de video)";
}

// Keeps a bitmap of the right size and replaces any other. created is also set when the new bitmap
// cannot be made, since the old content is gone either way and the caller must drop its valid
// flags.
bool D2DPainter::ensureCacheTarget(ID2D1BitmapRenderTarget*& cache, bool& created) {
    created = false;
    if (cache) {
        const D2D1_SIZE_U size = cache->GetPixelSize();
        if (int(size.width) == state_.pixelWidth && int(size.height) == state_.pixelHeight) return true;
        cache->Release();
        cache = nullptr;
    }
    created = true;
    if (state_.pixelWidth <= 0 || state_.pixelHeight <= 0) return false;
    // Equal logical and pixel sizes give the bitmap 96 dpi, one unit per pixel, so the scale comes
    // from the transform alone.
    const D2D1_SIZE_F size = D2D1::SizeF(float(state_.pixelWidth), float(state_.pixelHeight));
    const D2D1_SIZE_U pixels = D2D1::SizeU(UINT32(state_.pixelWidth), UINT32(state_.pixelHeight));
    const D2D1_PIXEL_FORMAT format = D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED);
    if (FAILED(window_->CreateCompatibleRenderTarget(&size, &pixels, &format,
                                                     D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE, &cache))) {
        cache = nullptr;
        return false;
    }
    return cache != nullptr;
}

// Transform and antialias modes are set again at each start, so nothing left from an earlier use
// matters. Text is grayscale because ClearType needs an opaque background, which a bitmap with
// alpha does not promise.
void D2DPainter::beginOn(ID2D1BitmapRenderTarget* cache) {
    current_ = cache;
    cache->BeginDraw();
    cache->SetTransform(scaling());
    cache->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    cache->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
}

// Copies pixels one to one, with the same rectangle as source and destination. Clamping turns -5
// to 120 on a bitmap 100 wide into 0 to 100. current_ must be the window by now, as a target
// cannot draw its own bitmap onto itself.
void D2DPainter::drawCachedRegion(ID2D1BitmapRenderTarget* cache, const PixelRect& rect) {
    const int l = std::clamp(rect.left, 0, state_.pixelWidth), r = std::clamp(rect.right, 0, state_.pixelWidth);
    const int t = std::clamp(rect.top, 0, state_.pixelHeight), b = std::clamp(rect.bottom, 0, state_.pixelHeight);
    if (!cache || l >= r || t >= b) return;
    ID2D1Bitmap* bitmap = nullptr;
    if (FAILED(cache->GetBitmap(&bitmap)) || !bitmap) return;
    const D2D1_RECT_F area = D2D1::RectF(float(l), float(t), float(r), float(b));
    current_->SetTransform(D2D1::Matrix3x2F::Identity());
    current_->DrawBitmap(bitmap, &area, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &area);
    current_->SetTransform(scaling());
    bitmap->Release();
}

// True means the kept image was copied and the caller draws nothing. False means the caller must
// draw, into the cache if one was opened and otherwise straight on the current target.
bool D2DPainter::beginViewCache(uint64_t stamp) {
    if (cacheMode_ != kNone) return false;
    bool created = false;
    if (!ensureCacheTarget(state_.viewCache, created) || created) state_.viewValid = false;
    if (!state_.viewCache) return false;
    if (state_.viewValid && state_.viewStamp == stamp) {
        drawCachedRegion(state_.viewCache, viewRect_);
        return true;
    }
    // Dropped before drawing starts and set again only after a successful end, so a half-drawn
    // image is never taken for a current one. The new stamp waits in pendingStamp_ until then.
    state_.viewValid = false;
    pendingStamp_ = stamp;
    popPushedClip();
    beginOn(state_.viewCache);
    cacheMode_ = kView;
    return false;
}

// The clip has to go before EndDraw, which fails on an unbalanced push, and EndDraw before
// current_ returns to the window. A failure stays in cacheFailed_ for the rest of the frame.
bool D2DPainter::finishCacheDrawing() {
    popPushedClip();
    panelClipActive_ = false;
    const HRESULT ended = current_->EndDraw();
    current_ = window_;
    cacheMode_ = kNone;
    if (FAILED(ended)) cacheFailed_ = true;
    return SUCCEEDED(ended);
}

void D2DPainter::endViewCache() {
    // With no view cache open this does nothing, so calling it after beginViewCache() returned
    // true is harmless.
    if (cacheMode_ != kView) return;
    const bool patch = patching_;
    patching_ = false;
    if (finishCacheDrawing()) {
        state_.viewValid = true;
        state_.viewStamp = pendingStamp_;
    } else if (patch) {
        // A patch starts from a valid image, so its failure must clear the flag; a full drawing
        // already cleared it at the start.
        state_.viewValid = false;
    }
    if (!patch) drawCachedRegion(state_.viewCache, viewRect_);
}

// Draws from here into the cache target, clipped to the pixels of rect, until the cache ends.
void D2DPainter::beginClippedOn(ID2D1BitmapRenderTarget* cache, CacheMode mode, const PixelRect& rect) {
    popPushedClip();
    beginOn(cache);
    panelClipActive_ = true;
    cacheMode_ = mode;
    // The clip is given in logical units because the scale transform applies to it: pixels 15 to
    // 300 at scale 1.5 are written as 10 to 200 and land on whole pixels again.
    panelClip_ = D2D1::RectF(float(rect.left / scale_), float(rect.top / scale_), float(rect.right / scale_),
                             float(rect.bottom / scale_));
    current_->PushAxisAlignedClip(&panelClip_, D2D1_ANTIALIAS_MODE_ALIASED);
    clipPushed_ = true;
}

// Redraws part of a kept view. Accepting the stamp to as well as from allows several patches for
// one change: going from 7 to 8, the first patch leaves stamp 8 and the second is still accepted.
bool D2DPainter::beginViewPatch(uint64_t from, uint64_t to, double x, double y, double w, double h) {
    if (cacheMode_ != kNone || !state_.viewCache || !state_.viewValid ||
        (state_.viewStamp != from && state_.viewStamp != to))
        return false;
    // A bitmap of another size is refused rather than replaced, because a new one would have no
    // content around the patch.
    const D2D1_SIZE_U size = state_.viewCache->GetPixelSize();
    if (int(size.width) != state_.pixelWidth || int(size.height) != state_.pixelHeight) return false;
    const PixelRect rect = screen::coveringPixels(x, y, w, h, scale_);
    pendingStamp_ = to;
    patching_ = true;
    beginClippedOn(state_.viewCache, kView, rect);
    return true;
}

// Five slots, 0 to 4, share one bitmap as large as the target, with panels kept at their window
// positions. The return value means the same as in beginViewCache().
bool D2DPainter::beginSlotCache(int index, uint64_t stamp, double x, double y, double w, double h) {
    if (cacheMode_ != kNone || index < 0 || index > 4) return false;
    bool created = false;
    const bool made = ensureCacheTarget(state_.panelCache, created);
    // A new or missing bitmap loses the content of all the slots, not only the one asked for.
    if (created || !made)
        for (bool& valid : state_.panelValid) valid = false;
    if (!made) return false;
    const PixelRect rect = screen::toPixels(x, y, w, h, scale_);
    if (state_.panelValid[index] && state_.panelStamp[index] == stamp) {
        drawCachedRegion(state_.panelCache, rect);
        return true;
    }
    state_.panelValid[index] = false;
    pendingStamp_ = stamp;
    panelIndex_ = index;
    panelRect_ = rect;
    beginClippedOn(state_.panelCache, kPanel, rect);
    return false;
}

// Needs a valid slot but does not compare its stamp, so the caller must know that only this
// rectangle differs. True means the patch is open and must be drawn, the opposite of true from
// beginSlotCache().
bool D2DPainter::beginSlotPatch(int index, uint64_t stamp, double x, double y, double w, double h) {
    if (cacheMode_ != kNone || index < 0 || index > 4 || !state_.panelCache || !state_.panelValid[index]) return false;
    const D2D1_SIZE_U size = state_.panelCache->GetPixelSize();
    if (int(size.width) != state_.pixelWidth || int(size.height) != state_.pixelHeight) return false;
    const PixelRect rect = screen::coveringPixels(x, y, w, h, scale_);
    pendingStamp_ = stamp;
    panelIndex_ = index;
    panelRect_ = rect;
    patching_ = true;
    beginClippedOn(state_.panelCache, kPanel, rect);
    return true;
}

void D2DPainter::endSlotCache() {
    if (cacheMode_ != kPanel) return;
    const int index = panelIndex_;
    panelIndex_ = -1;
    const bool patch = patching_;
    patching_ = false;
    if (finishCacheDrawing()) {
        state_.panelStamp[index] = pendingStamp_;
        state_.panelValid[index] = true;
    } else if (patch) {
        state_.panelValid[index] = false;
    }
    // A patch only updates the bitmap; the window gets it when the slot is next copied.
    if (!patch) drawCachedRegion(state_.panelCache, panelRect_);
}

// Shows the kept view moved and stretched without checking its stamp, so the image may be older
// than the document. An edge at pixel 100 with factor 2, dx -50 and scale 1 lands at 150.
bool D2DPainter::blitCachedView(double factor, double dx, double dy, uint32_t background) {
    // Written as a negated comparison so that a NaN factor is refused too.
    if (cacheMode_ != kNone || !state_.viewValid || !state_.viewCache || !(factor > 0.000001) || !state_.brush)
        return false;
    ID2D1Bitmap* bitmap = nullptr;
    if (FAILED(state_.viewCache->GetBitmap(&bitmap)) || !bitmap) return false;
    const PixelRect& v = viewRect_;
    const float k = float(factor), ox = float(dx * scale_), oy = float(dy * scale_);
    const D2D1_RECT_F area = D2D1::RectF(float(v.left), float(v.top), float(v.right), float(v.bottom));
    const D2D1_RECT_F dest = D2D1::RectF(v.left * k + ox, v.top * k + oy, v.right * k + ox, v.bottom * k + oy);
    current_->SetTransform(D2D1::Matrix3x2F::Identity());
    current_->PushAxisAlignedClip(&area, D2D1_ANTIALIAS_MODE_ALIASED);
    D2D1_COLOR_F fill = toColor(background);
    // The fill must be opaque to cover what the window already shows wherever a shrunk or moved
    // image does not reach.
    fill.a = 1.0f;
    useColor(fill);
    current_->FillRectangle(&area, state_.brush);
    current_->DrawBitmap(bitmap, &dest, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &area);
    current_->PopAxisAlignedClip();
    current_->SetTransform(scaling());
    bitmap->Release();
    return true;
}

// True only if the last frame was shown in full on a window target and this painter draws on it.
// On false, mustDraw is left untouched.
bool D2DPainter::keptFrame(Box& mustDraw) {
    if (!state_.frameKept || !state_.windowTarget || window_ != state_.target) return false;
    mustDraw = state_.exposed;
    return true;
}

// The clip goes on the window alone. A cache opened later is still drawn whole, and only its copy
// to the window is limited to the damage.
void D2DPainter::beginDamage(double x, double y, double w, double h) {
    if (cacheMode_ != kNone || damagePushed_) return;
    // Clips come off in reverse order, so the caller's clip must not lie under the damage clip.
    popPushedClip();
    const PixelRect px = screen::coveringPixels(x, y, w, h, scale_);
    const D2D1_RECT_F r = D2D1::RectF(float(px.left / scale_), float(px.top / scale_), float(px.right / scale_),
                                      float(px.bottom / scale_));
    window_->PushAxisAlignedClip(&r, D2D1_ANTIALIAS_MODE_ALIASED);
    damagePushed_ = true;
}

void D2DPainter::endDamage() {
    if (!damagePushed_) return;
    // A cache still open ends first, while the damage clip can still limit its copy to the window.
    if (cacheMode_ == kView) endViewCache();
    else if (cacheMode_ == kPanel) endSlotCache();
    popPushedClip();
    window_->PopAxisAlignedClip();
    damagePushed_ = false;
}

void D2DPainter::finish() {
    // endDamage() already closes an open cache, so the lines after it matter for a frame without
    // damage.
    if (damagePushed_) endDamage();
    if (cacheMode_ == kView) endViewCache();
    else if (cacheMode_ == kPanel) endSlotCache();
    popPushedClip();
}

} // namespace kz
