#pragma once
#include "core/geometry/base/vec.h"
#include "platform/win/d2d_glyphs.h"

#include <windows.h>
#include <d2d1.h>
#include <dwrite.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace kz {

// Test seam: production leaves it empty. failLoad makes loading fail as a missing library
// would; endDraw sees the real result of every window frame's EndDraw and returns the one
// the frame acts on.
struct D2DFaultSeam {
    bool failLoad = false;
    std::function<HRESULT(HRESULT)> endDraw;
};

// What the end of a Direct2D frame asks of the window.
enum class D2DFrameEnd {
    shown,   // the frame is on the screen
    repaint, // invalidate the window and draw again (caches already invalid)
    gaveUp,  // third failure in a row: Direct2D is disabled for the rest of the run
};

// The process-wide Direct2D and DirectWrite state of the main window. d2d1.dll and dwrite.dll are
// loaded on first use; once disabled (loading, target creation or three failed frames in a row)
// it is never used again in the run.
struct D2DState {
    HMODULE d2dLibrary = nullptr, dwriteLibrary = nullptr;
    ID2D1Factory* factory = nullptr;
    IDWriteFactory* writeFactory = nullptr;
    ID2D1RenderTarget* target = nullptr;           // the window target, or a DC target (off-screen frames)
    ID2D1HwndRenderTarget* windowTarget = nullptr; // set when target draws into a window
    ID2D1DCRenderTarget* dcTarget = nullptr;       // set when target draws into a device context
    HWND targetWindow = nullptr;
    ID2D1BitmapRenderTarget* viewCache = nullptr;
    ID2D1BitmapRenderTarget* panelCache = nullptr;
    ID2D1SolidColorBrush* brush = nullptr;
    ID2D1StrokeStyle* dashStyle = nullptr;
    std::map<int, IDWriteTextFormat*> textFormats;
    std::unordered_map<std::string, float> widths;
    float ascentRatio = 0;
    int pixelWidth = 0, pixelHeight = 0;
    bool viewValid = false;
    uint64_t viewStamp = 0;
    bool panelValid[5] = {};
    uint64_t panelStamp[5] = {};
    bool disabled = false;
    int failures = 0;
    // The window target's buffer holds the last frame shown (it is kept across presents): a
    // frame may then draw only what changed. exposed is set by the window before each frame.
    bool frameKept = false;
    Box exposed;
    bool hardware = false;
    std::wstring familyName;
    // The drawing's texts: Arial, whose advances are those text_metrics.h measures by, else the
    // interface family.
    std::wstring placedFamilyName;
    D2DTextAtlas texts;       // the texts as images, made on the window target
    D2DTextAtlas placedTexts; // the same for the drawing's family when it is another
    D2DTextAtlas& placedAtlas() { return placedFamilyName == familyName ? texts : placedTexts; }
    D2DFaultSeam faults;

    D2DState() = default;
    D2DState(const D2DState&) = delete;
    D2DState& operator=(const D2DState&) = delete;
    ~D2DState() { release(); }

    bool load();
    bool ensureTarget(HWND window, int width, int height);
    // A target that draws into the bitmap selected in a memory device context: the same painter
    // then renders off-screen (the pixels land in the DC's bitmap at EndDraw).
    bool ensureDcTarget(HDC dc, int width, int height);
    void releaseTarget();
    void releaseCaches();
    void invalidateCaches();
    IDWriteTextFormat* textFormat(int key);
    ID2D1PathGeometry* buildGeometry(const std::vector<Vec2>* const* rings, size_t count, bool closed, bool filled,
                                     double limit);
    // Counts the result of a window frame's EndDraw (after the fault seam) and says what to do.
    D2DFrameEnd frameEnded(HRESULT result, bool cacheFailed);
    // Everything, factories and libraries too; disabled stays as it is.
    void release();

private:
    bool createBrush();
};

D2DState& d2dState();

} // namespace kz
