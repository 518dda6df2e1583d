#pragma once
#include <windows.h>
#include <d2d1.h>
#include <dwrite.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kz {

// Texts drawn glyph by glyph from an atlas: every glyph of a size and weight is rasterised once
// and colour by DirectWrite into one bitmap, and a text is then a row of bitmap copies. Direct2D's own text path makes a texture for every text it draws, which costs whole
// milliseconds per text where Direct2D runs in software (Wine); the atlas costs one small upload
// per new glyph. Glyphs sit on whole device pixels and take the face's own advances (no kerning),
// which advance() gives alike for measuring.
class D2DGlyphAtlas {
public:
    D2DGlyphAtlas() = default;
    D2DGlyphAtlas(const D2DGlyphAtlas&) = delete;
    D2DGlyphAtlas& operator=(const D2DGlyphAtlas&) = delete;
    ~D2DGlyphAtlas() { release(); }

    // Finds the regular and bold faces of the family once; false when it has none.
    bool ready(IDWriteFactory* factory, const std::wstring& family);
    // Advance of the text at em size (any unit: the result is in the same one); false when a
    // character has no glyph in the face (the caller measures another way).
    bool advance(const std::wstring& text, float em, bool bold, float& width);
    // Draws the text with the left end of its baseline at (x, y) in device pixels, em in device
    // pixels and colour 0xAARRGGBB; false, with nothing drawn, when it cannot (a character without a
    // glyph, no atlas).
    bool draw(ID2D1RenderTarget* target, uint32_t color, const std::wstring& text, float em, bool bold, float x,
              float y);
    // The atlas bitmap belongs to the render target it was made on: dropped with it.
    void dropBitmap();
    void release();

private:
    struct Glyph {
        int16_t left = 0, top = 0;                    // of the image, from the pen on the baseline
        uint16_t x = 0, y = 0, width = 0, height = 0; // in the atlas; width 0 draws nothing
    };
    bool glyphsOf(const std::wstring& text, bool bold, std::vector<UINT16>& indices);
    const Glyph* glyph(ID2D1RenderTarget* target, UINT16 index, float em, bool bold, uint32_t color);

    IDWriteFactory* factory_ = nullptr;
    IDWriteFontFace* faces_[2] = {nullptr, nullptr};
    float unitsPerEm_[2] = {1, 1};
    bool tried_ = false;
    ID2D1Bitmap* bitmap_ = nullptr;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<uint32_t, float> advances_[2]; // design units per glyph index
    std::vector<UINT32> points_;
    std::vector<BYTE> coverage_;
    std::vector<uint32_t> pixels_;
};

} // namespace kz
