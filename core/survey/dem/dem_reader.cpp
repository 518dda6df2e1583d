#include "core/survey/dem/dem_reader.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/document/text/number_scan.h"
#include "core/document/text/text.h"
#include "core/imagery/tiff/tiff_blocks.h"
#include "core/imagery/tiff/tiff_directory.h"
#include "core/imagery/tiff/tiff_source.h"

namespace kz {

namespace {

constexpr uint64_t kMaxBlockBytes = uint64_t(256) << 20;

int64_t tagInteger(double v, int64_t fallback) {
    return std::isfinite(v) && v >= -9.0e15 && v <= 9.0e15 ? int64_t(v) : fallback;
}

struct Layout {
    bool tiled = false;
    uint64_t blockWidth = 0, blockHeight = 0, across = 1, down = 1;
    std::vector<double> offsets, counts;
    int samples = 1, bytes = 1;
    uint32_t compression = 1;
    int predictor = 1;
};

bool fail(std::string& error, const std::string& name, const std::string& what) {
    error = name + ": " + what;
    return false;
}

bool readHeader(TiffSource& source, const std::string& name, TiffDirectory& dir, DemInfo& info, Layout& L,
                std::string& error) {
    std::vector<uint8_t> head;
    if (source.size() < 16 || !source.read(0, 16, head)) return fail(error, name, "arquivo TIFF invalido");
    if (!((head[0] == 'I' && head[1] == 'I') || (head[0] == 'M' && head[1] == 'M')))
        return fail(error, name, "nao e um arquivo TIFF");
    const int magic = head[0] == 'I' ? head[2] | head[3] << 8 : head[2] << 8 | head[3];
    if (magic == 43) return fail(error, name, "BigTIFF nao suportado: grave como GeoTIFF comum");
    if (magic != 42) return fail(error, name, "nao e um arquivo TIFF");
    std::string why;
    if (!readTiffDirectory(source, dir, why)) return fail(error, name, why);
    const int64_t w = tagInteger(tiffTagNumber(dir, 256, 0), 0), h = tagInteger(tiffTagNumber(dir, 257, 0), 0);
    info.width = w > 0 && w <= INT32_MAX ? int32_t(w) : 0;
    info.height = h > 0 && h <= INT32_MAX ? int32_t(h) : 0;
    const int64_t bits = tagInteger(tiffTagNumber(dir, 258, 8), 0);
    info.bitsPerSample = bits >= 0 && bits <= 64 ? int32_t(bits) : 0;
    const int64_t format = tagInteger(tiffTagNumber(dir, 339, 1), 1);
    info.sampleFormat = format >= 0 && format < 65536 ? int32_t(format) : 1;
    if (info.width < 1 || info.height < 1) return fail(error, name, "TIFF sem dimensoes");
    const int64_t c = tagInteger(tiffTagNumber(dir, 259, 1), -1);
    if (c != TiffNone && c != TiffLzw && c != TiffDeflate && c != TiffDeflateOld)
        return fail(error, name, "compressao TIFF nao suportada (" + std::to_string(c) + "): use sem compressao, LZW ou Deflate");
    L.compression = uint32_t(c);
    const std::vector<double> scale = tiffTagValues(dir, 33550), tie = tiffTagValues(dir, 33922);
    if (scale.size() < 2 || tie.size() < 6)
        return fail(error, name, "TIFF sem georreferenciamento (ModelPixelScale/ModelTiepoint) (tags 33550/33922)");
    info.pixelSizeX = scale[0];
    info.pixelSizeY = scale[1];
    info.originX = tie[3] - scale[0] * tie[0];
    info.originY = tie[4] + scale[1] * tie[1];
    const std::vector<double> keys = tiffTagValues(dir, 34735);
    bool point = false;
    if (keys.size() >= 8)
        for (size_t k = 4; k + 3 < keys.size(); k += 4) {
            if (keys[k + 1] != 0) continue;
            const int64_t v = tagInteger(keys[k + 3], 0);
            switch (tagInteger(keys[k], 0)) {
            case 1024: info.geographic = v == 2; break;
            case 1025: point = v == 2; break;
            case 3072: info.epsg = int32_t(v); break;
            case 2048:
                if (info.epsg == 0) info.epsg = int32_t(v);
                break;
            default: break;
            }
        }
    if (point) {
        info.originX -= info.pixelSizeX / 2;
        info.originY += info.pixelSizeY / 2;
    }
    // Every pixel centre must be a finite position, the far corner included.
    for (double v : {info.originX, info.originY, info.pixelSizeX, info.pixelSizeY,
                     info.originX + info.pixelSizeX * (double(info.width) + 1),
                     info.originY - info.pixelSizeY * (double(info.height) + 1)})
        if (!std::isfinite(v)) return fail(error, name, "TIFF sem georreferenciamento (ModelPixelScale/ModelTiepoint)");
    const std::vector<uint8_t> nodata = tiffTagBytes(dir, 42113);
    if (!nodata.empty()) {
        std::string text;
        for (uint8_t b : nodata)
            if (b) text.push_back(char(b));
        if (!trimQuoted(text).empty()) {
            size_t at = 0;
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
            const size_t len = decimalPrefix(std::string_view(text).substr(at));
            info.hasNoData = true;
            info.noData = len ? decimalValue(std::string_view(text).substr(at, len)) : 0;
        }
    }
    L.bytes = info.bitsPerSample / 8;
    if (info.bitsPerSample < 8 || L.bytes > 8 || (info.sampleFormat == 3 && L.bytes != 4 && L.bytes != 8))
        return fail(error, name, "tipo de pixel nao suportado");
    const int64_t spp = tagInteger(tiffTagNumber(dir, 277, 1), 0);
    if (spp < 1 || spp > 64) return fail(error, name, "tipo de pixel nao suportado (SamplesPerPixel)");
    L.samples = int(spp);
    L.predictor = int(tagInteger(tiffTagNumber(dir, 317, 1), 1));
    L.tiled = dir.entries.count(322) > 0;
    double bw = 0, bh = 0;
    if (L.tiled) {
        bw = tiffTagNumber(dir, 322, 0);
        bh = tiffTagNumber(dir, 323, 0);
        L.offsets = tiffTagValues(dir, 324);
        L.counts = tiffTagValues(dir, 325);
    } else {
        bw = info.width;
        // RowsPerStrip at or above the height (2^32 - 1 among them) is one strip.
        bh = std::min(tiffTagNumber(dir, 278, double(info.height)), double(info.height));
        L.offsets = tiffTagValues(dir, 273);
        L.counts = tiffTagValues(dir, 279);
    }
    if (L.offsets.empty() || L.counts.size() != L.offsets.size() || !(bw >= 1) || !(bh >= 1) || bw > 1048576 ||
        bh > double(INT32_MAX))
        return fail(error, name, "TIFF sem blocos/faixas de dados");
    L.blockWidth = uint64_t(bw);
    L.blockHeight = uint64_t(bh);
    const uint64_t rowBytes = L.blockWidth * uint64_t(L.samples) * uint64_t(L.bytes);
    if (rowBytes > kMaxBlockBytes || L.blockHeight > kMaxBlockBytes / rowBytes)
        return fail(error, name, "TIFF com blocos grandes demais");
    L.across = (uint64_t(info.width) + L.blockWidth - 1) / L.blockWidth;
    L.down = (uint64_t(info.height) + L.blockHeight - 1) / L.blockHeight;
    return true;
}

// Predictor 3: bytes differenced along the row, then the planes of most significant bytes first
// put back into samples in the file's byte order.
void undoFloatPredictor(std::vector<uint8_t>& block, uint64_t rows, uint64_t rowBytes, int bytes, bool bigEndian,
                        std::vector<uint8_t>& scratch) {
    scratch.resize(size_t(rowBytes));
    const uint64_t samples = rowBytes / uint64_t(bytes);
    for (uint64_t r = 0; r < rows; ++r) {
        uint8_t* row = block.data() + r * rowBytes;
        for (uint64_t i = 1; i < rowBytes; ++i) row[i] = uint8_t(row[i] + row[i - 1]);
        for (uint64_t k = 0; k < samples; ++k)
            for (int l = 0; l < bytes; ++l)
                scratch[size_t(k * uint64_t(bytes) + uint64_t(bigEndian ? l : bytes - 1 - l))] = row[uint64_t(l) * samples + k];
        std::memcpy(row, scratch.data(), size_t(rowBytes));
    }
}

float sampleValue(const uint8_t* p, int bytes, int format, bool bigEndian) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = bigEndian ? (v << 8 | p[i]) : (v | uint64_t(p[i]) << (8 * i));
    if (format == 3) {
        if (bytes == 4) {
            const uint32_t u = uint32_t(v);
            float f;
            std::memcpy(&f, &u, 4);
            return f;
        }
        double d;
        std::memcpy(&d, &v, 8);
        return float(d);
    }
    const bool sign = format == 2;
    switch (bytes) {
    case 1: return sign ? float(int8_t(v)) : float(uint8_t(v));
    case 2: return sign ? float(int16_t(v)) : float(uint16_t(v));
    case 4: return sign ? float(int32_t(v)) : float(uint32_t(v));
    default: return sign ? float(int64_t(v)) : float(v);
    }
}

} // namespace

