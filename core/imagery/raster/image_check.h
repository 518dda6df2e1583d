#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the image decoder would take on trust, checked before it runs. The decoder allocates from
// the dimensions and chunk lengths a file states and indexes tables a file defines, so a file is
// decoded only when its structure is sound and its stated size is one its data can fill.
namespace kz {

enum class ImageKind : int32_t { Unknown = 0, Png = 1, Jpeg = 2 };

struct ImageHeader {
    ImageKind kind = ImageKind::Unknown;
    int64_t width = 0;
    int64_t height = 0;
};

// The kind from the signature; Unknown for anything but PNG and JPEG.
ImageKind imageKindOf(const uint8_t* bytes, size_t size);

// Reads the header into `header` (kind and dimensions as far as they were read) and checks the
// file. False with `reason` (a short text without accents) when the decoder must not see it.
bool checkPngBytes(const uint8_t* bytes, size_t size, ImageHeader& header, std::string& reason);
bool checkJpegBytes(const uint8_t* bytes, size_t size, ImageHeader& header, std::string& reason);

// The text of a PNG's first tEXt chunk of that keyword, through chunks that lie inside the bytes;
// false when it has none.
bool pngText(const uint8_t* bytes, size_t size, std::string_view keyword, std::string& text);

} // namespace kz
