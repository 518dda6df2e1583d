#pragma once
#include "core/paint/painter.h"

namespace kz {

// Passes every call on to the wrapped painter. With dark set, colours are replaced by their
// dark-theme counterparts (darkColor); texts are always passed through accent restoration, when
// drawn and when measured, so that both agree. Image pixels and the background of
// blitCachedView are not mapped. The view and chrome caches reach the target; the panel caches
// and the engine name do not (callers ask the screen painter itself).
class DarkPainter : public Painter {
public:
    DarkPainter(Painter& target, bool dark) : target_(target), dark_(dark) {}

    void clear(uint32_t color) override { target_.clear(fill(color)); }
    void setPen(uint32_t color, double width, bool dashed) override;
    void line(double x1, double y1, double x2, double y2) override { target_.line(x1, y1, x2, y2); }
    void polyline(const std::vector<Vec2>& points, bool closed) override { target_.polyline(points, closed); }
    void fillRect(double x, double y, double w, double h, uint32_t color) override {
        target_.fillRect(x, y, w, h, fill(color));
    }
    void fillPolygon(const std::vector<Vec2>& points, uint32_t color) override {
        target_.fillPolygon(points, fill(color));
    }
    void text(double x, double y, const std::string& text, double size, double angle, uint32_t color) override;
    double textWidth(const std::string& text, double size) override;
    void setBold(bool bold) override { target_.setBold(bold); }
    void setPlacedTexts(bool on) override { target_.setPlacedTexts(on); }
    uint32_t fillShown(uint32_t color) override { return target_.fillShown(fill(color)); }
    void pushClip(double x, double y, double w, double h) override { target_.pushClip(x, y, w, h); }
    void popClip() override { target_.popClip(); }
    bool beginViewCache(uint64_t stamp) override { return target_.beginViewCache(stamp); }
    void endViewCache() override { target_.endViewCache(); }
    bool image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) override {
        return target_.image(pixels, width, height, x, y, w, h);
    }
    void fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) override {
        target_.fillPolygonWithHoles(rings, fill(color));
    }
    void setAntialias(bool on) override { target_.setAntialias(on); }
    double scale() override { return target_.scale(); }
    void setCacheRect(double x, double y, double w, double h) override { target_.setCacheRect(x, y, w, h); }
    bool beginCache2(uint64_t stamp) override { return target_.beginCache2(stamp); }
    void endCache2() override { target_.endCache2(); }
    bool blitCachedView(double factor, double dx, double dy, uint32_t background) override {
        return target_.blitCachedView(factor, dx, dy, background);
    }
    bool beginViewPatch(uint64_t from, uint64_t to, double x, double y, double w, double h) override {
        return target_.beginViewPatch(from, to, x, y, w, h);
    }

private:
    uint32_t fill(uint32_t color) const;

    Painter& target_;
    bool dark_;
};

} // namespace kz
