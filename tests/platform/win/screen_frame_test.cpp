/*
 * Checks when a failed Direct2D frame is merely repainted and when painting moves to GDI+ for the
 * rest of the run. The first test feeds results straight into the frame counter; the others send
 * WM_PAINT to a hidden window whose procedure runs the whole paint and notes the engine and the
 * printed lines in the fixture. The fixture also holds both engines' state, so failures add up
 * from one paint to the next. Faults are set in that state before painting, which makes the
 * fallback repeatable.
 */
#include "platform/win/screen_frame.h"
#include "gdiplus_session.h"

#include <d2derr.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz::test {
namespace {

// ---- counting of failed frames, no window needed -----------------------------

TEST(D2DFrameCount, ThirdFailureInARowGivesUpAndRecreateNeverCounts) {
    D2DState state;
    const HRESULT fail = E_FAIL, recreate = HRESULT(D2DERR_RECREATE_TARGET);
    struct Step {
        HRESULT result;
        bool cacheFailed;
        D2DFrameEnd expected;
        int failures;
    };
    // The count runs 1, 2, 0, 1, 1, 1, 2, 0, 1, 2, 3: a lost target neither adds to it nor resets
    // it, and a frame with a failed cache resets it yet still asks for a repaint.
    const Step steps[] = {
        {fail, false, D2DFrameEnd::repaint, 1},     {fail, false, D2DFrameEnd::repaint, 2},
        {S_OK, false, D2DFrameEnd::shown, 0}, // a good frame resets the count
        {fail, false, D2DFrameEnd::repaint, 1},     {recreate, false, D2DFrameEnd::repaint, 1},
        {recreate, false, D2DFrameEnd::repaint, 1}, {fail, false, D2DFrameEnd::repaint, 2},
        {S_OK, true, D2DFrameEnd::repaint, 0}, // shown but spoiled by a failed cache
        {fail, false, D2DFrameEnd::repaint, 1},     {fail, false, D2DFrameEnd::repaint, 2},
        {fail, false, D2DFrameEnd::gaveUp, 3},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        // Set again before each step, so that a false value afterwards is the work of that step
        // and not left over from an earlier one.
        state.viewValid = true;
        EXPECT_EQ(state.frameEnded(steps[i].result, steps[i].cacheFailed), steps[i].expected) << "step " << i;
        EXPECT_EQ(state.failures, steps[i].failures) << "step " << i;
        if (steps[i].expected != D2DFrameEnd::shown) {
            EXPECT_FALSE(state.viewValid) << "step " << i;
        }
        EXPECT_EQ(state.disabled, i + 1 == std::size(steps)) << "step " << i;
    }
    EXPECT_FALSE(state.load()) << "given up for the rest of the run";
}

// ---- whole paints of a real window -------------------------------------------

struct FrameRecord {
    // Overwritten by each paint, so it names the engine of the last one, while the printed lines
    // pile up over the whole test.
    std::string engine;
    std::vector<std::string> printed;
    int frames = 0;
};

class MainWindowFrames : public ::testing::Test {
protected:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<MainWindowFrames*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Messages sent while CreateWindowExW is still running arrive before the user data is set;
        // self is null then and the default procedure takes them.
        if (message == WM_PAINT && self) {
            MainPaint paint;
            // Read anew for each paint, so a test can change the setting at any time before
            // paintOnce.
            paint.useDirect2D = self->useDirect2D;
            paint.draw = [self](Painter& p) {
                ++self->record.frames;
                self->record.engine = p.backendName();
                p.clear(0xFF0000FFu);
            };
            paint.print = [self](const std::string& line) { self->record.printed.push_back(line); };
            paintMainWindow(window, paint, self->gdip, self->d2d, testText());
            return 0;
        }
        // Nonzero tells Windows the background is dealt with, so nothing but the paint itself
        // colours the window.
        if (message == WM_ERASEBKGND) return 1;
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void SetUp() override {
        testText();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KzFrameTestWnd";
        // The result is not checked: for a later test in the same process the class already
        // exists, the call fails, and the window is still created from the class by its name.
        RegisterClassExW(&wc);
        window = CreateWindowExW(0, L"KzFrameTestWnd", L"frames", WS_OVERLAPPEDWINDOW, 0, 0, 220, 160, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        ASSERT_TRUE(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so the window may be
        // null. It is destroyed while the fixture its user data points to still exists.
        if (window) DestroyWindow(window);
        d2d.release();
        gdip.release();
    }

    // One WM_PAINT, whatever the previous frame left invalid. The window stays hidden: showing
    // one costs seconds under a bare X server, and painting does not need it on the screen.
    void paintOnce() {
        InvalidateRect(window, nullptr, FALSE);
        // Sent to a window of the same thread, the message is handled before the call returns, so
        // the record can be read at once.
        SendMessageW(window, WM_PAINT, 0, 0);
    }
    // Without a back buffer this gives 0, which cannot be taken for the red, 0xFF0000, that the
    // frames clear to.
    uint32_t backBufferRgb() const { return gdip.backBuffer.pixels ? gdip.backBuffer.pixels[10] & 0xFFFFFFu : 0; }

    HWND window = nullptr;
    bool useDirect2D = true;
    GdipScreen gdip;
    D2DState d2d;
    FrameRecord record;
};

TEST_F(MainWindowFrames, MissingDirect2DDrawsWithGdiPlusWithoutAMessage) {
    d2d.faults.failLoad = true;
    paintOnce();
    EXPECT_EQ(record.engine, "GDI+ (processador; Direct2D indisponivel)");
    EXPECT_TRUE(record.printed.empty());
    EXPECT_EQ(backBufferRgb(), 0xFF0000u) << "the frame went into the GDI+ back buffer";
    paintOnce();
    EXPECT_EQ(record.frames, 2);
    EXPECT_EQ(record.engine, "GDI+ (processador; Direct2D indisponivel)");
}

TEST_F(MainWindowFrames, SettingOffDrawsWithGdiPlus) {
    useDirect2D = false;
    paintOnce();
    EXPECT_EQ(record.engine, "GDI+ (processador)");
    // Together with the engine name, which does not call Direct2D unavailable, this tells a
    // switched-off setting from a failed load.
    EXPECT_FALSE(d2d.factory) << "Direct2D is not even loaded";
}

TEST_F(MainWindowFrames, ThirdFailedDirect2DFrameInARowFallsBackToGdiPlusForGood) {
    if (!d2d.ensureTarget(window, 200, 120)) {
        // Shown anyway: this machine takes the missing-library path of the test above.
        paintOnce();
        EXPECT_EQ(record.engine, "GDI+ (processador; Direct2D indisponivel)");
        GTEST_SKIP() << "Direct2D has no window target here; the counted fallback was not exercised";
    }
    // One result for each Direct2D frame: the count goes 1, 2, 0, 1, 1, 2 over the six frames of
    // the loop, and the seventh result brings it to 3.
    std::vector<HRESULT> injected = {E_FAIL, E_FAIL, S_OK, E_FAIL, HRESULT(D2DERR_RECREATE_TARGET), E_FAIL, E_FAIL};
    size_t next = 0;
    // Replaces the real result until the list is used up. It refers to locals of this test, so it
    // may serve only paints made within the body.
    d2d.faults.endDraw = [&](HRESULT real) { return next < injected.size() ? injected[next++] : real; };

    for (int frame = 0; frame < 6; ++frame) {
        paintOnce();
        // The bracket matters: the GDI+ name also contains "Direct2D", but followed by
        // "indisponivel".
        EXPECT_NE(record.engine.find("Direct2D ("), std::string::npos) << "frame " << frame << ": " << record.engine;
        EXPECT_FALSE(d2d.disabled) << "frame " << frame;
    }
    EXPECT_EQ(d2d.failures, 2);
    EXPECT_TRUE(record.printed.empty());

    paintOnce(); // the third failure in a row
    EXPECT_TRUE(d2d.disabled);
    // An assertion that stops the test, since the next check reads element 0.
    ASSERT_EQ(record.printed.size(), 1u);
    EXPECT_EQ(record.printed[0], kDirect2DGaveUp);
    EXPECT_FALSE(d2d.target);

    for (int frame = 0; frame < 2; ++frame) {
        paintOnce();
        EXPECT_EQ(record.engine, "GDI+ (processador; Direct2D indisponivel)");
        EXPECT_EQ(backBufferRgb(), 0xFF0000u);
    }
    EXPECT_EQ(record.printed.size(), 1u) << "the switch is reported once";
    // Seven Direct2D paints and two with GDI+ make nine, so the paint that gave up did not draw
    // its frame a second time with the other engine.
    EXPECT_EQ(record.frames, 9);
}

} // namespace
} // namespace kz::test
