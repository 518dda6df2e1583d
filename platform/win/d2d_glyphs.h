#pragma once
#include <windows.h>
#include <d2d1.h>
#include <dwrite.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kz {

// Texts drawn as images: every glyph of a size and weight is rasterised once by DirectWrite, and
// every distinct text (with its size, weight and colour) is put together from those glyphs once,
// into one atlas bitmap; drawing it again is one bitmap copy. Direct2D's own text path makes a
// texture for every text it draws, which costs whole milliseconds per text where Direct2D runs in
// software (Wine). Glyphs sit on quarter device pixels (one image per glyph and phase) and take
// the face's own advances (no kerning), which advance() gives alike for measuring.
class D2DTextAtlas {
public:
    D2DTextAtlas() = default;
    D2DTextAtlas(const D2DTextAtlas&) = delete;
    D2DTextAtlas& operator=(const D2DTextAtlas&) = delete;
    ~D2DTextAtlas() { release(); }

    // Finds the regular and bold faces of the family once; false when it has none.
    bool ready(IDWriteFactory* factory, const std::wstring& family);
    // Advance of the text at em size (any unit: the result is in the same one); false when a
    // character has no glyph in the face (the caller measures another way).
    bool advance(const std::wstring& text, float em, bool bold, float& width);
    // Draws the text with the left end of its baseline at (x, y) in device pixels, em in device
    // pixels and colour 0xAARRGGBB; false, with nothing drawn, when it cannot (a character without
    // a glyph, a text too long for the atlas).
    bool draw(ID2D1RenderTarget* target, uint32_t color, const std::wstring& text, float em, bool bold, float x,
              float y);
    // The same for a text of the drawing: each glyph at its pen (device pixels from the text's
    // start, one per character as glyphsOf reads them), not the face's advances; the pens are
    // those of placeCharacters at placedEm, which keys the image with the text.
    bool drawPlaced(ID2D1RenderTarget* target, uint32_t color, const std::wstring& text, const std::vector<float>& pens,
                    float em, float placedEm, bool bold, float x, float y);
    // A text of the drawing as one glyph run under the target's transform (a turned text): the
    // glyphs at their pens from the left end of the baseline at origin, em and pens in the
    // transform's units. False when a character has no glyph in the face.
    bool drawRun(ID2D1RenderTarget* target, ID2D1Brush* brush, const std::wstring& text, const std::vector<float>& pens,
                 float em, bool bold, D2D1_POINT_2F origin);
    // The atlas bitmap belongs to the render target it was made on: dropped with it.
    void dropBitmap();
    void release();

private:
    struct Coverage {
        int left = 0, top = 0, width = 0, height = 0; // from the pen on the baseline
        std::vector<uint8_t> alpha;
    };
    struct Placed {
        int left = 0, top = 0; // of the image, from the pen on the baseline
        uint16_t x = 0, y = 0, width = 0, height = 0;
    };
    bool glyphsOf(const std::wstring& text, bool bold, std::vector<UINT16>& indices);
    float advanceOf(UINT16 index, bool bold);
    // The glyph's image rasterised phase quarter pixels right of a whole-pixel pen.
    const Coverage* coverage(UINT16 index, float em, bool bold, int phase);
    // pens: each glyph's pen instead of the face's advances, placedEm keying them.
    const Placed* place(ID2D1RenderTarget* target, const std::wstring& text, float em, bool bold, uint32_t color,
                        const std::vector<float>* pens = nullptr, float placedEm = 0);
    bool show(ID2D1RenderTarget* target, const Placed* p, float x, float y);

    IDWriteFactory* factory_ = nullptr;
    IDWriteFontFace* faces_[2] = {nullptr, nullptr};
    float unitsPerEm_[2] = {1, 1};
    bool tried_ = false;
    ID2D1Bitmap* bitmap_ = nullptr;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::unordered_map<uint64_t, Coverage> glyphs_;
    std::unordered_map<std::wstring, Placed> texts_;
    std::unordered_map<uint32_t, float> advances_[2]; // design units per glyph index
    std::vector<UINT32> points_;
    std::vector<BYTE> rgb_;
    std::vector<uint8_t> alpha_;
    std::vector<uint32_t> pixels_;
};

} // namespace kz
