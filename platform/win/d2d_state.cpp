/*
 * Owns the Direct2D and DirectWrite objects that outlast a frame: libraries, factories, the target
 * with its brush, cache bitmaps, text formats and measured widths. ensureTarget() or
 * ensureDcTarget() comes before a frame; they load the libraries if needed and create, resize or
 * bind the target. After the frame, frameEnded() turns the result into shown, paint again or give
 * up. Releasing works in layers: releaseTarget() includes releaseCaches(), and release() includes
 * releaseTarget().
 */
#include "platform/win/d2d_state.h"

#include "platform/win/screen_rules.h"

#include <d2derr.h>

#include <algorithm>
#include <cstring>

namespace kz {

namespace {

// Nulls the caller's pointer as well, so dropping the same member twice does nothing the second
// time.
template <class T> void drop(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

using CreateD2DFactory = HRESULT(WINAPI*)(D2D1_FACTORY_TYPE, REFIID, const D2D1_FACTORY_OPTIONS*, void**);
using CreateWriteFactory = HRESULT(WINAPI*)(DWRITE_FACTORY_TYPE, REFIID, IUnknown**);

// Casts a procedure address to its real type without a function-cast warning.
template <class F> F procedure(HMODULE module, const char* name) {
    // A name the library does not export gives null, which load() treats as a failure.
    FARPROC found = GetProcAddress(module, name);
    F typed = nullptr;
    static_assert(sizeof typed == sizeof found);
    std::memcpy(&typed, &found, sizeof typed);
    return typed;
}

// At 96 dpi one unit is one pixel, so scaling is left to the painter's transform. Alpha is ignored
// because the target is opaque.
D2D1_RENDER_TARGET_PROPERTIES targetProperties(D2D1_RENDER_TARGET_TYPE type) {
    return D2D1::RenderTargetProperties(type, D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE),
                                        96.0f, 96.0f, D2D1_RENDER_TARGET_USAGE_NONE);
}

} // namespace

D2DState& d2dState() {
    // Released explicitly at shutdown, never destroyed at exit (COM may be gone by then).
    static D2DState* state = new D2DState;
    return *state;
}

bool D2DState::load() {
    if (factory) return true;
    if (disabled) return false;
    // release() undoes whatever part had been set up, and disabled then stops later calls from
    // trying again.
    auto fail = [this] {
        release();
        disabled = true;
        return false;
    };
    if (faults.failLoad) return fail();
    d2dLibrary = LoadLibraryW(L"d2d1.dll");
    dwriteLibrary = LoadLibraryW(L"dwrite.dll");
    if (!d2dLibrary || !dwriteLibrary) return fail();
    // The entry points are looked up at run time, so a system without either library gets false
    // here instead of a program that cannot start.
    auto makeFactory = procedure<CreateD2DFactory>(d2dLibrary, "D2D1CreateFactory");
    auto makeWriteFactory = procedure<CreateWriteFactory>(dwriteLibrary, "DWriteCreateFactory");
    if (!makeFactory || !makeWriteFactory) return fail();
    D2D1_FACTORY_OPTIONS options{D2D1_DEBUG_LEVEL_NONE};
    // A single-threaded factory does no locking, so its objects must not be used from two threads
    // at once.
    if (FAILED(makeFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), &options,
                           reinterpret_cast<void**>(&factory))) ||
        !factory)
        return fail();
    if (FAILED(makeWriteFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                reinterpret_cast<IUnknown**>(&writeFactory))) ||
        !writeFactory)
        return fail();

    // Dashes of 3 pen widths and gaps of 1, flat ends: the same pattern as GDI+'s dash style.
    const FLOAT dashes[2] = {3.0f, 1.0f};
    const D2D1_STROKE_STYLE_PROPERTIES stroke =
        D2D1::StrokeStyleProperties(D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_LINE_JOIN_MITER,
                                    10.0f, D2D1_DASH_STYLE_CUSTOM, 0.0f);
    // Not fatal: without the style, dashed pens draw solid lines.
    if (FAILED(factory->CreateStrokeStyle(&stroke, dashes, 2, &dashStyle))) dashStyle = nullptr;

    IDWriteFontCollection* fonts = nullptr;
    // Missing fonts do not fail the load, since shapes can be drawn without them.
    if (FAILED(writeFactory->GetSystemFontCollection(&fonts, FALSE)) || !fonts) return true;
    for (const wchar_t* name : {L"Segoe UI", L"Arial"}) {
        UINT32 index = 0;
        BOOL exists = FALSE;
        if (FAILED(fonts->FindFamilyName(name, &index, &exists)) || !exists) continue;
        IDWriteFontFamily* family = nullptr;
        if (SUCCEEDED(fonts->GetFontFamily(index, &family)) && family) {
            IDWriteFont* font = nullptr;
            if (SUCCEEDED(family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                                       DWRITE_FONT_STYLE_NORMAL, &font)) &&
                font) {
                DWRITE_FONT_METRICS metrics{};
                font->GetMetrics(&metrics);
                // An ascent of 1854 in an em of 2048 gives about 0.905. The test avoids dividing
                // by zero.
                if (metrics.designUnitsPerEm) ascentRatio = float(metrics.ascent) / float(metrics.designUnitsPerEm);
                font->Release();
            }
            family->Release();
        }
        familyName = name;
        break;
    }
    UINT32 arial = 0;
    BOOL hasArial = FALSE;
    // Looked up separately because the loop above stops at the first family found. Without Arial,
    // placed texts use the interface's family.
    placedFamilyName = SUCCEEDED(fonts->FindFamilyName(L"Arial", &arial, &hasArial)) && hasArial ? L"Arial" : familyName;
    fonts->Release();
    return true;
}

