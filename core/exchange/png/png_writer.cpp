/*
 * Makes PNG files in memory, from pixels or from marker shapes described by distance functions.
 * Both encoders build rows of one filter byte and the samples, wrap them in a zlib stream and pass
 * it to pngFile, which frames it in chunks through putPngChunk. encodePng compresses its rows,
 * while kmlMarkerPng stores them as they are. addPngText works on a finished file.
 */
#include "core/exchange/png/png_writer.h"

#include <algorithm>
#include <cmath>

#include "core/exchange/zip/adler32.h"
#include "core/exchange/zip/crc32.h"
#include "core/exchange/zip/zlib_compress.h"

namespace kz {

namespace {

// PNG lengths, sizes and CRCs, and the checksum that ends a zlib stream, put the high byte first.
void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

std::vector<uint8_t> pngFile(uint32_t width, uint32_t height, uint8_t colourType, const std::vector<uint8_t>& idat) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    putBe32(ihdr, width);
    putBe32(ihdr, height);
    // Eight bits per sample, the colour type, then the standard compression and filter methods and
    // no interlacing.
    ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});
    putPngChunk(png, "IHDR", ihdr);
    putPngChunk(png, "IDAT", idat);
    putPngChunk(png, "IEND", {});
    return png;
}

// Distance from p to the segment a-b, the projection clamped to its ends.
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    // When both ends coincide, t stays 0 and the distance is to that point, with no division by
    // zero.
    double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// A band 0.13 to each side of radius 0.62, so it covers radii 0.49 to 0.75.
double ringDistance(double x, double y) { return std::abs(std::hypot(x, y) - 0.62) - 0.13; }
double xCross(double x, double y) {
    return std::min(segmentDistance(x, y, -0.62, 0.62, 0.62, -0.62), segmentDistance(x, y, -0.62, -0.62, 0.62, 0.62)) -
        0.13;
}
double plusCross(double x, double y) {
    return std::min(segmentDistance(x, y, 0, -0.8, 0, 0.8), segmentDistance(x, y, -0.8, 0, 0.8, 0)) - 0.13;
}

// The nearest edge gives the size and the side tests give the sign: at (0, 0) the slanted edges
// are nearest, about 0.35 away, so the result is -0.35.
double triangleDistance(double x, double y) {
    const double v[3][2] = {{0, 0.72}, {-0.68, -0.5}, {0.68, -0.5}};
    double d = 1e300;
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
        const double* a = v[k];
        const double* b = v[(k + 1) % 3];
        d = std::min(d, segmentDistance(x, y, a[0], a[1], b[0], b[1]));
        // Counter-clockwise vertices: inside is left of every edge.
        if ((b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]) < 0) inside = false;
    }
    return inside ? -d : d;
}

// Signed distance of a sample point to the marker's outline, negative inside.
double markerDistance(int32_t marker, double x, double y) {
    // The smaller of two distances joins two shapes into one. Any number outside 0 to 6 draws the
    // ring with the plus.
    switch (marker) {
    case 0: return std::hypot(x, y) - 0.38;
    case 1: return xCross(x, y);
    case 2: return plusCross(x, y);
    case 3: return ringDistance(x, y);
    case 4: return std::min(ringDistance(x, y), xCross(x, y));
    case 5: return std::max(std::abs(x), std::abs(y)) - 0.62;
    case 6: return triangleDistance(x, y);
    default: return std::min(ringDistance(x, y), plusCross(x, y));
    }
}

} // namespace

void addPngText(std::vector<uint8_t>& png, std::string_view keyword, std::string_view text) {
    // Twelve bytes are an IEND chunk: length, type and CRC of four each, and no data. The file
    // must end with it, as it is moved behind the new chunk.
    if (png.size() < 12) return;
    std::vector<uint8_t> data(keyword.begin(), keyword.end());
    // The zero byte ends the keyword, so the keyword itself must not hold one.
    data.push_back(0);
    data.insert(data.end(), text.begin(), text.end());
    std::vector<uint8_t> end(png.end() - 12, png.end()); // the IEND chunk
    png.resize(png.size() - 12);
    putPngChunk(png, "tEXt", data);
    png.insert(png.end(), end.begin(), end.end());
}

