#pragma once
#include <windows.h>
#include <gdiplus.h>

#include <cstdint>

namespace kz {

// One off-screen image: a top-down 32-bit DIB section with a GDI+ bitmap over the same memory,
// so that GDI+ drawing, BitBlt and direct row copies all see the same pixels.
struct GdipSurface {
    HBITMAP dib = nullptr;
    uint32_t* pixels = nullptr; // rows top to bottom, width x 4 bytes each
    int width = 0, height = 0;
    Gdiplus::GpBitmap* bitmap = nullptr;

    GdipSurface() = default;
    GdipSurface(const GdipSurface&) = delete;
    GdipSurface& operator=(const GdipSurface&) = delete;
    // Needs GDI+ still running; process-wide surfaces are released explicitly before shutdown.
    ~GdipSurface() { release(); }

    // False when the size is already right. Otherwise the surface is remade (or emptied when a
    // side is not positive) and true says its pixels and every cache drawn on it are gone.
    bool ensure(int w, int h);
    // Copies device pixels of the rectangle from another surface of the same size.
    void copyRect(const GdipSurface& from, int left, int top, int right, int bottom);
    void release();
};

} // namespace kz
