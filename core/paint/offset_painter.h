#pragma once
#include "core/paint/painter.h"

namespace kz {

// Passes every call on to the wrapped painter with all coordinates moved by (dx, dy), so code
// that draws in main-window coordinates can draw into a tool window whose origin lies elsewhere.
// Nested offset painters add up. No cache operation is passed on: nothing drawn through an
// offset painter is ever cached.
class OffsetPainter : public Painter {
public:
    OffsetPainter(Painter& target, double dx, double dy) : target_(target), dx_(dx), dy_(dy) {}

    void clear(uint32_t color) override { target_.clear(color); }
    void setPen(uint32_t color, double width, bool dashed) override { target_.setPen(color, width, dashed); }
    void line(double x1, double y1, double x2, double y2) override {
        target_.line(x1 + dx_, y1 + dy_, x2 + dx_, y2 + dy_);
    }
    void polyline(const std::vector<Vec2>& points, bool closed) override;
    void fillRect(double x, double y, double w, double h, uint32_t color) override {
        target_.fillRect(x + dx_, y + dy_, w, h, color);
    }
    void fillPolygon(const std::vector<Vec2>& points, uint32_t color) override;
    void text(double x, double y, const std::string& text, double size, double angle, uint32_t color) override {
        target_.text(x + dx_, y + dy_, text, size, angle, color);
    }
    double textWidth(const std::string& text, double size) override { return target_.textWidth(text, size); }
    void setBold(bool bold) override { target_.setBold(bold); }
    void setPlacedTexts(bool on) override { target_.setPlacedTexts(on); }
    void pushClip(double x, double y, double w, double h) override { target_.pushClip(x + dx_, y + dy_, w, h); }
    void popClip() override { target_.popClip(); }
    bool image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) override {
        return target_.image(pixels, width, height, x + dx_, y + dy_, w, h);
    }
    void fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) override;
    void setAntialias(bool on) override { target_.setAntialias(on); }
    double scale() override { return target_.scale(); }

private:
    std::vector<Vec2> moved(const std::vector<Vec2>& points) const;

    Painter& target_;
    double dx_, dy_;
};

} // namespace kz
