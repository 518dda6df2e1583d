#pragma once
#include "core/paint/painter.h"
#include "platform/win/gdiplus_surface.h"
#include "platform/win/screen_rules.h"

#include <windows.h>
#include <gdiplus.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace kz {

// Text resources of the GDI+ painters, made once and kept for the run: the interface family
// (borrowed), the family of the drawing's texts (Arial, whose advances are those text_metrics.h
// measures by, else the interface family), the string format (generic typographic with trailing
// spaces measured and no wrapping), the fonts per size step and weight of each family, and the
// memo of measured widths.
struct GdipText {
    Gdiplus::GpFontFamily* family = nullptr;
    Gdiplus::GpFontFamily* placedFamily = nullptr;
    bool ownsPlacedFamily = false;
    Gdiplus::GpStringFormat* format = nullptr;
    float ascentRatio = 0; // cell ascent / em height of the regular face
    std::map<int, Gdiplus::GpFont*> fonts, placedFonts;
    std::unordered_map<std::string, float> widths;

    GdipText() = default;
    GdipText(const GdipText&) = delete;
    GdipText& operator=(const GdipText&) = delete;

    // Takes the family (owned by the caller) and makes the string format. False without a family
    // or when the format cannot be made.
    bool attach(Gdiplus::GpFontFamily* interfaceFamily);
    // Font for a key of screen::fontKey, made on first use; none when GDI+ refuses. placed: of
    // the drawing's family.
    Gdiplus::GpFont* font(int key, bool placed = false);
    // Deletes fonts, widths, the format and the drawing's family; the interface family stays with
    // its owner.
    void release();
};

// The process-wide text resources of the window shell.
GdipText& gdipText();

// The main window's back buffer and its screen caches (view, chrome, five panels). Validity
// survives between paints and is lost on a size change or a failed paint.
struct GdipScreen {
    GdipSurface backBuffer;
    GdipSurface view;
    uint64_t viewStamp = 0;
    bool viewValid = false;
    GdipSurface ui; // shared by the chrome and the panel caches
    uint64_t chromeStamp = 0;
    bool chromeValid = false;
    uint64_t panelStamp[5] = {};
    bool panelValid[5] = {};
    // Direct2D could not be used or was given up this run; the engine name says so.
    bool direct2dUnavailable = false;
    // The back buffer holds the last frame shown: a frame may then draw only what changed.
    bool frameKept = false;
    // Set by the window before a frame: what the window system asks to be drawn afresh, logical.
    Box exposed;
    // Filled by the frame: the device rectangles it drew, to be copied to the window. Empty
    // after a frame that never limited its drawing: the whole buffer is then copied.
    std::vector<screen::PixelRect> drawn;
    // The last frame's drawing threw; what it left in the buffer is not a whole frame.
    bool paintFailed = false;

    void invalidate();
    // The interface surface was made again: the chrome and the panel images it held are lost,
    // and the frame with them; the view's image, a surface of its own, is not.
    void loseInterfaceImages();
    void release();
};

GdipScreen& gdipScreen();

// Graphics on a GDI+ bitmap with the screen settings: anti-aliased shapes, grid-fitted
// anti-aliased text, half-pixel offset, high-speed compositing, world scaled by the display scale.
Gdiplus::GpGraphics* makeScreenGraphics(Gdiplus::GpBitmap* bitmap, double scale);

// The GDI+ painter drawing into one back buffer for one paint. With a screen it is the main
// window's painter and offers the caches and the engine name; without one (tool windows) every
// cache operation answers false.
class GdipPainter : public Painter {
public:
    GdipPainter(GdipSurface& target, GdipText& text, double scale, GdipScreen* screen);
    ~GdipPainter() override;
    GdipPainter(const GdipPainter&) = delete;
    GdipPainter& operator=(const GdipPainter&) = delete;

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
    bool beginCache2(uint64_t stamp) override;
    void endCache2() override;
    bool supportsCache() override;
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

    // Ends a cache left open as its own end operation would and flushes the drawing into the
    // back buffer. The painter stays usable.
    void finish();
    bool ready() const { return graphics_ != nullptr; }

private:
    enum CacheMode { kNone = 0, kView = 1, kChrome = 2, kPanel = 3 };

