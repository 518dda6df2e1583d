// The TIFF image reader: directory checks, the block loop with reduction, pixel conversion and
// the GeoTIFF keys.
#include "core/imagery/tiff/tiff_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/document/text/text.h"
#include "core/host/allocation_guard.h"
#include "core/imagery/raster/decode_image.h"
#include "core/imagery/tiff/tiff_blocks.h"
#include "core/imagery/tiff/tiff_directory.h"

namespace kz {

namespace {

// No block may claim more than this once decoded: a hostile tile size never becomes a
// gigabyte allocation.
constexpr uint64_t kMaxBlockBytes = uint64_t(256) << 20;

// A tag value as an integer, whatever a damaged file put there: NaN and values out of range give
// the fallback instead of an undefined conversion.
int64_t tagInteger(double v, int64_t fallback = -1) {
    return std::isfinite(v) && v >= -9.0e15 && v <= 9.0e15 ? int64_t(v) : fallback;
}

struct Geo {
    bool placed = false;
    double t[6] = {0, 1, 0, 0, 0, -1};
    int32_t crsKind = 0, zone = 0, datum = 0;
    bool south = true;
    std::string epsg;
};

// The UTM or geographic system of an EPSG code: SIRGAS 2000, WGS 84, SAD69 and Corrego Alegre.
void systemOfCode(int64_t p, int64_t model, Geo& g) {
    auto utm = [&](int64_t zone, bool south, int32_t datum) {
        g.crsKind = 2;
        g.zone = int32_t(zone);
        g.south = south;
        g.datum = datum;
    };
    if (p == 4326 || p == 4674 || p == 4618 || p == 4225 || p == 4989) {
        g.crsKind = 1;
        g.datum = p == 4326 ? 3 : p == 4618 ? 1 : p == 4225 ? 2 : 0;
    } else if (p >= 31978 && p <= 31985) utm(p - 31960, true, 0);
    else if (p >= 31971 && p <= 31976) utm(p - 31954, false, 0);
    else if (p == 31977) utm(17, true, 0);
    else if (p >= 32601 && p <= 32660) utm(p - 32600, false, 3);
    else if (p >= 32701 && p <= 32760) utm(p - 32700, true, 3);
    else if (p >= 29177 && p <= 29185) utm(p - 29160, true, 1);
    else if (p >= 29187 && p <= 29195) utm(p - 29170, true, 1);
    else if (p >= 29168 && p <= 29172) utm(p - 29150, false, 1);
    else if (p >= 22521 && p <= 22525) utm(p - 22500, true, 2); // Corrego Alegre / UTM 21S..25S
    else if (model == 2) g.crsKind = 1;
}

Geo readGeo(const TiffDirectory& dir) {
    Geo g;
    const std::vector<double> m = tiffTagValues(dir, 34264);
    const std::vector<double> tie = tiffTagValues(dir, 33922), scale = tiffTagValues(dir, 33550);
    if (m.size() >= 16) {
        const double t[6] = {m[3], m[0], m[1], m[7], m[4], m[5]};
        std::copy(t, t + 6, g.t);
        g.placed = true;
    } else if (tie.size() >= 6 && scale.size() >= 2) {
        const double t[6] = {tie[3] - tie[0] * scale[0], scale[0], 0, tie[4] + tie[1] * scale[1], 0, -scale[1]};
        std::copy(t, t + 6, g.t);
        g.placed = true;
    }
    for (double v : g.t)
        if (!std::isfinite(v)) g.placed = false;
    int64_t model = 0, raster = 0, geographic = 0, projected = 0;
    const std::vector<double> keys = tiffTagValues(dir, 34735);
    if (keys.size() >= 8)
        for (size_t k = 4; k + 3 < keys.size(); k += 4) {
            if (keys[k + 1] != 0) continue;
            const int64_t v = tagInteger(keys[k + 3]);
            switch (tagInteger(keys[k])) {
            case 1024: model = v; break;
            case 1025: raster = v; break;
            case 2048: geographic = v; break;
            case 3072: projected = v; break;
            default: break;
            }
        }
    if (!g.placed) g = Geo{};
    if (g.placed && raster == 2) {
        g.t[0] -= (g.t[1] + g.t[2]) / 2;
        g.t[3] -= (g.t[4] + g.t[5]) / 2;
    }
    if (projected >= 1 && projected <= 32766) {
        systemOfCode(projected, model, g);
    } else if (model == 2) {
        g.crsKind = 1;
    } else if (projected == 0 && geographic >= 1 && model != 1) {
        g.crsKind = 1;
    }
    if (projected == 0 && g.crsKind == 1)
        g.datum = geographic == 4326 ? 3 : geographic == 4618 ? 1 : geographic == 4225 ? 2 : 0;
    if (projected != 0) g.epsg = ", EPSG " + std::to_string(projected);
    return g;
}

// CIE L*a*b* to sRGB as libtiff's RGBA interface (and so GDAL) converts it: the white point of
// the file (D50 when it gives none), the sRGB display's matrix and its gamma table.
struct LabToRgb {
    float white[3] = {0, 0, 0};
    std::vector<float> gun; // colour value for luminosity steps of (100 - 1) / 1500
};

constexpr int kLabSteps = 1500;

LabToRgb labToRgb(float whiteX, float whiteY) {
    LabToRgb c;
    c.white[1] = 100.0F;
    c.white[0] = whiteX / whiteY * c.white[1];
    c.white[2] = (1.0F - whiteX - whiteY) / whiteY * c.white[1];
    c.gun.resize(kLabSteps + 1);
    const double gamma = 1.0 / double(2.4F);
    for (int i = 0; i <= kLabSteps; ++i) c.gun[size_t(i)] = 255.0F * float(std::pow(double(i) / kLabSteps, gamma));
    return c;
}

void labPixel(const LabToRgb& c, int lightness, int a, int b, uint32_t rgb[3]) {
    const float L = float(lightness * 257) * 100.0F / 65535.0F;
    float Y, cby;
    if (L < 8.856F) {
        Y = L * c.white[1] / 903.292F;
        cby = 7.787F * (Y / c.white[1]) + 16.0F / 116.0F;
    } else {
        cby = (L + 16.0F) / 116.0F;
        Y = c.white[1] * cby * cby * cby;
    }
    float t = float(a) / 500.0F + cby;
    const float X = t < 0.2069F ? c.white[0] * (t - 0.13793F) / 7.787F : c.white[0] * t * t * t;
    t = cby - float(b) / 200.0F;
    const float Z = t < 0.2069F ? c.white[2] * (t - 0.13793F) / 7.787F : c.white[2] * t * t * t;
    static const float m[3][3] = {
        {3.2410F, -1.5374F, -0.4986F}, {-0.9692F, 1.8760F, 0.0416F}, {0.0556F, -0.2040F, 1.0570F}};
    const float step = (100.0F - 1.0F) / float(kLabSteps);
    for (int k = 0; k < 3; ++k) {
        const float lum = std::min(std::max(m[k][0] * X + m[k][1] * Y + m[k][2] * Z, 1.0F), 100.0F);
        const int i = std::min(kLabSteps, int((lum - 1.0F) / step));
        rgb[k] = uint32_t(double(c.gun[size_t(i)]) + 0.5);
    }
}

struct Layout {
    uint64_t width = 0, height = 0;
    int samples = 1, bits = 8, photometric = 1;
    LabToRgb lab;
    uint32_t compression = 1;
    int predictor = 1;
    bool tiled = false;
    uint64_t blockWidth = 0, blockHeight = 0, across = 1, down = 1;
    std::vector<double> offsets, counts, colorMap, extra;
    std::vector<uint8_t> jpegTables;
    bool hasNodata = false;
    int nodata = 0;
};

// The photometric interpretations shown are grey, RGB, palette, YCbCr (in JPEG), CMYK and CIE
// L*a*b*, the last two converted to RGB; every other one is refused by name rather than shown as
// the raw numbers of another colour space.
bool checkPhotometric(const TiffDirectory& dir, Layout& L, std::string& error) {
    const auto refuse = [&](const std::string& what) {
        error = "TIFF " + what + " (PhotometricInterpretation=" + std::to_string(L.photometric) + ") nao suportado";
        return false;
    };
    switch (L.photometric) {
    case 0:
    case 1:
    case 2:
    case 6: return true;
    case 3: {
        L.colorMap = tiffTagValues(dir, 320);
        if (L.colorMap.size() < 3 || L.colorMap.size() % 3 != 0) return refuse("de paleta sem mapa de cores");
        // Every index of the samples' width needs its colour: a shorter map would paint the
        // indices past it with a colour of its own choosing.
        const size_t colours = L.colorMap.size() / 3, needed = size_t(1) << L.bits;
        if (colours < needed)
            return refuse("de paleta com " + std::to_string(colours) + " de " + std::to_string(needed) +
                          " cores no mapa");
        return true;
    }
    case 4: return refuse("de mascara de transparencia");
    case 5: {
        // Separated inks are CMYK unless InkSet says otherwise.
        const double inks = tiffTagNumber(dir, 332, 1);
        if (inks != 1)
            return refuse("de tintas separadas que nao sao CMYK (InkSet=" + std::to_string(tagInteger(inks)) + ")");
        if (L.samples < 4) return refuse("CMYK com menos de 4 amostras");
        if (L.compression == TiffJpeg) return refuse("CMYK em JPEG");
        return true;
    }
    case 8: {
        if (L.samples < 3 || L.bits != 8) return refuse("CIE L*a*b* que nao e de 3 amostras de 8 bits");
        if (L.compression == TiffJpeg) return refuse("CIE L*a*b* em JPEG");
        const std::vector<double> white = tiffTagValues(dir, 318);
        float x = 96.4250F / (96.4250F + 100.0F + 82.4680F), y = 100.0F / (96.4250F + 100.0F + 82.4680F);
        if (white.size() >= 2) {
            x = float(white[0]);
            y = float(white[1]);
        }
        if (!(y > 0) || !std::isfinite(x) || !std::isfinite(y)) return refuse("CIE L*a*b* com ponto branco invalido");
        L.lab = labToRgb(x, y);
        return true;
    }
    case 9: return refuse("ICC L*a*b*");
    case 10: return refuse("ITU L*a*b*");
    case 32803: return refuse("CFA (matriz de filtros de cor)");
    case 32844: return refuse("LogL");
    case 32845: return refuse("LogLuv");
    case 34892: return refuse("LinearRaw");
    default: return refuse("com interpretacao fotometrica desconhecida");
    }
}

bool readLayout(const TiffDirectory& dir, Layout& L, std::string& error) {
    const double w = tiffTagNumber(dir, 256, 0), h = tiffTagNumber(dir, 257, 0);
    if (!(w >= 1) || !(h >= 1)) {
        error = "TIFF sem dimensoes";
        return false;
    }
    if (w > 2147483647.0 || h > 2147483647.0) {
        error = "TIFF com dimensoes grandes demais";
        return false;
    }
    L.width = uint64_t(w);
    L.height = uint64_t(h);
    const double samples = tiffTagNumber(dir, 277, 1);
    if (!(samples >= 1) || samples > 64) {
        error = "TIFF corrompido";
        return false;
    }
    L.samples = int(samples);
    const int64_t compression = tagInteger(tiffTagNumber(dir, 259, 1));
    L.compression = compression >= 0 && compression <= 0xFFFFFFFF ? uint32_t(compression) : 0xFFFFFFFFu;
    const int64_t photometric = tagInteger(tiffTagNumber(dir, 262, L.samples >= 3 ? 2 : 1));
    L.photometric = photometric >= 0 && photometric < 65536 ? int(photometric) : -1;
    const int64_t bits = tagInteger(tiffTagNumber(dir, 258, 1));
    L.bits = bits == 8 || bits == 16 ? int(bits) : 0;
    if (L.bits == 0) {
        error = "TIFF com " + std::to_string(bits) + " bits por amostra (suportado: 8 ou 16)";
        return false;
    }
    if (tiffTagNumber(dir, 339, 1) == 3) {
        error = "TIFF de ponto flutuante (modelo de elevacao?) nao e imagem";
        return false;
    }
    if (tiffTagNumber(dir, 284, 1) == 2 && L.samples >= 2) {
        error = "TIFF com bandas separadas (PlanarConfiguration=2) nao suportado: regrave como pixel intercalado";
        return false;
    }
    const uint32_t c = L.compression;
    if (c != TiffNone && c != TiffLzw && c != TiffJpeg && c != TiffDeflate && c != TiffDeflateOld &&
        c != TiffPackBits) {
        error = "compressao TIFF " + std::to_string(c) + " nao suportada (use sem compressao, LZW, Deflate ou JPEG)";
        return false;
    }
    if (L.photometric == 6 && c != TiffJpeg) {
        error = "TIFF YCbCr sem JPEG nao suportado";
        return false;
    }
    if (!checkPhotometric(dir, L, error)) return false;
    // As libtiff, only the LZW and Deflate codecs undo a predictor; one they do not know would
    // leave the samples transformed.
    if (c == TiffLzw || c == TiffDeflate || c == TiffDeflateOld) {
        const int64_t predictor = tagInteger(tiffTagNumber(dir, 317, 1));
        if (predictor != 1 && predictor != 2) {
            error = "preditor TIFF " + std::to_string(predictor) + " nao suportado";
            return false;
        }
        L.predictor = int(predictor);
    }
    L.tiled = dir.entries.count(322) && dir.entries.count(324);
    if (L.tiled) {
        const double tw = tiffTagNumber(dir, 322, 256), th = tiffTagNumber(dir, 323, 256);
        if (!(tw >= 1) || !(th >= 1) || tw > 1048576 || th > 1048576) {
            error = "TIFF com blocos invalidos";
            return false;
        }
        L.blockWidth = uint64_t(tw);
        L.blockHeight = uint64_t(th);
        L.offsets = tiffTagValues(dir, 324);
        L.counts = tiffTagValues(dir, 325);
        L.across = (L.width + L.blockWidth - 1) / L.blockWidth;
    } else {
        L.offsets = tiffTagValues(dir, 273);
        L.counts = tiffTagValues(dir, 279);
        const double rows = tiffTagNumber(dir, 278, double(L.height));
        if (!(rows >= 1)) {
            error = "TIFF com blocos invalidos";
            return false;
        }
        const uint64_t rowBytes = L.width * uint64_t(L.samples) * uint64_t(L.bits / 8);
        L.blockHeight = tiffStripRows(rows, L.height, L.offsets.size(), L.counts.empty() ? 0 : L.counts[0], rowBytes,
                                      c == TiffNone);
        if (L.blockHeight == 0) {
            error = "TIFF com RowsPerStrip incoerente com as faixas";
            return false;
        }
        L.blockWidth = L.width;
        L.across = 1;
    }
    L.down = (L.height + L.blockHeight - 1) / L.blockHeight;
    // The expected size of one block, overflow-safe, within a cap.
    const uint64_t bytesPerSample = uint64_t(L.bits / 8);
    const uint64_t perRow = L.blockWidth * uint64_t(L.samples) * bytesPerSample;
    if (L.blockWidth > kMaxBlockBytes || perRow > kMaxBlockBytes || L.blockHeight > kMaxBlockBytes / perRow) {
        error = "TIFF com blocos invalidos";
        return false;
    }
    if (L.across > (uint64_t(1) << 40) / L.down || L.offsets.size() < L.across * L.down) {
        error = "TIFF incompleto (faltam blocos)";
        return false;
    }
    L.extra = tiffTagValues(dir, 338);
    L.jpegTables = tiffTagBytes(dir, 347);
    const std::vector<uint8_t> nodata = tiffTagBytes(dir, 42113);
    if (!nodata.empty()) {
        const std::string text(nodata.begin(), nodata.end());
        const std::string t = trim(std::string(text.c_str()));
        if (!t.empty()) {
            L.hasNodata = true;
            L.nodata = std::atoi(t.c_str());
        }
    }
    return true;
}

// One sampled pixel as 0xAARRGGBB.
uint32_t convertPixel(const Layout& L, const uint8_t* p, int samples, int bits, int photometric, bool bigEndian) {
    const int bps = bits / 8;
    auto high = [&](int s) -> uint32_t { return bps == 1 ? p[s] : p[s * 2 + (bigEndian ? 0 : 1)]; };
    auto whole = [&](int s) -> uint32_t {
        return bps == 1 ? p[s]
            : bigEndian ? uint32_t(p[s * 2] << 8 | p[s * 2 + 1])
                        : uint32_t(p[s * 2 + 1] << 8 | p[s * 2]);
    };
    uint32_t r = 0, g = 0, b = 0, a = 255;
    if (photometric == 3 && L.colorMap.size() >= 3 && L.colorMap.size() % 3 == 0) {
        const size_t n = L.colorMap.size() / 3;
        size_t i = whole(0);
        if (i >= n) i = 0;
        r = uint32_t(tagInteger(L.colorMap[i], 0) & 0xFFFF) >> 8;
        g = uint32_t(tagInteger(L.colorMap[n + i], 0) & 0xFFFF) >> 8;
        b = uint32_t(tagInteger(L.colorMap[2 * n + i], 0) & 0xFFFF) >> 8;
    } else if (photometric == 5 && samples >= 4) {
        // CMYK as libtiff's RGBA interface turns it into RGB; no alpha.
        const uint32_t k = 255 - high(3);
        r = k * (255 - high(0)) / 255;
        g = k * (255 - high(1)) / 255;
        b = k * (255 - high(2)) / 255;
    } else if (photometric == 8 && samples >= 3) {
        uint32_t rgb[3];
        labPixel(L.lab, p[0], int(int8_t(p[1])), int(int8_t(p[2])), rgb);
        r = rgb[0];
        g = rgb[1];
        b = rgb[2];
    } else if (samples >= 3) {
        r = high(0);
        g = high(1);
        b = high(2);
        if (samples > 3) {
            const bool alpha =
                (L.extra.empty() && samples == 4) || (!L.extra.empty() && (L.extra[0] == 1 || L.extra[0] == 2));
            if (alpha) a = high(3);
        }
    } else {
        uint32_t v = high(0);
        if (photometric == 0) v = 255 - v;
        r = g = b = v;
        if (samples == 2) a = high(1);
    }
    if (bits == 8 && L.hasNodata && int(r) == L.nodata && int(g) == L.nodata && int(b) == L.nodata) return 0;
    return a << 24 | r << 16 | g << 8 | b;
}

} // namespace

namespace {

bool readTiffUnguarded(TiffSource& source, GeoImage& image, std::string& error, int64_t pixelBudget) {
    TiffDirectory dir;
    if (!readTiffDirectory(source, dir, error)) return false;
    // A tag the image needs (its sample sizes, its JPEG tables) may be one its directory placed
    // past the end of the file: a refusal says so.
    const auto refused = [&dir, &error] {
        if (const std::string outside = tiffTagsOutsideNote(dir); !outside.empty()) error += "; " + outside;
        return false;
    };
    Layout L;
    if (!readLayout(dir, L, error)) return refused();
    const double budget = pixelBudget > 0 ? double(pixelBudget) : 1;
    uint64_t step = uint64_t(std::ceil(std::sqrt(double(L.width) * double(L.height) / budget)));
    if (step < 1) step = 1;
    Raster level;
    level.width = int32_t((L.width + step - 1) / step);
    level.height = int32_t((L.height + step - 1) / step);
    level.pixels.assign(size_t(level.width) * size_t(level.height), 0);
    const int bps = L.bits / 8;
    std::vector<uint8_t> packed, block;
    std::string jpegStream;
    uint64_t lost = 0;        // sampled blocks missing or cut short in the file, left transparent (an
                              // uncompressed one but for the whole rows it holds)
    uint64_t undecoded = 0;   // sampled blocks in the file that do not decode whole, left transparent
    uint64_t shown = 0;       // sampled blocks that gave pixels
    std::string firstFailure; // the decoder's message for the first block that did not decode
    std::string undecodedWhy; // the same for the first such block not cut short by the end of the file
    for (uint64_t by = 0; by < L.down; ++by) {
        const uint64_t y0 = by * L.blockHeight, y1 = std::min(y0 + L.blockHeight, L.height);
        const uint64_t firstRow = (y0 + step - 1) / step * step;
        if (firstRow >= y1) continue;
        for (uint64_t bx = 0; bx < L.across; ++bx) {
            const uint64_t x0 = bx * L.blockWidth, x1 = std::min(x0 + L.blockWidth, L.width);
            const uint64_t firstCol = (x0 + step - 1) / step * step;
            if (firstCol >= x1) continue;
            const uint64_t index = by * L.across + bx;
            const uint64_t rows = L.tiled ? L.blockHeight : y1 - y0;
            int samples = L.samples, bits = L.bits, photometric = L.photometric;
            uint64_t rowBytes = L.blockWidth * uint64_t(samples) * uint64_t(bps);
            // A block with no bytes, or whose bytes are not in the file, stays transparent and is
            // counted; one whose count runs past the end of the file is read from what is there.
            const uint64_t n = index < L.counts.size()
                ? tiffBlockReadBytes(L.offsets[size_t(index)], L.counts[size_t(index)], source.size(), rows * rowBytes,
                                     L.compression == TiffNone)
                : 0;
            if (n == 0 || !source.read(uint64_t(L.offsets[size_t(index)]), n, packed)) {
                ++lost;
                continue;
            }
            // A count that ran past the end of the file: the block was cut short there.
            const bool cut = L.compression != TiffNone && L.counts[size_t(index)] > double(n);
            const auto notDecoded = [&](const std::string& why) {
                ++(cut ? lost : undecoded);
                if (firstFailure.empty()) firstFailure = why;
                if (!cut && undecodedWhy.empty()) undecodedWhy = why;
            };
            // The rows and columns of the block its data really hold: the rest stays transparent.
            uint64_t haveRows = rows, haveCols = L.blockWidth;
            if (L.compression == TiffJpeg) {
                jpegStream.clear();
                if (L.jpegTables.size() >= 5 && packed.size() >= 2) {
                    jpegStream.assign(L.jpegTables.begin(), L.jpegTables.end() - 2);
                    jpegStream.append(packed.begin() + 2, packed.end());
                } else {
                    jpegStream.assign(packed.begin(), packed.end());
                }
                // The components as the TIFF names them: converted only from YCbCr, so that an RGBA
                // stream keeps its alpha. A strip's JPEG may be as tall as a whole strip even where
                // fewer rows are left; those there are are taken.
                JpegSamples decoded;
                std::string why;
                if (!decodeJpegSamples(reinterpret_cast<const uint8_t*>(jpegStream.data()), jpegStream.size(), decoded,
                                       &why, int64_t(L.blockWidth * L.blockHeight) + 1, L.photometric == 6)) {
                    const size_t open = why.find('('), close = why.rfind(')');
                    notDecoded(
                        "bloco JPEG invalido no TIFF (" +
                        (open != std::string::npos && close > open ? why.substr(open + 1, close - open - 1) : "?") +
                        ")");
                    continue;
                }
                samples = decoded.components;
                bits = 8;
                if (photometric == 6) photometric = 2;
                rowBytes = L.blockWidth * uint64_t(samples);
                haveRows = std::min<uint64_t>(uint64_t(decoded.height), rows);
                haveCols = std::min<uint64_t>(uint64_t(decoded.width), L.blockWidth);
                block.assign(size_t(haveRows * rowBytes), 0);
                const uint64_t from = uint64_t(decoded.width) * uint64_t(samples);
                for (uint64_t r = 0; r < haveRows; ++r)
                    std::copy_n(decoded.samples.data() + r * from, size_t(haveCols * uint64_t(samples)),
                                block.data() + r * rowBytes);
            } else {
                // A compressed block is shown only when it decoded whole; uncompressed bytes are
                // the pixels themselves, so the whole rows there are are shown.
                std::string why;
                if (!decodeTiffBlock(L.compression, packed, rows * rowBytes, rowBytes, block, why)) {
                    notDecoded(why);
                    continue;
                }
                // Whole rows only: a row cut short would show bytes it never had.
                haveRows = std::min<uint64_t>(rows, block.size() / rowBytes);
                if (L.predictor == 2)
                    undoHorizontalPredictor(block, haveRows, L.blockWidth, samples, bps, dir.bigEndian);
            }
            if (haveRows < std::min(rows, y1 - y0) || haveCols < x1 - x0) ++lost;
            if (haveRows > 0) ++shown;
            const uint64_t pixelBytes = uint64_t(samples) * uint64_t(bits / 8);
            const uint64_t yEnd = std::min(y1, y0 + haveRows), xEnd = std::min(x1, x0 + haveCols);
            for (uint64_t y = firstRow; y < yEnd; y += step)
                for (uint64_t x = firstCol; x < xEnd; x += step) {
                    const uint8_t* p = block.data() + (y - y0) * rowBytes + (x - x0) * pixelBytes;
                    level.pixels[size_t((y / step) * uint64_t(level.width) + x / step)] =
                        convertPixel(L, p, samples, bits, photometric, dir.bigEndian);
                }
        }
    }
    // An image none of whose blocks decoded is refused with its decoder's message rather than
    // shown as nothing.
    if (shown == 0 && !firstFailure.empty()) {
        error = firstFailure;
        return refused();
    }
    const Geo g = readGeo(dir);
    char info[200];
    std::snprintf(info, sizeof info, "%d x %d px%s%s", int(L.width), int(L.height),
                  step >= 2 ? (" (exibida 1:" + std::to_string(step) + ")").c_str() : "", g.epsg.c_str());
    image.levels.clear();
    image.levels.push_back(std::move(level));
    image.width = int32_t(L.width);
    image.height = int32_t(L.height);
    std::copy(g.t, g.t + 6, image.transform);
    image.crsKind = g.crsKind;
    image.zone = g.zone;
    image.south = g.south;
    image.datum = g.datum;
    image.info = info;
    if (!g.placed) image.info += " | sem tags GeoTIFF";
    if (const std::string outside = tiffTagsOutsideNote(dir); !outside.empty()) image.info += " | " + outside;
    if (lost > 0)
        image.info +=
            " | " + std::to_string(lost) + " bloco(s) sem dados ou incompleto(s) no arquivo ficaram transparentes";
    if (undecoded > 0)
        image.info += " | " + std::to_string(undecoded) + " bloco(s) que nao decodificam inteiros (" + undecodedWhy +
            ") ficaram transparentes";
    return true;
}

} // namespace

bool readTiff(TiffSource& source, GeoImage& image, std::string& error, int64_t pixelBudget) {
    // An image of gigabytes may not fit beside the drawing: said like any refusal.
    const bool read = readWithinMemory(error, [] { return std::string(); },
                                       [&] { return readTiffUnguarded(source, image, error, pixelBudget); });
    if (!read) image = GeoImage{};
    return read;
}

bool readTiff(std::string_view bytes, GeoImage& image, std::string& error, int64_t pixelBudget) {
    MemoryTiffSource source(bytes);
    return readTiff(source, image, error, pixelBudget);
}

} // namespace kz
