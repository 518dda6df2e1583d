#pragma once
#include "platform/win/gdiplus_painter.h"

namespace kz::test {

// GDI+ started once for the test process (never shut down: the process ends first) and text
// resources over the interface family, made the way the shell makes them.
inline GdipText& testText() {
    static GdipText* text = [] {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        Gdiplus::GpFontFamily* family = nullptr;
        if (Gdiplus::DllExports::GdipCreateFontFamilyFromName(L"Segoe UI", nullptr, &family) != Gdiplus::Ok)
            Gdiplus::DllExports::GdipCreateFontFamilyFromName(L"Arial", nullptr, &family);
        auto* made = new GdipText;
        made->attach(family);
        return made;
    }();
    return *text;
}

} // namespace kz::test
