#include "platform/win/screen_frame.h"

#include "platform/win/d2d_painter.h"

#include <exception>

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

void presentBackBuffer(const PaintScope& scope, const GdipSurface& buffer) {
    HDC memory = CreateCompatibleDC(scope.dc);
    if (!memory) return;
    HGDIOBJ old = SelectObject(memory, buffer.dib);
    const RECT& r = scope.ps.rcPaint;
    BitBlt(scope.dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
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

    if (paint.useDirect2D && !d2d.disabled) {
        if (d2d.ensureTarget(window, w, h)) {
            bool cacheFailed = false;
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
    if (!paintGdipFrame(gdip.backBuffer, text, paint.scale, &gdip, paint.draw, paint.print)) return;
    GdiFlush();
    presentBackBuffer(scope, gdip.backBuffer);
}

} // namespace kz
