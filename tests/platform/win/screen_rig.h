#pragma once
#include "platform/win/d2d_state.h"
#include "platform/win/gdiplus_painter.h"
#include "platform/win/screen_frame.h"
#include "gdiplus_session.h"

#include <functional>
#include <memory>
#include <string>

namespace kz::test {

// One screen painter drawing whole frames off-screen, with its pixels readable afterwards:
// GDI+ into its back buffer, Direct2D through a device-context target into a DIB section.
class ScreenRig {
public:
    virtual ~ScreenRig() = default;
    virtual const char* name() const = 0;
    // Empty when the engine can draw here, else why not.
    virtual std::string unavailable() = 0;
    // Device size of the following frames.
    virtual void resize(int width, int height) = 0;
    // One frame; false when the engine refused it.
    virtual bool frame(const std::function<void(Painter&)>& draw) = 0;
    // Device pixel as 0xRRGGBB.
    virtual uint32_t rgb(int x, int y) = 0;
    double scale = 1.0;
};

class GdipRig : public ScreenRig {
public:
    const char* name() const override { return "GDI+"; }
    std::string unavailable() override { return testText().format ? std::string() : "GDI+ sem fonte de interface"; }
    void resize(int width, int height) override {
        if (screen_.backBuffer.ensure(width, height)) screen_.invalidate();
    }
    bool frame(const std::function<void(Painter&)>& draw) override {
        screen_.exposed = Box{};
        screen_.drawn.clear();
        const bool drawn = paintGdipFrame(screen_.backBuffer, testText(), scale, &screen_, draw, nullptr);
        // As the main window does: the next frame may draw again only what changed.
        if (keepFrames) screen_.frameKept = drawn && !screen_.paintFailed;
        return drawn;
    }
    uint32_t rgb(int x, int y) override {
        return screen_.backBuffer.pixels[size_t(y) * size_t(screen_.backBuffer.width) + size_t(x)] & 0xFFFFFFu;
    }
    GdipScreen& screen() { return screen_; }
    // Frames kept on the target, as the main window keeps them (off: every frame drawn whole).
    bool keepFrames = false;

private:
    GdipScreen screen_;
};

class D2DRig : public ScreenRig {
public:
    D2DRig() : dc_(CreateCompatibleDC(nullptr)) {}
    ~D2DRig() override {
        state_.release();
        if (old_) SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    const char* name() const override { return "Direct2D"; }
    std::string unavailable() override {
        testText(); // the DIB sections carry GDI+ bitmaps
        resize(8, 8);
        if (!state_.load()) return "Direct2D nao carregou (d2d1.dll/dwrite.dll) nesta maquina";
        if (!state_.ensureDcTarget(dc_, 8, 8)) return "Direct2D sem alvo de desenho em DC nesta maquina";
        if (!frame([](Painter& p) { p.clear(0xFF0000FFu); }) || rgb(4, 4) != 0xFF0000u)
            return "Direct2D nao desenhou um quadro de prova (o Wine nao tem Direct2D funcional aqui)";
        return {};
    }
    void resize(int width, int height) override {
        if (surface_.ensure(width, height)) {
            if (old_) SelectObject(dc_, old_);
            old_ = SelectObject(dc_, surface_.dib);
        }
    }
    bool frame(const std::function<void(Painter&)>& draw) override {
        if (!state_.ensureDcTarget(dc_, surface_.width, surface_.height)) return false;
        bool cacheFailed = false;
        const HRESULT ended = paintD2DFrame(state_, scale, draw, nullptr, cacheFailed);
        GdiFlush();
        return SUCCEEDED(ended) && !cacheFailed;
    }
    uint32_t rgb(int x, int y) override {
        return surface_.pixels[size_t(y) * size_t(surface_.width) + size_t(x)] & 0xFFFFFFu;
    }
    D2DState& state() { return state_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
    GdipSurface surface_;
    D2DState state_;
};

} // namespace kz::test