    bool openCache(GdipSurface& surface, CacheMode mode, uint64_t stamp);
    void closeCache();
    screen::PixelRect patchPixels(double x, double y, double w, double h) const;
    void clipCacheTo(const screen::PixelRect& rect);
    void copyChrome(const GdipSurface& from);
    // Copies a device rectangle of a cache into the target, only within the damage when one is set.
    void copyToTarget(const GdipSurface& from, int left, int top, int right, int bottom);
    // The clip every other clip lies in: the panel while a panel image is drawn, the part of an
    // image drawn again (a patch), the damage while one is set and the target itself is drawn
    // on, else none.
    bool baseClip(Gdiplus::RectF& clip) const;
    // Sets that clip on the graphics drawn with (none when there is none or it is the whole target).
    void setBaseClip();
    // That clip grown by two device pixels, false when there is none: a shape cut to it draws the
    // same pixels inside the clip. cutToClip cuts a polygon so (none left when it lies outside).
    bool cutBox(Box& cut) const;
    std::vector<Vec2> cutToClip(const std::vector<Vec2>& points) const;
    void strokeSegment(double x1, double y1, double x2, double y2);
    // A text of the drawing (setPlacedTexts): each character at its pen of placeCharacters.
    void drawPlacedText(double x, double y, const std::string& text, double size, double angle, uint32_t color);
    bool blendInPlace(const uint32_t* pixels, int width, int height, double x, double y, double w, double h);
    // The surface this painter's drawing lands on now: the target, or the cache image open.
    GdipSurface* drawnSurface() const;
    // An opaque fill of whole device pixels written straight into the surface; false when the
    // fill is left to GDI+ (it cuts pixels, is translucent, or a clip cuts pixels of it).
    bool fillWholePixels(double x, double y, double w, double h, uint32_t color);
    // An opaque rectangle that cuts pixels only along its sides, at scale 1: its whole pixels
    // written straight, the strips along the cut sides left to GDI+ with the same edges. False
    // when it cannot be split so.
    bool fillSplit(double x, double y, double w, double h, uint32_t color);
    // The device pixels the clip lets through (the surface when there is none).
    screen::PixelRect clipPixels() const;
    // A fill for GDI+ held back until the next call that is not an opaque whole-pixel fill: one
    // such fill that covers every pixel the held fill could reach leaves it out (it would be
    // drawn over), one that reaches part of them draws the held fills first.
    struct HeldFill {
        bool polygon = false;
        float x = 0, y = 0, w = 0, h = 0;
        std::vector<Gdiplus::PointF> points;
        uint32_t argb = 0;
        screen::PixelRect reach{}; // device pixels it may change
    };
    void hold(HeldFill&& fill, screen::PixelRect reach);
    // Draws the held fills, in order.
    void drawHeld();
    void drawFill(const HeldFill& fill);

    GdipSurface& target_;
    GdipText& text_;
    GdipScreen* screen_;
    double scale_;
    Gdiplus::GpGraphics* graphics_ = nullptr;
    Gdiplus::GpGraphics* savedGraphics_ = nullptr;
    Gdiplus::GpPen* pen_ = nullptr;
    bool bold_ = false, placed_ = false;
    double width_ = 0, height_ = 0;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    bool panelClipActive_ = false;
    Gdiplus::RectF panelClip_{};
    CacheMode cacheMode_ = kNone;
    uint64_t pendingStamp_ = 0;
    screen::PixelRect viewRect_{};
    int panelIndex_ = -1;
    screen::PixelRect panelRect_{};
    bool patching_ = false; // the panel or view image is drawn again in part, not shown
    bool damageActive_ = false;
    screen::PixelRect damage_{};
    Gdiplus::RectF damageClip_{};
    std::vector<HeldFill> held_;
};

// Opaque rectangles on whole device pixels are written straight into the surface (on by
// default); off, GDI+ fills every one, for tests to compare the two pixel for pixel.
extern bool gdipDirectFills;

using PaintRoutine = std::function<void(Painter&)>;
using PrintRoutine = std::function<void(const std::string&)>;

// One GDI+ frame into a back buffer that already has its size: builds the painter, runs draw, and
// closes what draw left open. A standard exception from draw invalidates the screen caches and
// is reported as "; erro ao desenhar: " + its text. False when the buffer has no bitmap.
bool paintGdipFrame(GdipSurface& buffer, GdipText& text, double scale, GdipScreen* screen, const PaintRoutine& draw,
                    const PrintRoutine& print, const char* errorPrefix = "; erro ao desenhar: ");

} // namespace kz
