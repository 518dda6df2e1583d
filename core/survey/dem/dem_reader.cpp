#include "core/survey/dem/dem_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include "core/document/text/number_scan.h"
#include "core/document/text/text.h"
#include "core/geometry/base/split_ranges.h"
#include "core/host/allocation_guard.h"
#include "core/imagery/tiff/tiff_blocks.h"
#include "core/imagery/tiff/tiff_directory.h"
#include "core/imagery/tiff/tiff_source.h"

namespace kz {

namespace {

constexpr uint64_t kMaxBlockBytes = uint64_t(256) << 20;
// Decoded bytes of the blocks a pass takes at least (each thread holds one block at a time).
constexpr uint64_t kPassBytes = uint64_t(64) << 20;

int64_t tagInteger(double v, int64_t fallback) {
    return std::isfinite(v) && v >= -9.0e15 && v <= 9.0e15 ? int64_t(v) : fallback;
}

struct Layout {
    bool tiled = false;
    uint64_t blockWidth = 0, blockHeight = 0, across = 1, down = 1;
    std::vector<double> offsets, counts;
    int samples = 1;
    int bits = 8;          // per sample: 8, 16, 32 or 64, or packed (NBITS) integers of 1 to 31
    int bytes = 1;         // per byte-aligned sample; 0 for packed ones
    uint64_t rowBytes = 0; // of one block row (packed rows start on a byte)
    uint32_t compression = 1;
    int predictor = 1;     // as applied: 1 unless the compression is LZW or Deflate
    std::string planeNote; // said after a layout message when the bands are stored apart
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
    info.tagsOutside = tiffTagsOutsideNote(dir);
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
        return fail(error, name,
                    "compressao TIFF nao suportada (" + std::to_string(c) + "): use sem compressao, LZW ou Deflate");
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
    // Samples of 1, 2, 4 or 8 bytes in the file's byte order (floats of 2, 4 or 8), or integers
    // of any other width below 32 bits packed one after another, most significant bit first
    // (NBITS; 24 bits too, as libtiff writes them).
    L.bits = info.bitsPerSample;
    const bool aligned = L.bits == 8 || L.bits == 16 || L.bits == 32 || L.bits == 64;
    L.bytes = aligned ? L.bits / 8 : 0;
    const bool floating = info.sampleFormat == 3;
    if (L.bits < 1 || L.bits > 64 || (!aligned && (L.bits > 31 || floating)) ||
        (floating && L.bytes != 2 && L.bytes != 4 && L.bytes != 8))
        return fail(error, name, "tipo de pixel nao suportado");
    const int64_t spp = tagInteger(tiffTagNumber(dir, 277, 1), 0);
    if (spp < 1 || spp > 64) return fail(error, name, "tipo de pixel nao suportado (SamplesPerPixel)");
    L.samples = int(spp);
    // Bands stored one after another (PlanarConfiguration 2): the first band's blocks come first
    // and hold one sample per pixel; the other bands are not read.
    const int64_t planar = tagInteger(tiffTagNumber(dir, 284, 1), 0);
    if (planar != 1 && planar != 2)
        return fail(error, name, "TIFF com PlanarConfiguration " + std::to_string(planar) + " invalido");
    size_t planes = 1;
    if (planar == 2 && L.samples > 1) {
        planes = size_t(L.samples);
        L.samples = 1;
        L.planeNote = " (PlanarConfiguration=2: bandas separadas)";
    }
    // As libtiff, only the LZW and Deflate codecs undo a predictor; one they do not know, or one
    // that does not fit the samples, would leave the heights transformed.
    const int64_t predictor = tagInteger(tiffTagNumber(dir, 317, 1), 0);
    const bool predicted = c == TiffLzw || c == TiffDeflate || c == TiffDeflateOld;
    L.predictor = predicted ? int(predictor) : 1;
    if (L.predictor != 1 && L.predictor != 2 && L.predictor != 3)
        return fail(error, name, "preditor TIFF " + std::to_string(predictor) + " nao suportado");
    // libtiff lays out the byte planes of predictor 3 in its machine's order, not the file's: a
    // big-endian file has no one reading (GDAL reads its own wrong), so it is refused.
    if (L.predictor == 3 && dir.bigEndian)
        return fail(error, name, "tipo de pixel nao suportado (preditor 3 em TIFF big-endian)");
    if ((L.predictor == 2 && !aligned) || (L.predictor == 3 && !floating))
        return fail(error, name,
                    "tipo de pixel nao suportado (preditor " + std::to_string(L.predictor) + " com " +
                        std::to_string(L.bits) + " bits)");
    L.tiled = dir.entries.count(322) > 0;
    double bw = 0, bh = 0;
    if (L.tiled) {
        bw = tiffTagNumber(dir, 322, 0);
        bh = tiffTagNumber(dir, 323, 0);
        L.offsets = tiffTagValues(dir, 324);
        L.counts = tiffTagValues(dir, 325);
    } else {
        bw = info.width;
        L.offsets = tiffTagValues(dir, 273);
        L.counts = tiffTagValues(dir, 279);
        const double rows = tiffTagNumber(dir, 278, double(info.height));
        if (!(rows >= 1)) return fail(error, name, "TIFF sem blocos/faixas de dados");
        const uint64_t rowBits = uint64_t(info.width) * uint64_t(L.samples) * uint64_t(L.bits);
        bh = double(tiffStripRows(rows, uint64_t(info.height), L.offsets.size() / planes,
                                  L.counts.empty() ? 0 : L.counts[0], (rowBits + 7) / 8, c == TiffNone));
        if (bh == 0 && !L.offsets.empty())
            return fail(error, name, "TIFF com RowsPerStrip incoerente com as faixas" + L.planeNote);
    }
    if (L.offsets.empty() || L.counts.size() != L.offsets.size() || !(bw >= 1) || !(bh >= 1) || bw > 1048576 ||
        bh > double(INT32_MAX))
        return fail(error, name, "TIFF sem blocos/faixas de dados");
    L.blockWidth = uint64_t(bw);
    L.blockHeight = uint64_t(bh);
    L.rowBytes = (L.blockWidth * uint64_t(L.samples) * uint64_t(L.bits) + 7) / 8;
    if (L.rowBytes > kMaxBlockBytes || L.blockHeight > kMaxBlockBytes / L.rowBytes)
        return fail(error, name, "TIFF com blocos grandes demais");
    L.across = (uint64_t(info.width) + L.blockWidth - 1) / L.blockWidth;
    L.down = (uint64_t(info.height) + L.blockHeight - 1) / L.blockHeight;
    // Every block of the image must be listed: one left out would leave its cells to guesswork.
    if (L.offsets.size() < L.across * L.down * planes)
        return fail(error, name, "TIFF incompleto (faltam blocos)" + L.planeNote);
    return true;
}

// Predictor 3 (little-endian files only) on one row: bytes differenced along the row, then the
// planes of most significant bytes first put back into samples.
void undoFloatPredictor(uint8_t* row, uint64_t rowBytes, int bytes, std::vector<uint8_t>& scratch) {
    scratch.resize(size_t(rowBytes));
    const uint64_t samples = rowBytes / uint64_t(bytes);
    for (uint64_t i = 1; i < rowBytes; ++i) row[i] = uint8_t(row[i] + row[i - 1]);
    for (uint64_t k = 0; k < samples; ++k)
        for (int l = 0; l < bytes; ++l)
            scratch[size_t(k * uint64_t(bytes) + uint64_t(bytes - 1 - l))] = row[uint64_t(l) * samples + k];
    std::memcpy(row, scratch.data(), size_t(rowBytes));
}

// IEEE 754 half precision (NBITS 16 floats) widened to single.
float halfToFloat(uint16_t h) {
    const uint32_t sign = uint32_t(h >> 15) << 31, exponent = (h >> 10) & 31, mantissa = h & 1023;
    if (exponent == 31) {
        const uint32_t u = sign | 0x7F800000u | mantissa << 13;
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    const float magnitude =
        exponent == 0 ? std::ldexp(float(mantissa), -24) : std::ldexp(float(mantissa | 1024), int(exponent) - 25);
    return sign ? -magnitude : magnitude;
}

// The first sample of the pixel at column c of a decoded block row.
float sampleValue(const uint8_t* row, uint64_t c, const Layout& L, int format, bool bigEndian) {
    uint64_t v = 0;
    if (L.bytes == 0) {
        // Packed samples run most significant bit first, the row's first on its first byte.
        const uint64_t first = c * uint64_t(L.samples) * uint64_t(L.bits);
        for (uint64_t k = first; k < first + uint64_t(L.bits); ++k) v = v << 1 | ((row[k >> 3] >> (7 - (k & 7))) & 1);
    } else {
        const uint8_t* p = row + c * uint64_t(L.samples) * uint64_t(L.bytes);
        for (int i = 0; i < L.bytes; ++i) v = bigEndian ? (v << 8 | p[i]) : (v | uint64_t(p[i]) << (8 * i));
    }
    if (format == 3) {
        if (L.bytes == 2) return halfToFloat(uint16_t(v));
        if (L.bytes == 4) {
            const uint32_t u = uint32_t(v);
            float f;
            std::memcpy(&f, &u, 4);
            return f;
        }
        double d;
        std::memcpy(&d, &v, 8);
        return float(d);
    }
    if (format != 2) return float(v);
    // Signed: the sample's top bit carries the sign, whatever its width.
    const int bits = L.bits;
    if (bits < 64 && (v >> (bits - 1)) & 1) return float(int64_t(v | ~uint64_t(0) << bits));
    return float(int64_t(v));
}

// A refused header may lack a tag its directory placed past the end of the file: said with it.
bool headerRefused(const DemInfo& info, std::string& error) {
    if (!info.tagsOutside.empty()) error += "; " + info.tagsOutside;
    return false;
}

} // namespace

bool readDemInfo(TiffSource& source, const std::string& name, DemInfo& info, std::string& error) {
    TiffDirectory dir;
    Layout L;
    return readHeader(source, name, dir, info, L, error) || headerRefused(info, error);
}

namespace {

bool parseUnguarded(TiffSource& source, const std::string& name, int32_t step, std::vector<Vec3>& points,
                    DemInfo& info, std::string& error) {
    TiffDirectory dir;
    Layout L;
    if (!readHeader(source, name, dir, info, L, error)) return headerRefused(info, error);
    const uint64_t n = uint64_t(step < 1 ? 1 : step);
    const uint64_t W = uint64_t(info.width), H = uint64_t(info.height);
    const uint64_t cols = (W + n - 1) / n, rowsOut = (H + n - 1) / n;
    if (double(cols) * double(rowsOut) > double(kMaxDemPoints))
        return fail(error, name,
                    "MDT grande demais para este passo (" + std::to_string(cols) + " x " + std::to_string(rowsOut) +
                        " pontos): use um passo maior");
    const uint64_t rowBytes = L.rowBytes;
    std::vector<Vec3> out;
    // The sampled rows of one row of blocks, as values, before they go out west to east.
    std::vector<float> band;
    info.outOfRange = 0;
    // The blocks of a few rows of blocks (a strip is a row of one block) are decoded side by
    // side, each by one thread into its own columns and rows of the band; the file is read under
    // a lock. A block that fails keeps its message and is counted; when no point is left at all,
    // the first failing block in file order is the one reported, as one reading them in turn would.
    std::mutex reading;
    const uint64_t across = L.across;
    // A pass holds blocks to decode for every thread twice over, and small blocks (strips of a
    // few rows) up to some megabytes of them, so that the threads seldom wait for each other at
    // its end; the rows of blocks between them that hold no sampled row are only checked.
    const uint64_t blockBytes = std::max<uint64_t>(1, rowBytes * L.blockHeight);
    const uint64_t wanted = std::max<uint64_t>(2 * uint64_t(workThreads()), kPassBytes / blockBytes);
    std::vector<std::string> failures;
    std::vector<uint8_t> undecoded; // per block of the group: its failure is that it did not decode
    std::string firstFailure;       // in file order
    info.lostBlocks = info.undecodedBlocks = 0;
    info.undecodedWhy.clear();
    // Per row of blocks of the group: its first sampled row, how many it samples, where they
    // start in the band.
    std::vector<uint64_t> firstRow, bandRows, bandAt;
    for (uint64_t g0 = 0, g1 = 0; g0 < L.down; g0 = g1) {
        g1 = tiffPassEnd(g0, L.down, L.blockHeight, H, n, across, wanted);
        firstRow.assign(size_t(g1 - g0), 0);
        bandRows.assign(size_t(g1 - g0), 0);
        bandAt.assign(size_t(g1 - g0), 0);
        uint64_t total = 0;
        for (uint64_t by = g0; by < g1; ++by) {
            const uint64_t y0 = by * L.blockHeight, y1 = std::min(y0 + L.blockHeight, H);
            const uint64_t first = (y0 + n - 1) / n * n;
            firstRow[size_t(by - g0)] = first;
            bandRows[size_t(by - g0)] = first < y1 ? (y1 - 1 - first) / n + 1 : 0;
            bandAt[size_t(by - g0)] = total;
            total += bandRows[size_t(by - g0)];
        }
        band.assign(size_t(total * cols), std::numeric_limits<float>::quiet_NaN());
        const auto decodeBlocks = [&](size_t from, size_t to) {
            std::vector<uint8_t> packed, block, scratch;
            for (size_t job = from; job < to; ++job) {
                const uint64_t by = g0 + job / across, bx = job % across;
                const uint64_t y0 = by * L.blockHeight, y1 = std::min(y0 + L.blockHeight, H);
                const uint64_t first = firstRow[size_t(by - g0)], rowsHere = bandRows[size_t(by - g0)];
                float* bandHere = band.data() + bandAt[size_t(by - g0)] * cols;
                std::string& failure = failures[job];
                const uint64_t index = L.tiled ? by * L.across + bx : by;
                const double offset = L.offsets[size_t(index)], count = L.counts[size_t(index)];
                const uint64_t rows = L.tiled ? L.blockHeight : y1 - y0;
                const uint64_t expected = rows * rowBytes;
                if (rowsHere == 0) continue; // none of its rows is sampled
                const uint64_t x0 = bx * L.blockWidth;
                const uint64_t firstCol = (x0 + n - 1) / n * n;
                if (firstCol >= std::min(x0 + L.blockWidth, W)) continue;
                // A block missing from the file, cut short by its end or that does not decode
                // gives no heights where its bytes are not: its cells are left out and counted,
                // never made up (as the image reader leaves such a block transparent). A count
                // declared past the end of the file is read from the bytes there are.
                const uint64_t present =
                    tiffBlockReadBytes(offset, count, source.size(), expected, L.compression == TiffNone);
                bool got = present > 0;
                if (got) {
                    const std::lock_guard<std::mutex> lock(reading);
                    got = source.read(uint64_t(offset), present, packed);
                }
                if (!got) {
                    failure = "TIFF truncado (bloco " + std::to_string(index) + ")" + L.planeNote;
                    continue;
                }
                // A compressed block gives heights only when it decoded whole: one cut by the end
                // of the file is a lost block, one that does not decode whole an undecoded one.
                const bool cut = L.compression != TiffNone && count > double(present);
                std::string why;
                if (!decodeTiffBlock(L.compression, packed, expected, rowBytes, block, why)) {
                    if (cut) {
                        failure = "TIFF truncado (bloco " + std::to_string(index) + ": " + why + ")" + L.planeNote;
                        continue;
                    }
                    failure = why;
                    undecoded[job] = 1;
                    continue;
                }
                // The whole rows the block holds; the rest of it has no heights.
                const uint64_t haveRows = std::min<uint64_t>(rows, block.size() / rowBytes);
                if (haveRows < std::min(rows, y1 - y0))
                    failure = "TIFF truncado (bloco " + std::to_string(index) + ": " + std::to_string(block.size()) +
                        " de " + std::to_string(expected) + " bytes)" + L.planeNote;
                if (L.predictor == 2 && L.blockWidth > 1)
                    undoHorizontalPredictor(block, haveRows, L.blockWidth, L.samples, L.bytes, dir.bigEndian);
                const uint64_t x1 = std::min(x0 + L.blockWidth, W);
                for (uint64_t k = 0; k < rowsHere; ++k) {
                    const uint64_t y = first + k * n;
                    if (y - y0 >= haveRows) break;
                    uint8_t* row = block.data() + (y - y0) * rowBytes;
                    // The floating-point predictor works within a row: only the sampled ones are undone.
                    if (L.predictor == 3 && rowBytes >= 2) undoFloatPredictor(row, rowBytes, L.bytes, scratch);
                    for (uint64_t x = firstCol; x < x1; x += n)
                        bandHere[size_t(k * cols + x / n)] =
                            sampleValue(row, x - x0, L, info.sampleFormat, dir.bigEndian);
                }
            }
        };
        failures.assign(size_t((g1 - g0) * across), std::string());
        undecoded.assign(failures.size(), 0);
        splitRanges(failures.size(), 1, decodeBlocks);
        for (size_t job = 0; job < failures.size(); ++job) {
            if (failures[job].empty()) continue;
            if (firstFailure.empty()) firstFailure = failures[job];
            if (undecoded[job] && info.undecodedWhy.empty()) info.undecodedWhy = failures[job];
            ++(undecoded[job] ? info.undecodedBlocks : info.lostBlocks);
        }
        for (uint64_t by = g0; by < g1; ++by)
            for (uint64_t k = 0; k < bandRows[size_t(by - g0)]; ++k) {
                const uint64_t y = firstRow[size_t(by - g0)] + k * n;
                const float* line = band.data() + (bandAt[size_t(by - g0)] + k) * cols;
                for (uint64_t c = 0; c < cols; ++c) {
                    const float v = line[c];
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
        // Nothing decoded at all: the first block's own failure says why.
        if (!firstFailure.empty()) return fail(error, name, firstFailure);
        return fail(error, name,
                    info.outOfRange > 0 ? "o MDT nao tem valores validos (" + std::to_string(info.outOfRange) +
                            " valor(es) fora de -1000 a 10000)"
                                        : "o MDT nao tem valores validos");
    }
    points = std::move(out);
    return true;
}

} // namespace

bool parseGeoTiffDem(TiffSource& source, const std::string& name, int32_t step, std::vector<Vec3>& points,
                     DemInfo& info, std::string& error) {
    // The points of a model of gigabytes may not fit beside the drawing: said like any refusal,
    // the points read so far given back.
    const size_t before = points.size();
    const bool read = readWithinMemory(error, [&] { return name + ": "; },
                                       [&] { return parseUnguarded(source, name, step, points, info, error); });
    if (!read && points.size() > before) {
        points.resize(before);
        points.shrink_to_fit();
    }
    return read;
}

bool parseGeoTiffDem(std::string_view bytes, const std::string& name, int32_t step, std::vector<Vec3>& points,
                     DemInfo& info, std::string& error) {
    MemoryTiffSource source(bytes);
    return parseGeoTiffDem(source, name, step, points, info, error);
}

bool loadDem(const std::string& path, int32_t step, std::vector<Vec3>& points, DemInfo& info, std::string& error) {
    // Opening the file takes memory too (its buffer): running out there is said as well.
    return readWithinMemory(error, [&] { return path + ": "; }, [&] {
        FileTiffSource source;
        if (!source.open(path)) {
            error = "nao foi possivel ler " + path;
            return false;
        }
        return parseGeoTiffDem(source, path, step, points, info, error);
    });
}

} // namespace kz