void putPngChunk(std::vector<uint8_t>& png, std::string_view type, const std::vector<uint8_t>& data) {
    putBe32(png, uint32_t(data.size()));
    // The CRC covers the type and the data but not the length, so its start is marked after the
    // length is written.
    const size_t typeAt = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    putBe32(png, crc32(png.data() + typeAt, png.size() - typeAt));
}

std::vector<uint8_t> encodePng(const uint32_t* pixels, int32_t width, int32_t height, bool withAlpha) {
    const size_t w = size_t(std::max(width, 0)), h = size_t(std::max(height, 0));
    const size_t bpp = withAlpha ? 4 : 3, rowBytes = w * bpp;
    std::vector<uint8_t> filtered;
    filtered.reserve(h * (rowBytes + 1));
    // PNG takes the row above the first as all zeros.
    std::vector<uint8_t> previous(rowBytes, 0), current(rowBytes);
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            // Pixels are 0xAARRGGBB, top row first and without padding between rows: 0x80FF4000
            // gives FF 40 00, then 80 with alpha.
            const uint32_t p = pixels[y * w + x];
            uint8_t* c = current.data() + x * bpp;
            c[0] = uint8_t(p >> 16);
            c[1] = uint8_t(p >> 8);
            c[2] = uint8_t(p);
            if (withAlpha) c[3] = uint8_t(p >> 24);
        }
        filtered.push_back(2); // filter Up
        // Differences wrap modulo 256, as the reader's sums do: 5 below 250 is stored as 11, and
        // 250 + 11 wraps back to 5.
        for (size_t k = 0; k < rowBytes; ++k) filtered.push_back(uint8_t(current[k] - previous[k]));
        previous.swap(current);
    }
    return pngFile(uint32_t(w), uint32_t(h), withAlpha ? 6 : 2, zlibCompress(filtered.data(), filtered.size()));
}

std::vector<uint8_t> kmlMarkerPng(int32_t marker) {
    std::vector<uint8_t> raw;
    raw.reserve(32 * (1 + 32 * 4));
    for (int i = 0; i < 32; ++i) {
        raw.push_back(0); // filter None
        for (int j = 0; j < 32; ++j) {
            // Sixteen samples per pixel: inner counts those in the shape, covered also those in
            // the dark border 0.12 wide around it.
            int covered = 0, inner = 0;
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 4; ++l) {
                    const double x = ((j + (l + 0.5) / 4) / 16 - 1) * 1.08;
                    // Rows run downwards but y grows upwards, so the triangle points up.
                    const double y = (1 - (i + (k + 0.5) / 4) / 16) * 1.08;
                    const double d = markerDistance(marker, x, y);
                    if (d <= 0) ++inner, ++covered;
                    else if (d <= 0.12) ++covered;
                }
            // Dividing by covered, not by 16, leaves the fading of edges to alpha alone. With 8
            // covered and 4 inner, grey is 148 and alpha 128.
            const double grey = covered > 0 ? 40 + 215.0 * inner / covered : 40;
            const uint8_t g = uint8_t(std::lround(grey));
            raw.insert(raw.end(), {g, g, g, uint8_t(std::lround(covered * 255.0 / 16))});
        }
    }
    // Stored deflate blocks of at most 65,535 bytes, at least one.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        const size_t n = std::min<size_t>(raw.size() - pos, 65535);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        // The block length and its complement go low byte first, unlike the checksum below. The
        // 4128 bytes of an icon fit one block: 20 10 DF EF.
        z.insert(z.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    putBe32(z, adler32(raw.data(), raw.size()));
    return pngFile(32, 32, 6, z);
}

} // namespace kz