// A brush belongs to the target that made it, so a new target needs a new one. It is null after a
// failure, which the painter's checks rely on.
bool D2DState::createBrush() {
    if (FAILED(target->CreateSolidColorBrush(D2D1::ColorF(1.0f, 1.0f, 1.0f, 1.0f), &brush)) || !brush) {
        brush = nullptr;
        return false;
    }
    return true;
}

bool D2DState::ensureTarget(HWND window, int width, int height) {
    if (!load()) return false;
    if (windowTarget && targetWindow == window) {
        if (width == pixelWidth && height == pixelHeight) return true;
        // Resizing keeps the target and its brush. Negative sizes become 0 first, as -1 converted
        // to unsigned would be 4294967295.
        windowTarget->Resize(D2D1::SizeU(UINT32(std::max(width, 0)), UINT32(std::max(height, 0))));
        pixelWidth = width;
        pixelHeight = height;
        // The bitmaps have the old size. This also clears frameKept, so the next frame cannot
        // count on the previous one.
        releaseCaches();
        return true;
    }
    if (target) releaseTarget();
    const D2D1_RENDER_TARGET_PROPERTIES properties = targetProperties(D2D1_RENDER_TARGET_TYPE_DEFAULT);
    // RETAIN_CONTENTS keeps the shown pixels after a frame, which drawing only the damaged part
    // depends on. IMMEDIATELY presents without waiting for the display's refresh.
    const D2D1_HWND_RENDER_TARGET_PROPERTIES windowProperties = D2D1::HwndRenderTargetProperties(
        window, D2D1::SizeU(UINT32(std::max(width, 0)), UINT32(std::max(height, 0))),
        D2D1_PRESENT_OPTIONS(D2D1_PRESENT_OPTIONS_IMMEDIATELY | D2D1_PRESENT_OPTIONS_RETAIN_CONTENTS));
    if (FAILED(factory->CreateHwndRenderTarget(&properties, &windowProperties, &windowTarget)) || !windowTarget) {
        windowTarget = nullptr;
        releaseTarget();
        disabled = true;
        return false;
    }
    // Both members hold the same single reference, so it is released once, through target.
    target = windowTarget;
    targetWindow = window;
    pixelWidth = width;
    pixelHeight = height;
    if (!createBrush()) {
        releaseTarget();
        disabled = true;
        return false;
    }
    const D2D1_RENDER_TARGET_PROPERTIES hardwareProperties = targetProperties(D2D1_RENDER_TARGET_TYPE_HARDWARE);
    hardware = target->IsSupported(&hardwareProperties) != FALSE;
    return true;
}

// Keeps one target and binds it to the given device context on each call, which Direct2D requires
// before BeginDraw. Unlike in ensureTarget(), a failure to create it does not set disabled.
bool D2DState::ensureDcTarget(HDC dc, int width, int height) {
    if (!load()) return false;
    if (!dcTarget) {
        if (target) releaseTarget();
        const D2D1_RENDER_TARGET_PROPERTIES properties = targetProperties(D2D1_RENDER_TARGET_TYPE_DEFAULT);
        if (FAILED(factory->CreateDCRenderTarget(&properties, &dcTarget)) || !dcTarget) {
            dcTarget = nullptr;
            return false;
        }
        target = dcTarget;
        if (!createBrush()) {
            releaseTarget();
            return false;
        }
        hardware = false;
    }
    const RECT area{0, 0, width, height};
    if (FAILED(dcTarget->BindDC(dc, &area))) return false;
    if (width != pixelWidth || height != pixelHeight) {
        pixelWidth = width;
        pixelHeight = height;
        releaseCaches();
    }
    return true;
}

// Marks the contents as stale but keeps the bitmaps, so they can be redrawn without being created
// again.
void D2DState::invalidateCaches() {
    frameKept = false;
    viewValid = false;
    for (bool& valid : panelValid) valid = false;
}

void D2DState::releaseCaches() {
    drop(viewCache);
    drop(panelCache);
    invalidateCaches();
}

// Things made by the target go before it. windowTarget and dcTarget are only nulled, because
// target held their one reference. The zero size makes the next ensureDcTarget() store the real
// one.
void D2DState::releaseTarget() {
    releaseCaches();
    texts.dropBitmap();
    placedTexts.dropBitmap();
    drop(brush);
    if (target) target->Release();
    target = nullptr;
    windowTarget = nullptr;
    dcTarget = nullptr;
    targetWindow = nullptr;
    pixelWidth = pixelHeight = 0;
}