bool readDemInfo(TiffSource& source, const std::string& name, DemInfo& info, std::string& error) {
    TiffDirectory dir;
    Layout L;
    return readHeader(source, name, dir, info, L, error);
}

bool parseGeoTiffDem(TiffSource& source, const std::string& name, int32_t step, std::vector<Vec3>& points,
                     DemInfo& info, std::string& error) {
    TiffDirectory dir;
    Layout L;
    if (!readHeader(source, name, dir, info, L, error)) return false;
    const uint64_t n = uint64_t(step < 1 ? 1 : step);
    const uint64_t W = uint64_t(info.width), H = uint64_t(info.height);
    const uint64_t cols = (W + n - 1) / n, rowsOut = (H + n - 1) / n;
    if (double(cols) * double(rowsOut) > double(kMaxDemPoints))
        return fail(error, name, "MDT grande demais para este passo (" + std::to_string(cols) + " x " +
                                     std::to_string(rowsOut) + " pontos): use um passo maior");
    const uint64_t rowBytes = L.blockWidth * uint64_t(L.samples) * uint64_t(L.bytes);
    const uint64_t pixelStride = uint64_t(L.samples) * uint64_t(L.bytes);
    std::vector<Vec3> out;
    // The sampled rows of one row of blocks, as values, before they go out west to east.
    std::vector<float> band;
    std::vector<uint8_t> packed, block, scratch;
    info.outOfRange = 0;
    for (uint64_t by = 0; by < L.down; ++by) {
        const uint64_t y0 = by * L.blockHeight, y1 = std::min(y0 + L.blockHeight, H);
        const uint64_t first = (y0 + n - 1) / n * n;
        const uint64_t bandRows = first < y1 ? (y1 - 1 - first) / n + 1 : 0;
        band.assign(size_t(bandRows * cols), std::numeric_limits<float>::quiet_NaN());
        for (uint64_t bx = 0; bx < L.across; ++bx) {
            const uint64_t index = L.tiled ? by * L.across + bx : by;
            if (index >= L.offsets.size()) continue;
            const double offset = L.offsets[size_t(index)], count = L.counts[size_t(index)];
            if (!(offset >= 0) || !(count >= 0) || offset + count > double(source.size()))
                return fail(error, name, "TIFF truncado (bloco " + std::to_string(index) + ")");
            if (bandRows == 0) continue; // checked, not decoded: none of its rows is sampled
            const uint64_t x0 = bx * L.blockWidth;
            const uint64_t firstCol = (x0 + n - 1) / n * n;
            if (firstCol >= std::min(x0 + L.blockWidth, W)) continue;
            if (!source.read(uint64_t(offset), uint64_t(count), packed))
                return fail(error, name, "TIFF truncado (bloco " + std::to_string(index) + ")");
            const uint64_t rows = L.tiled ? L.blockHeight : y1 - y0;
            const uint64_t expected = rows * rowBytes;
            std::string why;
            if (L.compression == TiffDeflate || L.compression == TiffDeflateOld) {
                if (packed.size() < 2) return fail(error, name, "falha ao descompactar (Deflate)");
            }
            if (!decodeTiffBlock(L.compression, packed, expected, block, why))
                return fail(error, name, why == "falha no Deflate" ? "falha ao descompactar (Deflate)" : why);
            if (block.size() < expected) block.resize(size_t(expected), 0);
            if (L.predictor == 2 && L.blockWidth > 1 && (L.bytes == 1 || L.bytes == 2 || L.bytes == 4)) {
                if (L.bytes == 4) {
                    // 32-bit differencing: per sample, modulo 2^32, in the file's byte order.
                    for (uint64_t r = 0; r < rows; ++r) {
                        uint8_t* row = block.data() + r * rowBytes;
                        for (uint64_t i = pixelStride; i + 4 <= rowBytes; i += 4) {
                            auto load = [&](const uint8_t* q) {
                                return dir.bigEndian ? uint32_t(q[0]) << 24 | uint32_t(q[1]) << 16 | uint32_t(q[2]) << 8 | q[3]
                                                     : uint32_t(q[3]) << 24 | uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
                            };
                            const uint32_t s = load(row + i) + load(row + i - pixelStride);
                            for (int b = 0; b < 4; ++b) row[i + uint64_t(dir.bigEndian ? 3 - b : b)] = uint8_t(s >> (8 * b));
                        }
                    }
                } else {
                    undoHorizontalPredictor(block, rows, L.blockWidth, L.samples, L.bytes, dir.bigEndian);
                }
            } else if (L.predictor == 3 && rowBytes >= 2) {
                undoFloatPredictor(block, rows, rowBytes, L.bytes, dir.bigEndian, scratch);
            }
            const uint64_t x1 = std::min(x0 + L.blockWidth, W);
            for (uint64_t k = 0; k < bandRows; ++k) {
                const uint64_t y = first + k * n;
                const uint8_t* row = block.data() + (y - y0) * rowBytes;
                for (uint64_t x = firstCol; x < x1; x += n)
                    band[size_t(k * cols + x / n)] =
                        sampleValue(row + (x - x0) * pixelStride, L.bytes, info.sampleFormat, dir.bigEndian);
            }
        }
        for (uint64_t k = 0; k < bandRows; ++k) {
            const uint64_t y = first + k * n;
            for (uint64_t c = 0; c < cols; ++c) {
                const float v = band[size_t(k * cols + c)];
                if (std::isnan(v)) continue;
                if (info.hasNoData && std::fabs(double(v) - info.noData) < 1e-6) continue;
                if (v < -1000.0f || v > 10000.0f) {
                    ++info.outOfRange;
                    continue;
                }
                out.push_back({info.originX + (double(c * n) + 0.5) * info.pixelSizeX,
                               info.originY - (double(y) + 0.5) * info.pixelSizeY, double(v)});
            }
        }
    }
    if (out.empty()) {
        return fail(error, name, info.outOfRange > 0 ? "o MDT nao tem valores validos (" + std::to_string(info.outOfRange) +
                                                           " valor(es) fora de -1000 a 10000)"
                                                     : "o MDT nao tem valores validos");
    }
    points = std::move(out);
    return true;
}

bool parseGeoTiffDem(std::string_view bytes, const std::string& name, int32_t step, std::vector<Vec3>& points,
                     DemInfo& info, std::string& error) {
    MemoryTiffSource source(bytes);
    return parseGeoTiffDem(source, name, step, points, info, error);
}

bool loadDem(const std::string& path, int32_t step, std::vector<Vec3>& points, DemInfo& info, std::string& error) {
    FileTiffSource source;
    if (!source.open(path)) {
        error = "nao foi possivel ler " + path;
        return false;
    }
    return parseGeoTiffDem(source, path, step, points, info, error);
}

} // namespace kz
