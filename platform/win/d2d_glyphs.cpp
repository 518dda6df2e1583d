#include "platform/win/d2d_glyphs.h"

#include <algorithm>
#include <cmath>

namespace kz {

namespace {

constexpr int kAtlasSize = 1024;

template <class T> void drop(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

struct GlyphKey {
    UINT16 index;
    float em;
    bool bold;
    uint32_t color;
};

// Glyph, size in quarter pixels, weight and colour in one key.
uint64_t keyOf(const GlyphKey& k) {
    uint64_t h = uint64_t(k.index) | uint64_t(std::lround(k.em * 4) & 0xFFFF) << 16 | uint64_t(k.bold) << 32;
    return h ^ (uint64_t(k.color) * 0x9E3779B97F4A7C15ull);
}

} // namespace

bool D2DGlyphAtlas::ready(IDWriteFactory* factory, const std::wstring& family) {
    if (faces_[0]) return true;
    if (tried_ || !factory || family.empty()) return false;
    tried_ = true;
    factory_ = factory;
    IDWriteFontCollection* fonts = nullptr;
    if (FAILED(factory->GetSystemFontCollection(&fonts, FALSE)) || !fonts) return false;
    UINT32 at = 0;
    BOOL exists = FALSE;
    IDWriteFontFamily* found = nullptr;
    if (SUCCEEDED(fonts->FindFamilyName(family.c_str(), &at, &exists)) && exists) fonts->GetFontFamily(at, &found);
    if (found) {
        const DWRITE_FONT_WEIGHT weights[2] = {DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_WEIGHT_BOLD};
        for (int b = 0; b < 2; ++b) {
            IDWriteFont* font = nullptr;
            if (FAILED(found->GetFirstMatchingFont(weights[b], DWRITE_FONT_STRETCH_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                                                   &font)) ||
                !font)
                continue;
            if (SUCCEEDED(font->CreateFontFace(&faces_[b])) && faces_[b]) {
                DWRITE_FONT_METRICS metrics{};
                faces_[b]->GetMetrics(&metrics);
                unitsPerEm_[b] = metrics.designUnitsPerEm ? float(metrics.designUnitsPerEm) : 1.0f;
            }
            font->Release();
        }
        found->Release();
    }
    fonts->Release();
    if (!faces_[0] || !faces_[1]) {
        release();
        tried_ = true;
        return false;
    }
    return true;
}

bool D2DGlyphAtlas::glyphsOf(const std::wstring& text, bool bold, std::vector<UINT16>& indices) {
    points_.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        if (c < 32) return false; // drawn by the engine's own path as it always was
        points_.push_back(c);
    }
    indices.resize(points_.size());
    if (points_.empty()) return true;
    IDWriteFontFace* face = faces_[bold ? 1 : 0];
    if (FAILED(face->GetGlyphIndices(points_.data(), UINT32(points_.size()), indices.data()))) return false;
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] == 0 && points_[i] != 32 && points_[i] != 0xA0) return false; // needs another font
    return true;
}

bool D2DGlyphAtlas::advance(const std::wstring& text, float em, bool bold, float& width) {
    if (!faces_[0]) return false;
    thread_local std::vector<UINT16> indices;
    if (!glyphsOf(text, bold, indices)) return false;
    std::unordered_map<uint32_t, float>& known = advances_[bold ? 1 : 0];
    double units = 0;
    for (UINT16 g : indices) {
        auto it = known.find(g);
        if (it == known.end()) {
            DWRITE_GLYPH_METRICS m{};
            if (FAILED(faces_[bold ? 1 : 0]->GetDesignGlyphMetrics(&g, 1, &m, FALSE))) return false;
            it = known.emplace(g, float(m.advanceWidth)).first;
        }
        units += it->second;
    }
    width = float(units * em / unitsPerEm_[bold ? 1 : 0]);
    return true;
}

