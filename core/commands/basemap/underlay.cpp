// The picture under the 2D drawing of the model: base-map tiles (Web Mercator) and the visible
// orthophotos (their own georeference) warped into the view through a grid of reprojected
// points every 32 device pixels, composed in one buffer and handed to the painter once; and the
// credits box with the source's attribution and the engine's status.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/basemap/image_address.h"
#include "core/commands/basemap/underlay_buffer.h"
#include "core/commands/ortho/orthophoto_list.h"
#include "core/imagery/base_map_settings.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/base/split_ranges.h"
#include "core/imagery/base_map_engine.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

constexpr int kCell = 32;
constexpr size_t kRowsPerThread = 96; // rows of the underlay each thread fills at least
constexpr long long kMaxViewTiles = 160;

struct Grid {
    int cols = 0, rows = 0;
    std::vector<Vec2> world;
    std::vector<double> lat, lon;
    std::vector<char> geoOk;
    bool geo = false;
    size_t at(int i, int j) const { return size_t(j) * size_t(cols) + size_t(i); }
    size_t centre() const { return at(cols / 2, rows / 2); }
};

void needGeo(const Document& doc, Grid& g) {
    if (g.geo) return;
    g.lat.assign(g.world.size(), 0);
    g.lon.assign(g.world.size(), 0);
    g.geoOk.assign(g.world.size(), 0);
    for (size_t k = 0; k < g.world.size(); ++k)
        g.geoOk[k] = drawingToGeo(doc, g.world[k].x, g.world[k].y, g.lat[k], g.lon[k]) ? 1 : 0;
    g.geo = true;
}

// Bilinear over one grid cell, across then down.
struct CellLerp {
    double ax, ay, bx, by, cx, cy, dx, dy;
    void at(double fx, double fy, double& x, double& y) const {
        x = (ax * (1 - fx) + bx * fx) * (1 - fy) + (cx * (1 - fx) + dx * fx) * fy;
        y = (ay * (1 - fx) + by * fx) * (1 - fy) + (cy * (1 - fx) + dy * fx) * fy;
    }
};

// Runs fn(c, r, x, y) for every buffer pixel with its interpolated (x, y) from per-point values,
// leaving out the cells whose four corners `skip` (a, b, c, d) rejects: a bilinear cell lies
// within its corners' hull.
template <typename Fn, typename Skip>
void forEachPixel(const Grid& g, const std::vector<double>& px, const std::vector<double>& py, int W, int firstRow,
                  int lastRow, Fn fn, Skip skip) {
    for (int r = firstRow; r < lastRow; ++r) {
        const int j = r / kCell;
        const double fy = double(r % kCell) / kCell;
        for (int i = 0; i * kCell < W; ++i) {
            const size_t a = g.at(i, j), b = g.at(i + 1, j), c = g.at(i, j + 1), d = g.at(i + 1, j + 1);
            if (skip(a, b, c, d)) continue;
            // The row's ends in this cell, then straight across.
            const double lx = px[a] + (px[c] - px[a]) * fy, ly = py[a] + (py[c] - py[a]) * fy;
            const double rx = px[b] + (px[d] - px[b]) * fy, ry = py[b] + (py[d] - py[b]) * fy;
            const int c0 = i * kCell, c1 = std::min(W, c0 + kCell);
            for (int col = c0; col < c1; ++col) {
                const double fx = double(col - c0) / kCell;
                fn(col, r, lx + (rx - lx) * fx, ly + (ry - ly) * fx);
            }
        }
    }
}

