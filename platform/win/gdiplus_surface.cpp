/*
 * Makes, empties and copies 32-bit images whose single block of memory serves both a GDI section
 * and a GDI+ bitmap. ensure sets the fields only once both objects exist, so a non-null bitmap
 * comes with valid pixels and size.
 */
#include "platform/win/gdiplus_surface.h"

#include <algorithm>
#include <cstring>

namespace kz {

namespace gp = Gdiplus::DllExports;

void GdipSurface::release() {
    // The bitmap goes first because it draws on memory the section owns.
    if (bitmap) gp::GdipDisposeImage(bitmap);
    if (dib) DeleteObject(dib);
    bitmap = nullptr;
    dib = nullptr;
    pixels = nullptr;
    width = height = 0;
}

bool GdipSurface::ensure(int w, int h) {
    if (w <= 0 || h <= 0) {
        if (!bitmap && !dib) return false;
        release();
        return true;
    }
    if (bitmap && w == width && h == height) return false;
    release();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section || !bits) {
        if (section) DeleteObject(section);
        // Still true on failure: the old pixels are already gone, and bitmap stays null.
        return true;
    }
    Gdiplus::GpBitmap* over = nullptr;
    // 32-bit rows need no padding, so the stride is w * 4.
    if (gp::GdipCreateBitmapFromScan0(w, h, w * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(bits), &over) !=
            Gdiplus::Ok ||
        !over) {
        DeleteObject(section);
        return true;
    }
    dib = section;
    pixels = static_cast<uint32_t*>(bits);
    width = w;
    height = h;
    bitmap = over;
    return true;
}

void GdipSurface::copyRect(const GdipSurface& from, int left, int top, int right, int bottom) {
    if (!pixels || !from.pixels || width != from.width || height != from.height) return;
    // With width 100, left -5 and right 20 become 0 and 20, 80 bytes a row.
    left = std::clamp(left, 0, width);
    right = std::clamp(right, 0, width);
    top = std::clamp(top, 0, height);
    bottom = std::clamp(bottom, 0, height);
    // An inverted rectangle must stop here, or the unsigned row size would wrap.
    if (left >= right || top >= bottom) return;
    const size_t rowBytes = size_t(right - left) * 4;
    for (int row = top; row < bottom; ++row)
        std::memcpy(pixels + size_t(row) * size_t(width) + size_t(left),
                    from.pixels + size_t(row) * size_t(width) + size_t(left), rowBytes);
}

} // namespace kz
