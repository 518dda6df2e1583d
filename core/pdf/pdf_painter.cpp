#include "core/pdf/pdf_painter.h"

#include "core/exchange/zip/zlib_compress.h"
#include "core/pdf/helvetica_metrics.h"
#include "core/pdf/latin1.h"
#include "core/pdf/pdf_number.h"

#include <algorithm>
#include <cmath>

namespace kz::pdfw {

namespace {
constexpr double kPt = 0.75; // points per device pixel: 72 / 96
}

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
    colorOp(uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), stroke);
}

void PdfPainter::applyPen() {
    colorWord(penColor_, true);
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
    point(x1, y1);
    content += " m ";
    point(x2, y2);
    content += " l S\n";
}

void PdfPainter::path(const std::vector<Vec2>& pts) {
    point(pts[0].x, pts[0].y);
    content += " m";
    for (size_t i = 1; i < pts.size(); ++i) {
        content += ' ';
        point(pts[i].x, pts[i].y);
        content += " l";
    }
}

void PdfPainter::polyline(const std::vector<Vec2>& pts, bool closed) {
    if (pts.size() < 2) return;
    path(pts);
    content += closed && pts.size() >= 3 ? " s\n" : " S\n";
}

void PdfPainter::appendRect(double x, double y, double w, double h) {
    appendNum(content, x * kPt);
    content += ' ';
    appendNum(content, (height - (y + h)) * kPt);
    content += ' ';
    appendNum(content, w * kPt);
    content += ' ';
    appendNum(content, h * kPt);
}

void PdfPainter::fillRect(double x, double y, double w, double h, uint32_t color) {
    colorWord(color, false);
    appendRect(x, y, w, h);
    content += " re f\n";
}

void PdfPainter::fillPolygon(const std::vector<Vec2>& pts, uint32_t color) {
    if (pts.size() < 3) return;
    colorWord(color, false);
    path(pts);
    content += " h f*\n"; // even-odd, as every painter fills
}

void PdfPainter::fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) {
    colorWord(color, false);
    bool any = false;
    for (const std::vector<Vec2>& ring : rings) {
        if (ring.size() < 3) continue;
        if (any) content += ' ';
        path(ring);
        content += " h";
        any = true;
    }
    if (any) content += " f*\n";
}

void PdfPainter::text(double x, double y, const std::string& text, double size, double angle, uint32_t color) {
    if (text.empty() || !(size >= 0.5)) return;
    const std::string bytes = utf8ToLatin1(text);
    colorWord(color, false);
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
        if (ch == '(' || ch == ')' || ch == '\\') content += '\\';
        content += ch;
    }
    content += ") Tj ET\n";
}

double PdfPainter::textWidth(const std::string& text, double size) {
    if (text.empty()) return 0;
    long units = 0;
    for (char ch : utf8ToLatin1(text)) units += helveticaWidth(static_cast<unsigned char>(ch), bold_);
    return units / 1000.0 * size;
}

void PdfPainter::pushClip(double x, double y, double w, double h) {
    popClip();
    content += "q ";
    appendRect(x, y, w, h);
    content += " re W n\n";
    clipActive_ = true;
    applyPen();
}

void PdfPainter::popClip() {
    if (!clipActive_) return;
    content += "Q\n";
    clipActive_ = false;
    applyPen(); // the pen chosen inside the clip survives the restore
}

bool PdfPainter::image(const uint32_t* pixels, int w, int h, double x, double y, double dw, double dh) {
    if (!pixels || w <= 0 || h <= 0 || !(dw > 0) || !(dh > 0)) return false;
    const size_t count = size_t(w) * size_t(h);
    std::vector<uint8_t> rgb(count * 3), alpha(count);
    bool translucent = false;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i]; // 0xAARRGGBB
        rgb[i * 3] = uint8_t(p >> 16);
        rgb[i * 3 + 1] = uint8_t(p >> 8);
        rgb[i * 3 + 2] = uint8_t(p);
        alpha[i] = uint8_t(p >> 24);
        translucent = translucent || alpha[i] < 255;
    }
    auto img = std::make_shared<PdfImage>();
    img->width = w;
    img->height = h;
    img->rgb = zlibCompress(rgb.data(), rgb.size());
    if (translucent) img->alpha = zlibCompress(alpha.data(), alpha.size());
    images.push_back(std::move(img));

    content += "q ";
    appendNum(content, dw * kPt);
    content += " 0 0 ";
    appendNum(content, dh * kPt);
    content += ' ';
    appendNum(content, x * kPt);
    content += ' ';
    appendNum(content, (height - (y + dh)) * kPt);
    content += " cm /Im";
    content += std::to_string(images.size());
    content += " Do Q\n";
    return true;
}

PdfPage PdfPainter::takePage() {
    PdfPage page;
    page.width = width * kPt;
    page.height = height * kPt;
    page.content = std::move(content);
    page.images = std::move(images);
    content.clear();
    images.clear();
    return page;
}

} // namespace kz::pdfw
