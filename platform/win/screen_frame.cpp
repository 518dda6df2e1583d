#include "platform/win/screen_frame.h"

#include "platform/win/d2d_painter.h"

#include <exception>
#include <vector>

namespace kz {

HRESULT paintD2DFrame(D2DState& d2d, double scale, const PaintRoutine& draw, const PrintRoutine& print,
                      bool& cacheFailed) {
    cacheFailed = false;
    ID2D1RenderTarget* target = d2d.target;
    if (!target) return E_POINTER;
    const double s = scale > 0 ? scale : 1.0;
    D2DPainter painter(d2d, target, s, d2d.pixelWidth / s, d2d.pixelHeight / s);
    target->BeginDraw();
    target->SetTransform(D2D1::Matrix3x2F::Scale(float(s), float(s)));
    target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    target->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
    try {
        if (draw) draw(painter);
    } catch (const std::exception& e) {
        d2d.invalidateCaches();
        if (print) print(std::string("; erro ao desenhar: ") + e.what());
    } catch (...) {
        // The window procedure handles the rest; the target must not stay inside BeginDraw.
        painter.finish();
        target->EndDraw();
        d2d.invalidateCaches();
        throw;
    }
    painter.finish();
    cacheFailed = painter.cacheFailed();
    return target->EndDraw();
}

void dropScreenCaches(GdipScreen& gdip, D2DState& d2d) {
    gdip.invalidate();
    d2d.releaseCaches();
}

namespace {

struct PaintScope {
    HWND window;
    PAINTSTRUCT ps{};
    HDC dc;
    explicit PaintScope(HWND w) : window(w), dc(BeginPaint(w, &ps)) {}
    ~PaintScope() { EndPaint(window, &ps); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
};

// Copies what the frame drew to the window: its rectangles, or the whole buffer when it drew
// without limits. The window's own device context is used, since the parts drawn again may lie
// outside the update region the paint message came with.
void presentBackBuffer(HWND window, const GdipSurface& buffer, const std::vector<screen::PixelRect>& drawn) {
    HDC dc = GetDC(window);
    if (!dc) return;
    HDC memory = CreateCompatibleDC(dc);
    if (memory) {
        HGDIOBJ old = SelectObject(memory, buffer.dib);
        if (drawn.empty()) {
            BitBlt(dc, 0, 0, buffer.width, buffer.height, memory, 0, 0, SRCCOPY);
        } else {
            for (const screen::PixelRect& r : drawn)
                if (r.right > r.left && r.bottom > r.top)
                    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left, r.top, SRCCOPY);
        }
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    ReleaseDC(window, dc);
}

// The update region's bounds in logical pixels: drawn afresh in any case.
Box exposedOf(const RECT& r, double scale) {
    const double s = scale > 0 ? scale : 1.0;
    if (r.right <= r.left || r.bottom <= r.top) return Box{};
    return Box{r.left / s, r.top / s, r.right / s, r.bottom / s};
}

} // namespace

void paintMainWindow(HWND window, const MainPaint& paint, GdipScreen& gdip, D2DState& d2d, GdipText& text) {
    PaintScope scope(window);
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    if (w <= 0 || h <= 0) {
        if (d2d.target) d2d.releaseTarget();
        return;
    }

    const Box exposed = exposedOf(scope.ps.rcPaint, paint.scale);
    if (paint.useDirect2D && !d2d.disabled) {
        if (d2d.ensureTarget(window, w, h)) {
            bool cacheFailed = false;
            d2d.exposed = exposed;
            // The back buffer of the other engine no longer shows what the window shows.
            gdip.frameKept = false;
            HRESULT ended = paintD2DFrame(d2d, paint.scale, paint.draw, paint.print, cacheFailed);
            if (d2d.faults.endDraw) ended = d2d.faults.endDraw(ended);
            if (d2d.frameEnded(ended, cacheFailed) != D2DFrameEnd::shown) InvalidateRect(window, nullptr, FALSE);
            if (d2d.disabled) {
                gdip.direct2dUnavailable = true;
                if (paint.print) paint.print(kDirect2DGaveUp);
            }
            return;
        }
        gdip.direct2dUnavailable = d2d.disabled;
    }

    if (d2d.target) d2d.releaseTarget();
    if (gdip.backBuffer.ensure(w, h)) gdip.invalidate();
    if (!gdip.backBuffer.bitmap) return;
    gdip.exposed = exposed;
    gdip.drawn.clear();
    if (!paintGdipFrame(gdip.backBuffer, text, paint.scale, &gdip, paint.draw, paint.print)) return;
    GdiFlush();
    presentBackBuffer(window, gdip.backBuffer, gdip.drawn);
    gdip.drawn.clear();
    gdip.frameKept = !gdip.paintFailed;
    d2d.frameKept = false;
}

} // namespace kz