// False when nothing was drawn; complete is cleared when a tile the view needs was missing.
// Writes every pixel of buf when it gets as far as the tiles, else none.
bool drawTiles(Editor& ed, BaseMapEngine& engine, const BaseMapSettings& s, Grid& g, uint32_t* buf, int W, int H,
               bool& complete, bool& written) {
    needGeo(ed.doc, g);
    for (char ok : g.geoOk)
        if (!ok) return false;
    const size_t centre = g.centre();
    int z = zoomForResolution(g.lat[centre], ed.viewScale, baseMapMaxZoom(s.source));
    std::vector<double> wx(g.world.size()), wy(g.world.size());
    TileRange range;
    for (;;) {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (size_t k = 0; k < g.world.size(); ++k) {
            const WorldPixel p = lonLatToWorldPixel(g.lat[k], g.lon[k], z);
            wx[k] = p.x;
            wy[k] = p.y;
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return false;
        range.x0 = int(std::floor(x0 / 256));
        range.x1 = int(std::floor(x1 / 256));
        range.y0 = int(std::max(0.0, std::floor(y0 / 256)));
        range.y1 = int(std::min(std::floor(y1 / 256), std::ldexp(1.0, z) - 1));
        if (range.count() <= kMaxViewTiles || z <= 1) break;
        --z;
    }
    if (range.empty()) return false;
    const GatheredTiles tiles = engine.gatherTiles(s.source, z, range);
    complete = tiles.queued == 0;
    written = true;
    const int wide = range.x1 - range.x0 + 1;
    const long long n = 1ll << z;
    // round(alpha x opacity), half away from zero, for every alpha.
    uint8_t alphaOf[256];
    for (int a = 0; a < 256; ++a) alphaOf[a] = uint8_t(std::lround(a * s.opacity));
    // The pixels of a run of a cell row step in fixed point, 16 bits of fraction: a tile is
    // 1 << 24 wide, and the tile of the last pixel is kept while the run stays on it. Every
    // pixel of the buffer is written, so that it needs no clearing first.
    constexpr double kOne = 65536.0;
    // Rows are independent: bands of them are filled side by side.
    std::atomic<bool> anyPixel{false};
    splitRanges(size_t(H), kRowsPerThread, [&](size_t first, size_t last) {
        bool any = false;
        for (int r = int(first); r < int(last); ++r) {
            const int j = r / kCell;
            const double fy = double(r % kCell) / kCell;
            uint32_t* row = buf + size_t(r) * size_t(W);
            int lastTx = INT_MIN, lastTy = INT_MIN;
            const uint32_t* pixels = nullptr;
            int level = 0, uBase = 0, vBase = 0;
            for (int i = 0; i * kCell < W; ++i) {
                const size_t a = g.at(i, j), b = g.at(i + 1, j), c = g.at(i, j + 1), d = g.at(i + 1, j + 1);
                const double lx = wx[a] + (wx[c] - wx[a]) * fy, ly = wy[a] + (wy[c] - wy[a]) * fy;
                const double rx = wx[b] + (wx[d] - wx[b]) * fy, ry = wy[b] + (wy[d] - wy[b]) * fy;
                int64_t X = std::llround(lx * kOne), Y = std::llround(ly * kOne);
                const int64_t dX = std::llround((rx - lx) * (kOne / kCell)), dY = std::llround((ry - ly) * (kOne / kCell));
                const int c0 = i * kCell, c1 = std::min(W, c0 + kCell);
                for (int col = c0; col < c1; ++col, X += dX, Y += dY) {
                    const int tx = int(X >> 24), ty = int(Y >> 24);
                    if (tx != lastTx || ty != lastTy) {
                        lastTx = tx;
                        lastTy = ty;
                        pixels = nullptr;
                        if (tx < range.x0 || tx > range.x1 || ty < range.y0 || ty > range.y1) {
                            row[col] = 0;
                            continue;
                        }
                        const TileSlot& slot = tiles.slots[size_t(ty - range.y0) * size_t(wide) + size_t(tx - range.x0)];
                        pixels = slot.pixels;
                        level = slot.level;
                        if (level > 0) {
                            const int m = (1 << level) - 1;
                            const int xw = int(((tx % n) + n) % n);
                            uBase = (xw & m) << 8;
                            vBase = (ty & m) << 8;
                        }
                    }
                    if (!pixels) {
                        row[col] = 0;
                        continue;
                    }
                    int u = int(X >> 16) & 255, v = int(Y >> 16) & 255;
                    if (level > 0) {
                        u = (uBase + u) >> level;
                        v = (vBase + v) >> level;
                    }
                    const uint32_t colour = pixels[size_t(v) * 256 + size_t(u)];
                    const uint32_t alpha = alphaOf[colour >> 24];
                    row[col] = alpha == 0 ? 0 : (colour & 0x00FFFFFFu) | (alpha << 24);
                    any = any || alpha != 0;
                }
            }
        }
        if (any) anyPixel.store(true, std::memory_order_relaxed);
    });
    return anyPixel.load();
}

// The weights of one blend of an image alpha over a buffer alpha (straight alpha): out alpha =
// ad (1 - as) + as, each channel (below ad (1 - as) + colour as) / out alpha. Pixels in a row
// mostly share both alphas, so the last pair's weights are kept.
struct BlendWeights {
    uint32_t key = 0xFFFFFFFFu;
    double below = 0, image = 0;
    uint32_t alpha = 0;
    void set(uint32_t belowAlpha, uint32_t imageAlpha, double as) {
        key = (belowAlpha << 8) | imageAlpha;
        const double keep = belowAlpha * (1.0 / 255) * (1 - as);
        const double out = keep + as;
        below = keep / out;
        image = as / out;
        const double a = out * 255 + 0.5;
        alpha = uint32_t(a > 255 ? 255 : a);
    }
};

inline uint32_t blendOver(uint32_t below, uint32_t colour, const BlendWeights& w) {
    auto channel = [&](int shift) {
        const double v = double((below >> shift) & 0xFF) * w.below + double((colour >> shift) & 0xFF) * w.image + 0.5;
        return uint32_t(v > 255 ? 255 : v) << shift;
    };
    return (w.alpha << 24) | channel(16) | channel(8) | channel(0);
}

bool drawOrthophoto(Editor& ed, const GeoImage& image, double opacity, Grid& g, uint32_t* buf, int W, int H) {
    if (image.levels.empty() || image.width <= 0 || image.height <= 0) return false;
    const ImageAddress a = imageAddress(ed.doc, image);
    if (!a.valid) return false;
    std::vector<double> pc(g.world.size()), pr(g.world.size());
    double cmin = 1e300, cmax = -1e300, rmin = 1e300, rmax = -1e300;
    for (size_t k = 0; k < g.world.size(); ++k) {
        double x = 0, y = 0;
        if (!drawingToImageXY(ed.doc, a, g.world[k].x, g.world[k].y, x, y)) return false;
        imageXYToPixel(a, x, y, pc[k], pr[k]);
        cmin = std::min(cmin, pc[k]);
        cmax = std::max(cmax, pc[k]);
        rmin = std::min(rmin, pr[k]);
        rmax = std::max(rmax, pr[k]);
    }
    if (cmax < 0 || rmax < 0 || cmin > image.width || rmin > image.height) return false;
    const size_t centre = g.centre(), right = centre + 1;
    const double s = std::hypot(pc[right] - pc[centre], pr[right] - pr[centre]);
    const double f = double(image.width) / std::max(1, image.levels[0].width);
    size_t level = 0;
    while (level + 1 < image.levels.size() && (s / kCell) / (f * std::ldexp(1.0, int(level) + 1)) >= 1) ++level;
    const Raster& L = image.levels[level];
    if (L.width <= 0 || L.height <= 0 || L.pixels.size() < size_t(L.width) * size_t(L.height)) return false;
    const double sx = double(L.width) / image.width, sy = double(L.height) / image.height;
    // The image's alpha as a fraction and as a byte, for every alpha of its pixels.
    double asOf[256];
    uint32_t asByte[256];
    for (int al = 0; al < 256; ++al) {
        asOf[al] = al / 255.0 * opacity;
        asByte[al] = uint32_t(std::lround(asOf[al] * 255));
    }
    const double iw = image.width, ih = image.height;
    // Rows are independent: bands of them are blended side by side.
    std::atomic<bool> anyPixel{false};
    splitRanges(size_t(H), kRowsPerThread, [&](size_t first, size_t last) {
        BlendWeights weights;
        bool any = false;
        forEachPixel(g, pc, pr, W, int(first), int(last), [&](int c, int r, double col, double row) {
            if (col < 0 || row < 0 || col >= iw || row >= ih) return;
            const int lx = std::min(int(col * sx), L.width - 1), ly = std::min(int(row * sy), L.height - 1);
            const uint32_t colour = L.pixels[size_t(ly) * size_t(L.width) + size_t(lx)];
            const uint32_t al = colour >> 24;
            if (al == 0 || asOf[al] <= 0.002) return;
            uint32_t& out = buf[size_t(r) * size_t(W) + size_t(c)];
            const uint32_t belowAlpha = out >> 24;
            any = true;
            if (belowAlpha == 0) {
                out = (colour & 0x00FFFFFFu) | (asByte[al] << 24);
                return;
            }
            if (weights.key != ((belowAlpha << 8) | al)) weights.set(belowAlpha, al, asOf[al]);
            out = blendOver(out, colour, weights);
        }, [&](size_t k0, size_t k1, size_t k2, size_t k3) {
            const double c0 = std::min({pc[k0], pc[k1], pc[k2], pc[k3]}), c1 = std::max({pc[k0], pc[k1], pc[k2], pc[k3]});
            const double r0 = std::min({pr[k0], pr[k1], pr[k2], pr[k3]}), r1 = std::max({pr[k0], pr[k1], pr[k2], pr[k3]});
            return c1 < 0 || r1 < 0 || c0 >= iw || r0 >= ih;
        });
        if (any) anyPixel.store(true, std::memory_order_relaxed);
    });
    return anyPixel.load();
}

bool modelShown(const Editor& ed) { return ed.paperSpace.currentSheet < 0 && !ed.view3dActive; }

} // namespace

