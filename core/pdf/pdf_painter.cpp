/*
 * Turns drawing calls in device pixels, y down, into PDF content stream operators in points, y up.
 * Geometry is first cut to a band around the page, so that far-off coordinates do not reach the
 * stream. The pen is kept in members as well as written, because the restore that ends a clip also
 * takes back the pen set inside it. Images are gathered beside the content, which names them by
 * their place in the list, and takePage hands both over together.
 */
#include "core/pdf/pdf_painter.h"

#include "core/exchange/zip/zlib_compress.h"
#include "core/paint/band_clip.h"
#include "core/paint/small_text.h"
#include "core/document/text/latin1.h"
#include "core/document/text/text_metrics.h"
#include "core/pdf/pdf_number.h"

#include <algorithm>
#include <cmath>

namespace kz::pdfw {

namespace {
constexpr double kPt = 0.75; // points per device pixel: 72 / 96
}

// PDF counts y from the bottom edge, hence the flip: on a page 800 pixels high (100, 200) is
// written "75 450".
void PdfPainter::point(double x, double y) {
    appendNum(content, x * kPt);
    content += ' ';
    appendNum(content, (height - y) * kPt);
}

void PdfPainter::colorOp(uint8_t r, uint8_t g, uint8_t b, bool stroke) {
    appendNum(content, r / 255.0);
    content += ' ';
    appendNum(content, g / 255.0);
    content += ' ';
    appendNum(content, b / 255.0);
    content += stroke ? " RG\n" : " rg\n";
}

void PdfPainter::colorWord(uint32_t color, bool stroke) {
    // Red is the lowest byte. The top byte, alpha, is not written, so it has no effect on strokes,
    // fills and text.
    colorOp(uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), stroke);
}

void PdfPainter::applyPen() {
    colorWord(penColor_, true);
    // A PDF width of 0 means the thinnest line a device can make, so the pen stops at 0.1 points.
    // The dashes follow the floored width: a 2 pixel pen gives 1.5 w and [4.5 1.5].
    const double w = std::max(penWidth_ * kPt, 0.1);
    appendNum(content, w);
    content += " w\n";
    if (dashed_) {
        // The painter contract: dashes of 3 pen widths, gaps of 1, flat ends (the default cap).
        content += '[';
        appendNum(content, 3 * w);
        content += ' ';
        appendNum(content, w);
        content += "] 0 d\n";
    } else {
        // The dash pattern stays in the graphics state, so a solid pen has to reset it.
        content += "[] 0 d\n";
    }
}

void PdfPainter::setPen(uint32_t color, double w, bool dashed) {
    penColor_ = color;
    penWidth_ = w;
    dashed_ = dashed;
    applyPen();
}

void PdfPainter::line(double x1, double y1, double x2, double y2) {
    if (!clipSegment(x1, y1, x2, y2, width, height)) return;
    point(x1, y1);
    content += " m ";
    point(x2, y2);
    content += " l S\n";
}

// Needs at least one point. The path is left unpainted; the caller appends the operator that
// strokes or closes and fills it.
void PdfPainter::path(const std::vector<Vec2>& pts) {
    point(pts[0].x, pts[0].y);
    content += " m";
    for (size_t i = 1; i < pts.size(); ++i) {
        content += ' ';
        point(pts[i].x, pts[i].y);
        content += " l";
    }
}

// True for an empty list, so callers check the number of points first.
bool PdfPainter::insideBand(const std::vector<Vec2>& pts) const {
    for (const Vec2& p : pts)
        if (!insideLineBand(p.x, p.y, width, height)) return false;
    return true;
}

void PdfPainter::polyline(const std::vector<Vec2>& pts, bool closed) {
    if (pts.size() < 2) return;
    const bool closeIt = closed && pts.size() >= 3;
    if (insideBand(pts)) {
        path(pts);
        content += closeIt ? " s\n" : " S\n";
        return;
    }
    // Segment by segment through the band; a run of segments whose joints stay inside it
    // remains one subpath, so dashes run on across its vertices.
    bool any = false, open = false;
    // A closed line has one side more, from the last point back to the first through the wrapped
    // index.
    const size_t count = closeIt ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < count; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
        if (!clipSegment(x1, y1, x2, y2, width, height)) {
            open = false;
            continue;
        }
        // A new subpath starts when the last side was cut at its end or dropped, or this one is
        // cut at its start. With A and C inside the band and B outside, A-B stops at the border
        // and B-C begins with its own "m".
        if (!open || x1 != a.x || y1 != a.y) {
            if (any) content += ' ';
            point(x1, y1);
            content += " m";
        }
        content += ' ';
        point(x2, y2);
        content += " l";
        any = true;
        open = x2 == b.x && y2 == b.y;
    }
    // Stroked without closing, since closing would add a side between the ends of a cut subpath.
    if (any) content += " S\n";
}

