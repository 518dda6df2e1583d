#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>

#include "core/paint/painter.h"

namespace kz {

// Passes the drawing calls on and remembers text widths, so that a frame's panels, which measure
// the same labels for layout and again for drawing, ask the font engine once per distinct text,
// size and weight. Lives for one frame; clips pass on, caches do not.
class MeasuringPainter : public Painter {
public:
    explicit MeasuringPainter(Painter& target) : target_(target) {}

    void clear(uint32_t color) override { target_.clear(color); }
    void setPen(uint32_t color, double width, bool dashed) override { target_.setPen(color, width, dashed); }
    void line(double x1, double y1, double x2, double y2) override { target_.line(x1, y1, x2, y2); }
    void polyline(const std::vector<Vec2>& points, bool closed) override { target_.polyline(points, closed); }
    void fillRect(double x, double y, double w, double h, uint32_t color) override {
        target_.fillRect(x, y, w, h, color);
    }
    void fillPolygon(const std::vector<Vec2>& points, uint32_t color) override { target_.fillPolygon(points, color); }
    void text(double x, double y, const std::string& text, double size, double angle, uint32_t color) override {
        target_.text(x, y, text, size, angle, color);
    }
    double textWidth(const std::string& text, double size) override;
    void setBold(bool bold) override {
        bold_ = bold;
        target_.setBold(bold);
    }
    void setPlacedTexts(bool on) override {
        placed_ = on;
        target_.setPlacedTexts(on);
    }
    void pushClip(double x, double y, double w, double h) override { target_.pushClip(x, y, w, h); }
    void popClip() override { target_.popClip(); }
    bool image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) override {
        return target_.image(pixels, width, height, x, y, w, h);
    }
    void fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) override {
        target_.fillPolygonWithHoles(rings, color);
    }
    void setAntialias(bool on) override { target_.setAntialias(on); }
    double scale() override { return target_.scale(); }

    // Widths asked of the target so far.
    size_t measured() const { return measured_; }

private:
    Painter& target_;
    bool bold_ = false, placed_ = false;
    size_t measured_ = 0;
    std::unordered_map<std::string, double> widths_;
};

} // namespace kz
