#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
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
// file. False with `reason` (a short text) when the decoder must not see it. A PNG's chunks are
// checked whole, each with its CRC-32 ("PNG: o CRC-32 do bloco IDAT não confere").
bool checkPngBytes(const uint8_t* bytes, size_t size, ImageHeader& header, std::string& reason);
bool checkJpegBytes(const uint8_t* bytes, size_t size, ImageHeader& header, std::string& reason);

// After checkPngBytes passed: the image data is inflated whole, the zlib stream's header and
// Adler-32 checked and its length held to the rows the header states (all the passes of an
// interlaced image). False with "PNG: dados da imagem (zlib): " and the fault
// (kz::zlibUncompress), "PNG: dados da imagem curtos (N de M bytes)" or "PNG: os dados da
// imagem passam de N bytes (a imagem tem M)" for a stream of more than twice the rows. Throws
// std::bad_alloc when the rows do not fit in memory. The rows inflated go to `rows`, for the decoder
// to read rather than inflate them again.
bool checkPngData(const uint8_t* bytes, size_t size, std::string& reason, std::vector<uint8_t>& rows);

// The text of a PNG's first tEXt chunk of that keyword, through chunks that lie inside the bytes;
// false when it has none.
bool pngText(const uint8_t* bytes, size_t size, std::string_view keyword, std::string& text);

} // namespace kz