// The returned format belongs to the table: the caller must not release it, nor keep it past
// another call, which may empty the table.
IDWriteTextFormat* D2DState::textFormat(int key) {
    auto found = textFormats.find(key);
    if (found != textFormats.end()) return found->second;
    if (!writeFactory) return nullptr;
    const float em = screen::fontEm(key);
    IDWriteTextFormat* format = nullptr;
    // The lowest bit of the key selects bold; fontEm() gives the size for the key.
    if (FAILED(writeFactory->CreateTextFormat(
            familyName.c_str(), nullptr, (key & 1) ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_NORMAL,
            DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL, em, L"pt-br", &format)) ||
        !format)
        return nullptr;
    format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    // Uniform spacing puts the baseline one ascent below the layout top, as GDI+ does.
    format->SetLineSpacing(DWRITE_LINE_SPACING_METHOD_UNIFORM, (0.35f + ascentRatio) * em, ascentRatio * em);
    // Emptied before the insert, so the format about to be returned is not released with the rest.
    // The table holds at most 401 entries.
    if (textFormats.size() > 400) {
        for (auto& entry : textFormats) entry.second->Release();
        textFormats.clear();
    }
    textFormats.emplace(key, format);
    return format;
}

// Builds one path with a figure per ring. The caller owns the result and must release it; null
// means it could not be built.
ID2D1PathGeometry* D2DState::buildGeometry(const std::vector<Vec2>* const* rings, size_t count, bool closed,
                                           bool filled, double limit) {
    if (!factory) return nullptr;
    ID2D1PathGeometry* path = nullptr;
    if (FAILED(factory->CreatePathGeometry(&path)) || !path) return nullptr;
    ID2D1GeometrySink* sink = nullptr;
    if (FAILED(path->Open(&sink)) || !sink) {
        path->Release();
        return nullptr;
    }
    // Alternate mode leaves a ring inside another one empty, whichever way the two run.
    sink->SetFillMode(D2D1_FILL_MODE_ALTERNATE);
    thread_local std::vector<D2D1_POINT_2F> scratch;
    for (size_t i = 0; i < count; ++i) {
        const std::vector<Vec2>& ring = *rings[i];
        if (ring.size() < 2) continue;
        scratch.clear();
        // Coordinates are clamped one by one: with a limit of 1000, the point (5000, 20) becomes
        // (1000, 20).
        for (const Vec2& p : ring)
            scratch.push_back(
                D2D1::Point2F(float(std::clamp(p.x, -limit, limit)), float(std::clamp(p.y, -limit, limit))));
        sink->BeginFigure(scratch[0], filled ? D2D1_FIGURE_BEGIN_FILLED : D2D1_FIGURE_BEGIN_HOLLOW);
        // The first point starts the figure, so four points add three lines, and a closed end adds
        // the fourth edge.
        sink->AddLines(scratch.data() + 1, UINT32(scratch.size() - 1));
        sink->EndFigure(closed ? D2D1_FIGURE_END_CLOSED : D2D1_FIGURE_END_OPEN);
    }
    const HRESULT closedSink = sink->Close();
    sink->Release();
    // The sink's drawing calls return nothing; their errors show up only in the result of Close.
    if (FAILED(closedSink)) {
        path->Release();
        return nullptr;
    }
    return path;
}

D2DFrameEnd D2DState::frameEnded(HRESULT result, bool cacheFailed) {
    if (result == HRESULT(D2DERR_RECREATE_TARGET)) {
        // Device loss is not the machine's fault: a new target next paint, nothing counted.
        releaseTarget();
        return D2DFrameEnd::repaint;
    }
    if (FAILED(result)) {
        ++failures;
        // Counts failures in a row, as a good frame sets the count back to 0: the first two ask
        // for a new paint and the third gives up.
        if (failures > 2) {
            releaseTarget();
            disabled = true;
            return D2DFrameEnd::gaveUp;
        }
        invalidateCaches();
        return D2DFrameEnd::repaint;
    }
    failures = 0;
    // The frame itself ended well but a cache image did not, so it is painted again with the
    // caches redrawn. The count was just reset, so this alone never leads to giving up.
    if (cacheFailed) {
        invalidateCaches();
        return D2DFrameEnd::repaint;
    }
    // Only a window target retains its pixels; a frame on a device context is always drawn in
    // full.
    frameKept = windowTarget != nullptr;
    return D2DFrameEnd::shown;
}

void D2DState::release() {
    releaseTarget();
    texts.release();
    placedTexts.release();
    for (auto& entry : textFormats) entry.second->Release();
    textFormats.clear();
    widths.clear();
    drop(dashStyle);
    drop(writeFactory);
    drop(factory);
    // The libraries go last: the objects' code lives in them, so releasing an object after
    // unloading would call into memory that is gone.
    if (dwriteLibrary) FreeLibrary(dwriteLibrary);
    if (d2dLibrary) FreeLibrary(d2dLibrary);
    dwriteLibrary = d2dLibrary = nullptr;
    familyName.clear();
    placedFamilyName.clear();
    ascentRatio = 0;
}

} // namespace kz