const D2DGlyphAtlas::Glyph* D2DGlyphAtlas::glyph(ID2D1RenderTarget* target, UINT16 index, float em, bool bold,
                                                 uint32_t color) {
    const uint64_t key = keyOf(GlyphKey{index, em, bold, color});
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    Glyph g;
    DWRITE_GLYPH_RUN run{};
    FLOAT zero = 0;
    DWRITE_GLYPH_OFFSET offset{};
    run.fontFace = faces_[bold ? 1 : 0];
    run.fontEmSize = em;
    run.glyphCount = 1;
    run.glyphIndices = &index;
    run.glyphAdvances = &zero;
    run.glyphOffsets = &offset;
    IDWriteGlyphRunAnalysis* analysis = nullptr;
    if (FAILED(factory_->CreateGlyphRunAnalysis(&run, 1.0f, nullptr, DWRITE_RENDERING_MODE_NATURAL,
                                                DWRITE_MEASURING_MODE_NATURAL, 0.0f, 0.0f, &analysis)) ||
        !analysis)
        return nullptr;
    RECT bounds{};
    const bool bounded = SUCCEEDED(analysis->GetAlphaTextureBounds(DWRITE_TEXTURE_CLEARTYPE_3x1, &bounds));
    const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    if (!bounded || w <= 0 || h <= 0) {
        analysis->Release();
        return &glyphs_.emplace(key, g).first->second; // a space: nothing to draw
    }
    if (w > 256 || h > 256) {
        analysis->Release();
        return nullptr;
    }
    coverage_.assign(size_t(w) * size_t(h) * 3, 0);
    const bool made = SUCCEEDED(analysis->CreateAlphaTexture(DWRITE_TEXTURE_CLEARTYPE_3x1, &bounds, coverage_.data(),
                                                             UINT32(coverage_.size())));
    analysis->Release();
    if (!made) return nullptr;
    // The colour, premultiplied by its alpha times the mean of the three coverages.
    pixels_.resize(size_t(w) * size_t(h));
    const uint32_t ca = color >> 24, cr = (color >> 16) & 0xFF, cg = (color >> 8) & 0xFF, cb = color & 0xFF;
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const uint32_t cover = (uint32_t(coverage_[3 * i]) + coverage_[3 * i + 1] + coverage_[3 * i + 2]) / 3;
        const uint32_t a = (ca * cover + 127) / 255;
        pixels_[i] = a << 24 | ((cr * a + 127) / 255) << 16 | ((cg * a + 127) / 255) << 8 | ((cb * a + 127) / 255);
    }
    if (!bitmap_) {
        const D2D1_BITMAP_PROPERTIES properties = D2D1::BitmapProperties(
            D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.0f, 96.0f);
        if (FAILED(target->CreateBitmap(D2D1::SizeU(kAtlasSize, kAtlasSize), nullptr, 0, &properties, &bitmap_)) ||
            !bitmap_) {
            bitmap_ = nullptr;
            return nullptr;
        }
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    // Shelves from the top; a full atlas starts again empty.
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) {
        glyphs_.clear();
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    const D2D1_RECT_U place = D2D1::RectU(UINT32(shelfX_), UINT32(shelfY_), UINT32(shelfX_ + w), UINT32(shelfY_ + h));
    if (FAILED(bitmap_->CopyFromMemory(&place, pixels_.data(), UINT32(w) * 4))) return nullptr;
    g.left = int16_t(bounds.left);
    g.top = int16_t(bounds.top);
    g.x = uint16_t(shelfX_);
    g.y = uint16_t(shelfY_);
    g.width = uint16_t(w);
    g.height = uint16_t(h);
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return &glyphs_.emplace(key, g).first->second;
}

bool D2DGlyphAtlas::draw(ID2D1RenderTarget* target, uint32_t color, const std::wstring& text, float em, bool bold,
                         float x, float y) {
    if (!faces_[0] || !target || em < 1 || em > 200) return false;
    thread_local std::vector<UINT16> indices;
    thread_local std::vector<const Glyph*> shown;
    if (!glyphsOf(text, bold, indices)) return false;
    shown.clear();
    for (UINT16 g : indices) {
        const Glyph* made = glyph(target, g, em, bold, color);
        if (!made) return false;
        shown.push_back(made);
    }
    // The atlas may have started again while the glyphs were made: make them all once more.
    for (size_t i = 0; i < indices.size(); ++i) shown[i] = glyph(target, indices[i], em, bold, color);
    for (const Glyph* g : shown)
        if (!g) return false;
    std::unordered_map<uint32_t, float>& known = advances_[bold ? 1 : 0];
    const float scale = em / unitsPerEm_[bold ? 1 : 0];
    D2D1_MATRIX_3X2_F saved;
    target->GetTransform(&saved);
    target->SetTransform(D2D1::Matrix3x2F::Identity());
    double pen = x;
    const float baseline = std::round(y);
    for (size_t i = 0; i < indices.size(); ++i) {
        const Glyph& g = *shown[i];
        if (g.width > 0) {
            const float left = float(std::round(pen)) + g.left, top = baseline + g.top;
            const D2D1_RECT_F dest = D2D1::RectF(left, top, left + g.width, top + g.height);
            const D2D1_RECT_F source = D2D1::RectF(g.x, g.y, g.x + g.width, g.y + g.height);
            target->DrawBitmap(bitmap_, &dest, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &source);
        }
        auto it = known.find(indices[i]);
        if (it == known.end()) {
            DWRITE_GLYPH_METRICS m{};
            faces_[bold ? 1 : 0]->GetDesignGlyphMetrics(&indices[i], 1, &m, FALSE);
            it = known.emplace(indices[i], float(m.advanceWidth)).first;
        }
        pen += it->second * scale;
    }
    target->SetTransform(saved);
    return true;
}

void D2DGlyphAtlas::dropBitmap() {
    drop(bitmap_);
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

void D2DGlyphAtlas::release() {
    dropBitmap();
    drop(faces_[0]);
    drop(faces_[1]);
    advances_[0].clear();
    advances_[1].clear();
    factory_ = nullptr;
    tried_ = false;
}

} // namespace kz
