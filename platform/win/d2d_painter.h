#pragma once
#include "core/paint/painter.h"
#include "platform/win/d2d_state.h"
#include "platform/win/screen_rules.h"

#include <cstdint>
#include <vector>

namespace kz {

// Straight 0xAARRGGBB pixels to premultiplied ones: alpha 255 stays, alpha 0 becomes 0, other
// pixels get each colour byte x alpha / 255 (integer division).
void premultiplyPixels(const uint32_t* pixels, size_t count, std::vector<uint32_t>& out);

// The Direct2D painter of the main window for one frame. It draws on the state's target between
// the frame's BeginDraw and EndDraw; the view and the five panel caches live in two bitmap
// targets of the state. It has no chrome cache.
class D2DPainter : public Painter {
public:
    D2DPainter(D2DState& state, ID2D1RenderTarget* target, double scale, double width, double height);
    D2DPainter(const D2DPainter&) = delete;
    D2DPainter& operator=(const D2DPainter&) = delete;

    void clear(uint32_t color) override;
    void setPen(uint32_t color, double width, bool dashed) override;
    void line(double x1, double y1, double x2, double y2) override;
    void polyline(const std::vector<Vec2>& points, bool closed) override;
    void fillRect(double x, double y, double w, double h, uint32_t color) override;
    void fillPolygon(const std::vector<Vec2>& points, uint32_t color) override;
    void text(double x, double y, const std::string& text, double size, double angle, uint32_t color) override;
    double textWidth(const std::string& text, double size) override;
    void setBold(bool bold) override { bold_ = bold; }
    void pushClip(double x, double y, double w, double h) override;
    void popClip() override;
    bool beginViewCache(uint64_t stamp) override;
    void endViewCache() override;
    bool image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) override;
    void fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) override;
    void setAntialias(bool on) override;
    double scale() override { return scale_; }
    void setCacheRect(double x, double y, double w, double h) override;
    bool supportsCache() override { return true; }
    bool beginSlotCache(int index, uint64_t stamp, double x, double y, double w, double h) override;
    void endSlotCache() override;
    std::string backendName() override;
    bool blitCachedView(double factor, double dx, double dy, uint32_t background) override;
    bool keptFrame(Box& mustDraw) override;
    void beginDamage(double x, double y, double w, double h) override;
    void endDamage() override;
    bool beginSlotPatch(int index, uint64_t stamp, double x, double y, double w, double h) override;
    void segments(const std::vector<Vec2>& ends) override;
    bool beginViewPatch(uint64_t from, uint64_t to, double x, double y, double w, double h) override;
    void setPlacedTexts(bool on) override { placed_ = on; }

    // Ends a cache left open as its end operation would and pops a pushed clip; before EndDraw.
    void finish();
    // Ending a cache's drawing failed in this frame: the frame must be drawn again.
    bool cacheFailed() const { return cacheFailed_; }

private:
    enum CacheMode { kNone = 0, kView = 1, kPanel = 2 };

    void useColor(uint32_t color);
    // Strokes the figures with the pen in one geometry (closed: one figure, closed).
    void strokeFigureList(const std::vector<std::vector<Vec2>>& figures, bool closed);
    void useColor(const D2D1_COLOR_F& color);
    void strokeSegment(double x1, double y1, double x2, double y2);
    // A text of the drawing (setPlacedTexts): each glyph at its pen of placeCharacters; false when
    // the drawing's face has no glyph for a character (drawn as an interface text then).
    bool drawPlacedText(double x, double y, const std::string& text, double size, double angle, uint32_t color);
    void popPushedClip();
    // Ends drawing into a cache target and goes back to the window; false when it failed.
    bool finishCacheDrawing();
    void beginOn(ID2D1BitmapRenderTarget* cache);
    void beginClippedOn(ID2D1BitmapRenderTarget* cache, CacheMode mode, const screen::PixelRect& rect);
    bool ensureCacheTarget(ID2D1BitmapRenderTarget*& cache, bool& created);
    void drawCachedRegion(ID2D1BitmapRenderTarget* cache, const screen::PixelRect& rect);
    D2D1_MATRIX_3X2_F scaling() const { return D2D1::Matrix3x2F::Scale(scale_, scale_); }

    D2DState& state_;
    ID2D1RenderTarget* window_;
    ID2D1RenderTarget* current_;
    float scale_;
    D2D1_COLOR_F pen_{1, 1, 1, 1};
    float penWidth_ = 1;
    bool dashed_ = false, bold_ = false, placed_ = false;
    double width_, height_;
    bool clipPushed_ = false;
    bool patching_ = false;     // the panel or view image is drawn again in part, not shown
    bool damagePushed_ = false; // the damage clip, under any clip of the caller, on the window
    bool panelClipActive_ = false;
    D2D1_RECT_F panelClip_{};
    CacheMode cacheMode_ = kNone;
    int panelIndex_ = -1;
    uint64_t pendingStamp_ = 0;
    bool cacheFailed_ = false;
    screen::PixelRect viewRect_{}, panelRect_{};
};

} // namespace kz