void Editor::drawBaseMap(Painter& painter, double x, double y, double width, double height) {
    if (!modelShown(*this)) return;
    const BaseMapSettings s = readBaseMapSettings(doc);
    std::vector<OrthophotoRef> photos = readOrthophotoList(doc);
    photos.erase(std::remove_if(photos.begin(), photos.end(), [](const OrthophotoRef& o) { return !o.visible; }),
                 photos.end());
    if (s.source == 0 && photos.empty()) return;
    BaseMapEngine& engine = *baseMapEngine();
    const int W = int(std::ceil(width)), H = int(std::ceil(height));
    if (W <= 0 || H <= 0) return;

    Grid g;
    g.cols = W / kCell + 2;
    g.rows = H / kCell + 2;
    g.world.resize(size_t(g.cols) * size_t(g.rows));
    for (int j = 0; j < g.rows; ++j)
        for (int i = 0; i < g.cols; ++i) g.world[g.at(i, j)] = screenToWorld({x + kCell * i, y + kCell * j});

    // Everything the picture is made from: where each grid point of the view lies, the drawing's
    // coordinate system, the sources and their opacities, and the engine's tiles and images,
    // whose every arrival or departure its change count follows.
    const std::vector<std::string> paths = [&] {
        std::vector<std::string> out;
        for (const OrthophotoRef& ref : photos) out.push_back(resolveImagePath(doc, ref));
        return out;
    }();
    FnvWords key;
    key.u64(uint64_t(W));
    key.u64(uint64_t(H));
    for (const Vec2& p : g.world) {
        key.f64(p.x);
        key.f64(p.y);
    }
    key.i64(doc.utmZone);
    key.u64(doc.utmSouth);
    if (auto crs = doc.meta.find("CRS:DEF"); crs != doc.meta.end()) key.str(crs->second);
    key.i64(s.source);
    key.f64(s.opacity);
    for (size_t k = 0; k < photos.size(); ++k) {
        key.str(paths[k]);
        key.f64(photos[k].opacity);
    }
    key.u64(uint64_t(reinterpret_cast<uintptr_t>(&engine)));
    key.u64(engine.changeCount());
    if (const uint32_t* kept = composedUnderlay(W, H, key.value)) {
        painter.image(kept, W, H, x, y, W, H);
        return;
    }

    uint32_t* buf = underlayBuffer(W, H, false);
    bool drawn = false, complete = true, cleared = false;
    if (s.source != 0 && doc.utmZone >= 1 && doc.utmZone <= 60)
        drawn = drawTiles(*this, engine, s, g, buf, W, H, complete, cleared);
    if (!cleared) std::fill(buf, buf + size_t(W) * size_t(H), 0u);
    for (size_t k = 0; k < photos.size(); ++k) {
        const std::shared_ptr<const GeoImage> image = engine.orthophotos.find(paths[k]);
        if (!image) {
            engine.orthophotos.request(baseMaps.engine, paths[k]);
            complete = false;
            continue;
        }
        if (drawOrthophoto(*this, *image, photos[k].opacity, g, buf, W, H)) drawn = true;
    }
    // A picture still waiting for tiles or images is made again at the next frame, which asks
    // for them again.
    if (drawn && complete) keepComposedUnderlay(key.value);
    if (drawn) painter.image(buf, W, H, x, y, W, H);
}

