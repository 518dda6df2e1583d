#pragma once
#include <algorithm>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/paint/painter.h"

namespace kz {

// The Editor's model view (paper-space flag, anchor, centre, zoom, window, rotation, text
// factor, where surface images go, and the drawing's annotation scale, which a view may stand in
// for) as it was when made, put back when it goes, an exception included.
class ViewBorrow {
public:
    explicit ViewBorrow(Editor& ed)
        : ed_(ed), anchored_(ed.viewAnchored), anchor_(ed.viewAnchor), window_(ed.anchoredViewBox),
          centre_(ed.viewCenter), scale_(ed.viewScale), rotation_(ed.planRotation),
          factor_(ed.paperSpace.annotationFactor), images_(ed.paperSpace.viewImages),
          imageArea_(ed.paperSpace.viewImageArea), annotationScale_(ed.doc.annotationScale) {}
    ~ViewBorrow() {
        ed_.viewAnchored = anchored_;
        ed_.viewAnchor = anchor_;
        ed_.anchoredViewBox = window_;
        ed_.viewCenter = centre_;
        ed_.viewScale = scale_;
        ed_.planRotation = rotation_;
        ed_.paperSpace.annotationFactor = factor_;
        ed_.paperSpace.viewImages = images_;
        ed_.paperSpace.viewImageArea = imageArea_;
        ed_.doc.annotationScale = annotationScale_;
    }
    ViewBorrow(const ViewBorrow&) = delete;
    ViewBorrow& operator=(const ViewBorrow&) = delete;

private:
    Editor& ed_;
    bool anchored_;
    Vec2 anchor_;
    Box window_;
    Vec2 centre_;
    double scale_, rotation_, factor_;
    bool images_;
    Box imageArea_;
    int32_t annotationScale_;
};

// A clip to a device rectangle, taken off when it goes unless released first.
class ClipScope {
public:
    ClipScope(Painter& p, const Box& r) : p_(p) { p.pushClip(r.xmin, r.ymin, r.xmax - r.xmin, r.ymax - r.ymin); }
    ~ClipScope() {
        if (on_) p_.popClip();
    }
    void released() { on_ = false; }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    Painter& p_;
    bool on_ = true;
};

// A value held in place for a scope and restored when it goes: the plot-style override, the
// figure flag, the block table inserts are resolved against.
template <class T>
class Held {
public:
    Held(T& slot, T value) : slot_(slot), old_(slot) { slot = value; }
    ~Held() { slot_ = old_; }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    T& slot_;
    T old_;
};

// Entity drawing reads a pen of 3 device units or more as a highlight pass (one colour for a
// whole insert); a sheet at a large zoom asks for such widths as plain pens. This wrapper takes
// the pen in a smaller unit and widens it on the way.
class PenScalePainter : public Painter {
public:
    PenScalePainter(Painter& target, double factor) : t_(target), f_(factor) {}
    // The factor that keeps `width` below the highlight threshold.
    static double factorFor(double width) { return std::max(1.0, width / 2.5); }

    void clear(uint32_t color) override { t_.clear(color); }
    void setPen(uint32_t color, double width, bool dashed) override { t_.setPen(color, width * f_, dashed); }
    void line(double x1, double y1, double x2, double y2) override { t_.line(x1, y1, x2, y2); }
    void polyline(const std::vector<Vec2>& points, bool closed) override { t_.polyline(points, closed); }
    void fillRect(double x, double y, double w, double h, uint32_t color) override { t_.fillRect(x, y, w, h, color); }
    void fillPolygon(const std::vector<Vec2>& points, uint32_t color) override { t_.fillPolygon(points, color); }
    void text(double x, double y, const std::string& text, double size, double angle, uint32_t color) override {
        t_.text(x, y, text, size, angle, color);
    }
    double textWidth(const std::string& text, double size) override { return t_.textWidth(text, size); }
    void setBold(bool bold) override { t_.setBold(bold); }
    void setPlacedTexts(bool on) override { t_.setPlacedTexts(on); }
    void pushClip(double x, double y, double w, double h) override { t_.pushClip(x, y, w, h); }
    void popClip() override { t_.popClip(); }
    bool image(const uint32_t* px, int w, int h, double x, double y, double dw, double dh) override {
        return t_.image(px, w, h, x, y, dw, dh);
    }
    void fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) override {
        t_.fillPolygonWithHoles(rings, color);
    }
    void setAntialias(bool on) override { t_.setAntialias(on); }

private:
    Painter& t_;
    double f_;
};

} // namespace kz