void PdfPainter::appendRect(double x, double y, double w, double h) {
    appendNum(content, x * kPt);
    content += ' ';
    // PDF places a rectangle by its lower left corner, which is the edge y + h here.
    appendNum(content, (height - (y + h)) * kPt);
    content += ' ';
    appendNum(content, w * kPt);
    content += ' ';
    appendNum(content, h * kPt);
}

// Rewrites the rectangle in place as its part inside the band, with sizes no longer negative: x =
// 10, w = -4 becomes x = 6, w = 4. A rectangle of no width or height still passes. On false the
// arguments may already be changed.
bool PdfPainter::bandRect(double& x, double& y, double& w, double& h) const {
    double x2 = x + w, y2 = y + h;
    if (w < 0) std::swap(x, x2);
    if (h < 0) std::swap(y, y2);
    x = std::max(x, -kLineBand);
    y = std::max(y, -kLineBand);
    x2 = std::min(x2, width + kLineBand);
    y2 = std::min(y2, height + kLineBand);
    if (!(x <= x2 && y <= y2)) return false; // also NaN
    w = x2 - x;
    h = y2 - y;
    return true;
}

void PdfPainter::fillRect(double x, double y, double w, double h, uint32_t color) {
    if (!bandRect(x, y, w, h)) return;
    colorWord(color, false);
    appendRect(x, y, w, h);
    content += " re f\n";
}

void PdfPainter::fillPolygon(const std::vector<Vec2>& pts, uint32_t color) {
    if (pts.size() < 3) return;
    colorWord(color, false);
    if (insideBand(pts)) {
        path(pts);
    } else {
        // The ring is cut as a whole, not side by side as in polyline, because a fill needs its
        // outline to stay closed.
        const std::vector<Vec2> cut = clipRingToBand(pts, width, height);
        if (cut.empty()) return;
        path(cut);
    }
    content += " h f*\n"; // even-odd, as every painter fills
}

// The rings go into one path painted by one even-odd fill, which is what leaves the holes open: a
// point inside a hole lies within two rings, an even count. Filling ring by ring would paint the
// holes over. Rings with fewer than three points or with nothing in the band are left out.
void PdfPainter::fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) {
    colorWord(color, false);
    bool any = false;
    std::vector<Vec2> cut;
    for (const std::vector<Vec2>& ring : rings) {
        if (ring.size() < 3) continue;
        const bool inside = insideBand(ring);
        if (!inside) {
            cut = clipRingToBand(ring, width, height);
            if (cut.empty()) continue;
        }
        if (any) content += ' ';
        path(inside ? ring : cut);
        content += " h";
        any = true;
    }
    if (any) content += " f*\n";
}

void PdfPainter::text(double x, double y, const std::string& text, double size, double angle, uint32_t color) {
    if (text.empty() || !smallTextDrawn(size, true) || !insideTextBand(x, y, width, height)) return;
    const std::string bytes = utf8ToLatin1(text);
    colorWord(color, false);
    // These fill the text matrix, a plain rotation since the size goes to Tf: angle 0 gives 1 0 0
    // 1, a quarter turn 0 1 -1 0, which runs the text up the page.
    const double c = std::cos(angle), s = std::sin(angle);
    content += bold_ ? "BT /F2 " : "BT /F1 ";
    appendNum(content, size * kPt);
    content += " Tf ";
    appendNum(content, c);
    content += ' ';
    appendNum(content, s);
    content += ' ';
    appendNum(content, -s);
    content += ' ';
    appendNum(content, c);
    content += ' ';
    point(x, y);
    content += " Tm (";
    for (char ch : bytes) {
        // Brackets and the backslash are syntax inside a PDF string: "a(b" has to be written
        // "a\(b".
        if (ch == '(' || ch == ')' || ch == '\\') content += '\\';
        content += ch;
    }
    content += ") Tj ET\n";
}

double PdfPainter::textWidth(const std::string& text, double size) { return textAdvance(text, size, bold_); }

void PdfPainter::pushClip(double x, double y, double w, double h) {
    // Clips do not nest: a new one replaces the last. PDF can only narrow a clip that is in force,
    // so the old one must be restored away first.
    popClip();
    // Nothing is drawn outside the band, so the clip loses nothing by ending at it.
    if (!bandRect(x, y, w, h)) x = y = w = h = 0;
    // Written for the zero rectangle too, so that a clip lying wholly outside the band does not
    // let the calls after it draw unclipped.
    content += "q ";
    appendRect(x, y, w, h);
    content += " re W n\n";
    clipActive_ = true;
    applyPen();
}

void PdfPainter::popClip() {
    // A "Q" without its "q" is invalid in a content stream, so popping with no clip active writes
    // nothing.
    if (!clipActive_) return;
    content += "Q\n";
    clipActive_ = false;
    applyPen(); // the pen chosen inside the clip survives the restore
}

