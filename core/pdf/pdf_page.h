#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kz::pdfw {

// One image placed on a page; shared between the painter that placed it and the page.
struct PdfImage {
    int32_t width = 0, height = 0; // pixels
    std::vector<uint8_t> rgb;      // zlib stream of width x height x 3 bytes, rows from the top
    std::vector<uint8_t> alpha;    // zlib stream of width x height bytes; empty when all opaque
};

// One finished page as the file writer takes it.
struct PdfPage {
    double width = 0, height = 0;                  // points
    std::string content;                           // the content stream, uncompressed
    std::vector<std::shared_ptr<PdfImage>> images; // /Im1, /Im2, ... in the content
};

} // namespace kz::pdfw
