/*
 * Loads a picture together with its place on the ground. loadGeoImage reads a TIFF through its own
 * reader or decodes a PNG or JPEG whole, then looks beside the file for a world file and a .prj,
 * which take precedence over what the TIFF states. The transform goes from full-resolution pixel
 * corners to ground coordinates, even when the stored level is reduced. Once the position is
 * settled, buildPyramid adds the halved levels used for smaller views.
 */
#include "core/imagery/geo_image_load.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/coords/prj_text.h"
#include "core/document/text/text.h"
#include "core/exchange/png/png_writer.h"
#include "core/imagery/raster/decode_image.h"
#include "core/imagery/raster/image_check.h"
#include "core/imagery/tiff/tiff_reader.h"
#include "core/io/files/utf8_path.h"

namespace kz {

namespace {

constexpr double kMaxWholePixels = 400000000.0;

bool readText(const std::string& path, std::string& text) {
    std::ifstream in;
    if (!openForReading(path, in)) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool readImageBytes(const std::string& path, std::string& bytes) {
    std::ifstream in;
    if (!openForReading(path, in)) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the cast to unsigned. Files above 4
    // GiB are refused before memory is asked for.
    if (size < 0 || uint64_t(size) > (uint64_t(4) << 30)) return false;
    in.seekg(0);
    bytes.resize(size_t(size));
    in.read(bytes.data(), size);
    // A read that comes up short sets the stream's fail bit, so a file cut off meanwhile counts as
    // unreadable.
    return bool(in);
}

} // namespace

bool GeoImage::bounds(double& minX, double& minY, double& maxX, double& maxY) const {
    if (width <= 0 || height <= 0) return false;
    // All four corners are needed because the transform may rotate or shear: the extremes can then
    // fall on any of them. With a usual negative transform[5], the top row has the largest y.
    const double cs[4][2] = {{0, 0}, {double(width), 0}, {0, double(height)}, {double(width), double(height)}};
    minX = minY = 1e300;
    maxX = maxY = -1e300;
    for (const auto& c : cs) {
        const double x = transform[0] + transform[1] * c[0] + transform[2] * c[1];
        const double y = transform[3] + transform[4] * c[0] + transform[5] * c[1];
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    return true;
}

std::string pathWithoutExtension(const std::string& path) {
    const size_t dot = path.rfind('.'), slash = path.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "maps.v2/photo" has no extension and
    // comes back whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

std::string lowerExtension(const std::string& path) {
    const size_t dot = path.rfind('.'), slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return lowerAscii(path.substr(dot + 1));
}

// Fills t only on success, with x = t[0] + t[1] * column + t[2] * row, and y likewise from t[3] to
// t[5]. A caller's array is left as it was on failure.
bool parseWorldFile(const std::string& text, double t[6]) {
    // A byte order mark (an editor's UTF-8) is no part of the first number.
    std::istringstream in(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    std::string line;
    double v[6];
    int n = 0;
    while (n < 6 && std::getline(in, line)) {
        // Decimal commas become points and the classic locale reads them, so the result does not
        // depend on the system's language. Lines that do not begin with a finite number are passed
        // over, and reading stops at six values.
        std::replace(line.begin(), line.end(), ',', '.');
        std::istringstream ls(line);
        ls.imbue(std::locale::classic());
        double x = 0;
        if (ls >> x && std::isfinite(x)) v[n++] = x;
    }
    if (n < 6) return false;
    const double A = v[0], D = v[1], B = v[2], E = v[3], C = v[4], F = v[5];
    // A pixel step of zero length along columns or rows would flatten the picture to a line or a
    // point.
    if ((A == 0 && D == 0) || (B == 0 && E == 0)) return false;
    // World files list A, D, B, E, C, F, with C, F at the centre of the first pixel; the transform
    // wants its outer corner, half a pixel back each way. With A = 2, E = -2, no rotation and a
    // centre of 101, 199, the corner is 100, 200.
    const double r[6] = {C - A / 2 - B / 2, A, B, F - D / 2 - E / 2, D, E};
    std::copy(r, r + 6, t);
    return true;
}

bool readWorldFile(const std::string& imagePath, double t[6], std::string* found) {
    const std::string e = lowerExtension(imagePath), stem = pathWithoutExtension(imagePath);
    std::vector<std::string> candidates;
    // The short form joins the first and last letters, so "jpg" tries "jgw" and then "jpgw";
    // "tiff" tries "tfw" and then "tiffw". A one-letter extension goes straight to "wld".
    if (e.size() > 1) {
        candidates.push_back(std::string(1, e.front()) + e.back() + "w");
        candidates.push_back(e + "w");
    }
    candidates.push_back("wld");
    for (const std::string& c : candidates)
        for (const std::string& variant : {c, upperAscii(c)}) {
            std::string text;
            if (!readText(stem + "." + variant, text)) continue;
            // A file that exists but does not parse does not end the search; the next candidate
            // gets its turn.
            if (parseWorldFile(text, t)) {
                if (found) *found = c;
                return true;
            }
        }
    return false;
}

// Returns 0 for no usable system, 1 for latitude and longitude, 2 for UTM with zone and south
// filled in. The datum is settled before the kind, so it may be set even when the result is 0, and
// it keeps the caller's value when nothing in the text names one.
int32_t parsePrj(const std::string& raw, int32_t& zone, bool& south, int32_t* datum, std::string* unread) {
    const std::string text = upperAscii(raw);
    const bool geographic = text.find("GEOGCS") != std::string::npos && text.find("PROJCS") == std::string::npos;
    CrsDef crs;
    std::string why;
    const bool read = crsFromWkt(raw, crs, &why);
    if (datum) {
        // The datum of the GEOGCS, as the .prj reader of shapefiles reads it.
        if (read) *datum = crs.datum;
        else if (text.find("SAD") != std::string::npos && text.find("69") != std::string::npos) *datum = 1;
        else if (text.find("CORREGO") != std::string::npos) *datum = 2;
        else if (text.find("WGS") != std::string::npos && text.find("84") != std::string::npos &&
                 text.find("SIRGAS") == std::string::npos)
            *datum = 3;
    }
    // Geographic text needs no further parameters, so it is accepted even if the full reading
    // failed.
    if (geographic) return 1;
    const auto none = [&](std::string what) {
        if (unread) *unread = std::move(what);
        return 0;
    };
    // A system the text defines is read from its parameters; the words of its name are a label.
    if (read) {
        if (crs.kind != 0) return none(crsText(crs) + ", um sistema em que a imagem não é posta");
        zone = crs.zone;
        south = crs.south;
        return 2;
    }
    // Parameters that do not read are never made up for by the name.
    if (text.find("PARAMETER") != std::string::npos) return none(why);
    // A short text naming its UTM zone only ("PROJCS[\"SIRGAS_2000_UTM_Zone_23S\"]").
    for (size_t p = text.find("UTM"); p != std::string::npos; p = text.find("UTM", p + 3)) {
        size_t d = std::string::npos;
        for (size_t k = p + 3; k < p + 13 && k < text.size(); ++k)
            if (text[k] >= '0' && text[k] <= '9') {
                d = k;
                break;
            }
        if (d == std::string::npos) continue;
        size_t end = d;
        // At most four digits are taken, which keeps the number small; a fifth digit makes the
        // test below reject the run.
        int number = 0;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - d < 4) number = number * 10 + (text[end++] - '0');
        if (end >= text.size() || (text[end] >= '0' && text[end] <= '9')) continue;
        if (number < 1 || number > 60) continue;
        size_t c = end;
        if (text[c] == ' ' || text[c] == '_') {
            if (c + 1 >= text.size()) {
                zone = number;
                south = true;
                return 2;
            }
            ++c;
        }
        zone = number;
        south = text[c] != 'N';
        if (text[c] == 'S' || text[c] == 'N') return 2;
    }
    return none(why);
}

int32_t readPrj(const std::string& imagePath, int32_t& zone, bool& south, int32_t* datum, std::string* unread) {
    const std::string stem = pathWithoutExtension(imagePath);
    std::string text;
    // A missing file returns 0 and leaves unread empty, which lets the caller tell an absent .prj
    // from one that could not be understood.
    if (!readText(stem + ".prj", text) && !readText(stem + ".PRJ", text)) return 0;
    return parsePrj(text, zone, south, datum, unread);
}

// Appends levels to the ones present, starting from the last, until both sides are at most 256.
// Sizes round up, so a width of 513 gives 257 and then 129.
void buildPyramid(GeoImage& image) {
    if (image.levels.empty()) return;
    while (image.levels.back().width > 256 || image.levels.back().height > 256) {
        const Raster& s = image.levels.back();
        Raster d;
        d.width = std::max(1, (s.width + 1) / 2);
        d.height = std::max(1, (s.height + 1) / 2);
        d.pixels.resize(size_t(d.width) * size_t(d.height));
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                // With an odd size the last column or row has no partner, so the clamp counts it
                // twice instead of reading past the edge.
                const int xs[2] = {std::min(2 * x, s.width - 1), std::min(2 * x + 1, s.width - 1)};
                const int ys[2] = {std::min(2 * y, s.height - 1), std::min(2 * y + 1, s.height - 1)};
                uint64_t sa = 0, sr = 0, sg = 0, sb = 0;
                for (int j : ys)
                    for (int i : xs) {
                        const uint32_t p = s.pixels[size_t(j) * size_t(s.width) + size_t(i)];
                        const uint64_t a = p >> 24;
                        // Colours are weighted by alpha so that the hidden colour of transparent
                        // pixels does not tint the edges. Two opaque pixels with red 200 and two
                        // transparent ones give alpha 510 / 4 = 127 and red 200 * 510 / 510 = 200.
                        sa += a;
                        sr += ((p >> 16) & 0xFF) * a;
                        sg += ((p >> 8) & 0xFF) * a;
                        sb += (p & 0xFF) * a;
                    }
                d.pixels[size_t(y) * size_t(d.width) + size_t(x)] =
                    sa == 0 ? 0 : uint32_t(sa / 4) << 24 | uint32_t(sr / sa) << 16 | uint32_t(sg / sa) << 8 | uint32_t(sb / sa);
            }
        // The reference s points into this vector and may dangle once it grows, so the push comes
        // after the last read through it.
        image.levels.push_back(std::move(d));
    }
}

bool loadGeoImage(const std::string& path, GeoImage& image, std::string& error, int64_t pixelBudget) {
    // A TIFF is read block by block from the file; PNG and JPEG files are decoded whole.
    FileTiffSource tiff;
    if (!tiff.open(path)) {
        error = "nao foi possivel ler " + path;
        return false;
    }
    std::vector<uint8_t> head;
    const bool isTiff = tiff.size() > 4 && tiff.read(0, 2, head) &&
        ((head[0] == 0x49 && head[1] == 0x49) || (head[0] == 0x4D && head[1] == 0x4D));
    bool geoTiff = false;
    std::string heldWorld; // the world file a PNG holds, written with it
    bool holdsWorld = false;
    if (isTiff) {
        std::string why;
        if (!readTiff(tiff, image, why, pixelBudget)) {
            error = path + ": " + why;
            return false;
        }
        // Whether the TIFF placed itself is read from the info text that readTiff wrote, so the
        // words "sem tags" are part of the contract between the two.
        geoTiff = image.info.find("sem tags") == std::string::npos;
    } else {
        std::string bytes;
        if (!readImageBytes(path, bytes)) {
            error = "nao foi possivel ler " + path;
            return false;
        }
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
        ImageHeader header;
        std::string reason;
        const ImageKind kind = imageKindOf(b, bytes.size());
        if (kind == ImageKind::Unknown) {
            error = "formato de imagem nao reconhecido (use GeoTIFF, JPG, PNG ou TIF)";
            return false;
        }
        // The size the header states is judged before the picture is decoded, sound or not.
        if (kind == ImageKind::Png) {
            checkPngBytes(b, bytes.size(), header, reason);
            holdsWorld = pngText(b, bytes.size(), kWorldFileChunkKeyword, heldWorld);
        } else {
            checkJpegBytes(b, bytes.size(), header, reason);
        }
        // Multiplied as doubles, since the product of two header sizes can exceed an int.
        if (double(header.width) * double(header.height) > kMaxWholePixels) {
            error = "imagem grande demais (" + std::to_string(header.width) + " x " + std::to_string(header.height) +
                "): converta para GeoTIFF com blocos (gdal_translate -co TILED=YES)";
            return false;
        }
        Raster whole;
        if (!decodeImage(b, bytes.size(), whole, &error, int64_t(kMaxWholePixels))) return false;
        const int32_t W = whole.width, H = whole.height;
        const double budget = pixelBudget > 0 ? double(pixelBudget) : 1;
        // The step is the smallest whole number that brings the area within the budget, before
        // sizes are rounded up: 8000 x 6000 with a budget of 12 million gives the root of 4, so
        // every second pixel is kept. A budget of zero or less counts as one pixel, which avoids
        // dividing by zero.
        const int s = std::max(1, int(std::ceil(std::sqrt(double(W) * double(H) / budget))));
        Raster level;
        if (s > 1) {
            // Rounding up keeps the last partial step without leaving the picture: 10 columns at
            // step 3 give 4, taken from columns 0, 3, 6 and 9.
            level.width = (whole.width + s - 1) / s;
            level.height = (whole.height + s - 1) / s;
            level.pixels.resize(size_t(level.width) * size_t(level.height));
            for (int y = 0; y < level.height; ++y)
                for (int x = 0; x < level.width; ++x)
                    level.pixels[size_t(y) * size_t(level.width) + size_t(x)] =
                        whole.pixels[size_t(y) * size_t(s) * size_t(whole.width) + size_t(x) * size_t(s)];
        } else {
            level = std::move(whole);
        }
        // The full size is kept although the level may be smaller, because the world file's steps
        // are per original pixel and bounds multiplies them by this size.
        image.width = W;
        image.height = H;
        image.levels.clear();
        image.levels.push_back(std::move(level));
        image.info = std::to_string(image.width) + " x " + std::to_string(image.height) + " px";
        if (s != 1) image.info += " (exibida 1:" + std::to_string(s) + ")";
    }
    double t[6];
    std::string found;
    const bool world = readWorldFile(path, t, &found);
    // The six numbers are what the pair holds: a world file whose line ends or blanks another
    // program changed (CRLF for LF) is still the one written with the picture.
    double held[6];
    if (world && holdsWorld && !(parseWorldFile(heldWorld, held) && std::equal(held, held + 6, t)))
        image.setNote = "o arquivo ." + found + " ao lado de " + path +
            " não é o gravado com a imagem (conjunto misturado): a georreferência pode não ser a dela";
    // A .prj alone is not enough, as it names a system but gives no position. The image already
    // holds its size and levels here, so a caller must not take a filled image for success.
    if (!world && !geoTiff) {
        error = "a imagem nao tem georreferencia: falta o arquivo " + pathWithoutExtension(path) +
            ".jgw/.pgw/.tfw (ou tags GeoTIFF)";
        return false;
    }
    // Starts from the datum the image already has, so a .prj that names none does not replace it.
    int32_t zone = 0, datum = image.datum;
    bool south = true;
    std::string unread; // what a .prj beside the image held that gave it no system
    // Left in the drawing's system is a reading of the drawing's, never of the .prj's: said.
    const auto unreadPrj = [&] {
        const size_t slash = path.find_last_of("/\\");
        const std::string stem = pathWithoutExtension(path.substr(slash == std::string::npos ? 0 : slash + 1));
        image.prjNote =
            stem + ".prj não pôde ser lido (" + unread + "): a imagem fica como está, no sistema do desenho";
    };
    if (world) {
        // A world file replaces the TIFF's own transform, even when the tags were read.
        std::copy(t, t + 6, image.transform);
        const int32_t kind = readPrj(path, zone, south, &datum, &unread);
        if (kind != 0) {
            // The zone is kept only for UTM; for latitude and longitude it is set to 0.
            image.crsKind = kind;
            image.zone = kind == 2 ? zone : 0;
            image.south = south;
            image.datum = datum;
        } else if (!geoTiff) {
            // Reached only when neither a .prj nor TIFF tags give a system: the coordinates are
            // then taken as the drawing's own. With tags present, the system read from the TIFF
            // stays.
            image.crsKind = 0;
            if (!unread.empty()) unreadPrj();
        }
        const std::string e = lowerExtension(path);
        image.info += " | georref.: arquivo ." + (e.empty() ? std::string() : std::string(1, e.front()) + e.back()) + "w";
    } else if (image.crsKind == 0) {
        // Here the TIFF has a position but named no system, so the .prj may supply one while the
        // transform from the tags stays.
        const int32_t kind = readPrj(path, zone, south, &datum, &unread);
        if (kind != 0) {
            image.crsKind = kind;
            image.zone = kind == 2 ? zone : 0;
            image.south = south;
            image.datum = datum;
        } else if (!unread.empty()) {
            unreadPrj();
        }
    }
    if (image.crsKind == 1) image.info += " | lat/long";
    else if (image.crsKind == 2) image.info += " | UTM " + std::to_string(image.zone) + (image.south ? "S" : "N");
    // Comes last, so a file refused for lack of a position does not pay for the halved levels.
    buildPyramid(image);
    return true;
}

} // namespace kz