namespace {

// The source pixels [first, last) whose cells in [at, at + size) (cell = size / count) meet
// [lo, hi]; false when none does.
bool visibleCells(double at, double size, int count, double lo, double hi, int& first, int& last) {
    // With at = -100, size = 400, count = 4 and the range 0 to 150, cells are 100 wide and the
    // result is [1, 3). The clamps below keep rounding from leaving the image and give at least
    // one cell.
    const double cell = size / count;
    const double a = std::max(at, lo), b = std::min(at + size, hi);
    if (!(a < b)) return false;
    first = std::clamp(static_cast<int>(std::floor((a - at) / cell)), 0, count - 1);
    last = std::clamp(static_cast<int>(std::ceil((b - at) / cell)), first + 1, count);
    return true;
}

} // namespace

// False comes back only for missing pixels or a size that is not above zero. An image at a place
// that is not finite, or wholly outside the band, returns true with nothing written.
bool PdfPainter::image(const uint32_t* pixels, int w, int h, double x, double y, double dw, double dh) {
    if (!pixels || w <= 0 || h <= 0 || !(dw > 0) || !(dh > 0)) return false;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(dw) || !std::isfinite(dh)) return true;
    // Only the pixels that meet the band are written, and at their own place: a zoomed-in
    // image far larger than the page stays within the numbers readers accept.
    int c0, c1, r0, r1;
    if (!visibleCells(x, dw, w, -kLineBand, width + kLineBand, c0, c1) ||
        !visibleCells(y, dh, h, -kLineBand, height + kLineBand, r0, r1))
        return true; // nothing of it on the page
    const double cellW = dw / w, cellH = dh / h;
    // Cropping to whole cells cannot keep the numbers small here, as a single cell already exceeds
    // the band; fillRect cuts each one.
    if (cellW > kLineBand || cellH > kLineBand) {
        // Pixels larger than the band: a few cells, each a rectangle cut to the band.
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c) {
                const uint32_t p = pixels[size_t(r) * size_t(w) + size_t(c)]; // 0xAARRGGBB
                if ((p >> 24) == 0) continue;
                // Red and blue change places, as painter colours hold red in the lowest byte:
                // 0xFF102030 becomes 0xFF302010.
                fillRect(x + c * cellW, y + r * cellH, cellW, cellH,
                         0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu));
            }
        return true;
    }
    const int cw = c1 - c0, ch = r1 - r0;
    const size_t count = size_t(cw) * size_t(ch);
    std::vector<uint8_t> rgb(count * 3), alpha(count);
    bool translucent = false;
    size_t i = 0;
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c, ++i) {
            const uint32_t p = pixels[size_t(r) * size_t(w) + size_t(c)]; // 0xAARRGGBB
            rgb[i * 3] = uint8_t(p >> 16);
            rgb[i * 3 + 1] = uint8_t(p >> 8);
            rgb[i * 3 + 2] = uint8_t(p);
            alpha[i] = uint8_t(p >> 24);
            translucent = translucent || alpha[i] < 255;
        }
    auto img = std::make_shared<PdfImage>();
    img->width = cw;
    img->height = ch;
    img->rgb = zlibCompress(rgb.data(), rgb.size());
    // An empty alpha marks the image as opaque, so the mask is stored only when some pixel needs
    // it.
    if (translucent) img->alpha = zlibCompress(alpha.data(), alpha.size());
    images.push_back(std::move(img));

    // The place of the cropped block: with x = -100, cells 100 wide and columns [1, 3) it starts
    // at 0 and is 200 wide.
    const double ix = x + c0 * cellW, iy = y + r0 * cellH, iw = cw * cellW, ih = ch * cellH;
    // The matrix stretches PDF's unit square, in which images are drawn, over that place; q and Q
    // keep it from moving whatever is drawn next.
    content += "q ";
    appendNum(content, iw * kPt);
    content += " 0 0 ";
    appendNum(content, ih * kPt);
    content += ' ';
    appendNum(content, ix * kPt);
    content += ' ';
    appendNum(content, (height - (iy + ih)) * kPt);
    content += " cm /Im";
    // Taken after the push, so the first image is /Im1.
    content += std::to_string(images.size());
    content += " Do Q\n";
    return true;
}

// A clip has to be popped before this, as no "Q" is added here. PDF starts each page with its
// default graphics state, so a pen has to be set again before the next page's strokes.
PdfPage PdfPainter::takePage() {
    PdfPage page;
    page.width = width * kPt;
    page.height = height * kPt;
    page.content = std::move(content);
    page.images = std::move(images);
    // A moved-from string or vector has no specified value; clearing makes both empty, and image
    // numbers start at 1 again.
    content.clear();
    images.clear();
    return page;
}

} // namespace kz::pdfw
