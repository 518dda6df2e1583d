#pragma once
#include "core/geometry/base/vec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz {

// A painter colour (0xAABBGGRR) as an image pixel (0xAARRGGBB): red and blue change places.
inline uint32_t imagePixelOf(uint32_t color) {
    return (color & 0xFF00FF00u) | (color & 0xFFu) << 16 | (color >> 16 & 0xFFu);
}

// The one drawing interface: screen painters, PDF pages, recordings and wrappers sit behind it.
//
// Contract shared by every implementation:
// - coordinates are logical pixels (96 per inch), origin top-left, y down; they may lie far
//   outside the target;
// - colours are 0xAABBGGRR (red in the low byte, straight alpha); image pixels are 0xAARRGGBB,
//   rows top to bottom without gaps;
// - texts are one UTF-8 line; (x, y) is the left end of the baseline, size the em height, a
//   positive angle (radians) turns the text counter-clockwise on the screen;
// - a dashed pen draws dashes of 3 pen widths and gaps of 1 pen width with flat ends;
// - filled polygons use the even-odd rule;
// - clips do not nest: pushClip replaces the clip, popClip returns to none.
//
// The declaration order is the order of the virtual table; implementations keep it.
class Painter {
public:
    virtual ~Painter() = default;

    virtual void clear(uint32_t color) = 0;
    virtual void setPen(uint32_t color, double width, bool dashed) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    // Closed adds the segment back to the first point when there are at least three points.
    virtual void polyline(const std::vector<Vec2>& points, bool closed) = 0;
    virtual void fillRect(double x, double y, double w, double h, uint32_t color) = 0;
    virtual void fillPolygon(const std::vector<Vec2>& points, uint32_t color) = 0;
    virtual void text(double x, double y, const std::string& text, double size, double angle, uint32_t color) = 0;
    // Advance width with the current bold setting, trailing spaces included; empty text is 0.
    virtual double textWidth(const std::string& text, double size) = 0;
    virtual void setBold(bool /*bold*/) {}
    virtual void pushClip(double /*x*/, double /*y*/, double /*w*/, double /*h*/) {}
    virtual void popClip() {}
    // Screen view cache: true means the cached view was shown and the caller skips drawing it.
    virtual bool beginViewCache(uint64_t /*stamp*/) { return false; }
    virtual void endViewCache() {}
    // False tells the caller the image was not drawn, so it draws a vector substitute.
    virtual bool image(const uint32_t* /*pixels*/, int /*width*/, int /*height*/, double /*x*/, double /*y*/,
                       double /*w*/, double /*h*/) {
        return false;
    }
    // Outer boundary and islands, even-odd. The default fills one ring directly, otherwise
    // fills four-corner pieces with smoothing off and switches smoothing on afterwards.
    virtual void fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color);
    virtual void setAntialias(bool /*on*/) {}
    // Device pixels per logical pixel.
    virtual double scale() { return 1.0; }
    virtual void setCacheRect(double /*x*/, double /*y*/, double /*w*/, double /*h*/) {}
    virtual bool beginCache2(uint64_t /*stamp*/) { return false; }
    virtual void endCache2() {}
    virtual bool supportsCache() { return false; }
    virtual bool beginSlotCache(int /*index*/, uint64_t /*stamp*/, double /*x*/, double /*y*/, double /*w*/,
                                double /*h*/) {
        return false;
    }
    virtual void endSlotCache() {}
    // Names the drawing engine for the user; empty except on the main window's screen painter.
    virtual std::string backendName() { return {}; }
    virtual bool blitCachedView(double /*factor*/, double /*dx*/, double /*dy*/, uint32_t /*background*/) {
        return false;
    }
    // Frames that draw again only what changed. True when the target still holds every pixel of
    // the last frame this painter's target finished; mustDraw then receives what has to be drawn
    // afresh anyway (uncovered by the window system), empty when nothing.
    virtual bool keptFrame(Box& /*mustDraw*/) { return false; }
    // Until endDamage every drawing call, clears and cached images included, reaches only this
    // rectangle; pushClip clips inside it and popClip returns to it.
    virtual void beginDamage(double /*x*/, double /*y*/, double /*w*/, double /*h*/) {}
    virtual void endDamage() {}
    // Draws part of a kept panel image again: the caller draws the whole panel as after
    // beginSlotCache, but only the rectangle of the image is reached and the target is not; the
    // image then holds the stamp. endSlotCache ends it. False, with nothing to draw, when the
    // painter holds no image of that panel.
    virtual bool beginSlotPatch(int /*index*/, uint64_t /*stamp*/, double /*x*/, double /*y*/, double /*w*/,
                                double /*h*/) {
        return false;
    }
    // Separate lines with the current pen, one for each pair of points (an odd last point is
    // left out), as that many line() calls draw them; a screen painter strokes them together.
    virtual void segments(const std::vector<Vec2>& ends);
    // Draws part of the kept view image again: true when the painter holds the view image under
    // stamp `from` (or already under `to`, patched earlier in this frame). The caller then draws
    // the view as after beginViewCache, but only the rectangle of the image is reached (a clear
    // fills that rectangle alone) and the target is not; endViewCache ends it, and the image
    // then holds stamp `to`. False, with nothing to draw, otherwise.
    virtual bool beginViewPatch(uint64_t /*from*/, uint64_t /*to*/, double /*x*/, double /*y*/, double /*w*/,
                                double /*h*/) {
        return false;
    }
    // Texts of the drawing from here until set off (an object's text, a dimension's figure, a
    // label the program placed by text_metrics.h): text() draws each character at its pen of
    // placeCharacters at the em `size`, in the font those metrics describe, so that the text is
    // exactly textAdvance(text, size, bold) wide, the width it was placed and fitted by, and
    // textWidth gives textAdvance. Off: the interface's own font and measure. A painter whose
    // every text follows those metrics (the PDF's) needs nothing here.
    virtual void setPlacedTexts(bool /*on*/) {}
    // The colour a fill given `color` is shown in: a wrapper that passes fills on in other colours
    // than images (DarkPainter's black look) says which, for a picture meant to look as the fills
    // beside it do.
    virtual uint32_t fillShown(uint32_t color) { return color; }
};

// A text of the drawing (see setPlacedTexts), drawn with its left baseline end at (x, y).
void placedText(Painter& p, double x, double y, const std::string& text, double size, double angle, uint32_t color);

// Rounded frame used by buttons, panels and dialogs: one closed polyline of 20 points, four
// quarter arcs in steps of pi/8 about centres one radius inside each corner, starting at the
// bottom-right corner; the radius is limited to half the smaller side. Sets a solid pen.
void strokeRoundRect(Painter& p, double x, double y, double w, double h, double radius, uint32_t color,
                     double lineWidth);
// The same 20 points filled as one polygon.
void fillRoundRect(Painter& p, double x, double y, double w, double h, double radius, uint32_t color);

} // namespace kz