void Editor::drawBaseMapCredits(Painter& painter) {
    if (!modelShown(*this)) return;
    const BaseMapSettings s = readBaseMapSettings(doc);
    std::string left;
    if (s.source != 0)
        left = doc.utmZone < 1 ? "Mapa de fundo: defina o fuso UTM do desenho (comando UTM)" : baseMapAttribution(s.source);
    BaseMapEngine* engine = baseMaps.engine.get();
    if (s.source == 0 && !engine) return;
    std::string right;
    if (engine) {
        right = engine->statusText();
        for (const OrthophotoRef& ref : readOrthophotoList(doc)) {
            if (!ref.visible) continue;
            const std::string path = resolveImagePath(doc, ref);
            const std::string failure = engine->orthophotos.failure(path);
            if (!failure.empty()) {
                right = "ortofoto: " + failure;
                break;
            }
            if (engine->orthophotos.isLoading(path)) right = "carregando ortofoto...";
        }
    }
    if (left.empty() && right.empty()) return;
    const std::string text = !left.empty() && !right.empty() ? right + "   |   " + left : right.empty() ? left : right;
    const double tw = painter.textWidth(text, 9.5);
    const double R = windowWidth - (rightPanel ? layout.rightPanelWidth : 30.0);
    const double L = (panel ? panelW : 30.0) + 4;
    const double bx = std::max(L, R - (12 + tw) - 6), by = windowHeight - layout.bottomBandHeight - 18;
    painter.fillRect(bx, by, 12 + tw, 15, 0xbe120e0cu);
    painter.text(bx + 6, by + 11.5, text, 9.5, 0, 0xffe8e4e1u);
}

} // namespace kz
