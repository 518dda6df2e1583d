#pragma once
#include <cstdint>
#include <string>

// The XYZ tile scheme of Web Mercator (EPSG:3857): at zoom z the world is 2^z x 2^z tiles of
// 256 x 256 pixels, x counted eastwards from longitude -180, y southwards from latitude
// +85.05112878. Pure and thread-safe.
namespace kz {

struct WorldPixel {
    double x = 0, y = 0;
};

// Latitude first. Longitude is not wrapped; latitudes beyond +-85.05112878 stay on the world's edge.
WorldPixel lonLatToWorldPixel(double latitude, double longitude, int zoom);
// Zoom characters, "0".."3" per level from the coarsest; empty for zoom 0 or less.
std::string tileQuadkey(int x, int y, int zoom);
// Replaces {z}, {x}, {-y} (the TMS row), {y}, {q}, {quadkey} and {s} (a/b/c by (x + y) mod 3).
std::string fillTileUrl(const std::string& tmpl, int zoom, int x, int y);
// Every occurrence, searching on behind each inserted replacement.
void replaceAll(std::string& text, const std::string& what, const std::string& replacement);
// The zoom whose tiles show at most about 1.23 times enlarged at this many output pixels per
// metre: ceil(log2(cos(lat) * 156543.03392804097 * ppm) - 0.3), within 1..max(maxZoom, 1).
int zoomForResolution(double latitude, double pixelsPerMetre, int maxZoom);

// A tile of the engine's table: source << 58 | zoom << 52 | x << 26 | y (x already wrapped).
using TileKey = uint64_t;
inline TileKey tileKey(int source, int zoom, int x, int y) {
    return (uint64_t(source & 63) << 58) | (uint64_t(zoom & 63) << 52) | (uint64_t(x & 0x3FFFFFF) << 26) |
        uint64_t(y & 0x3FFFFFF);
}
inline int tileKeySource(TileKey k) { return int(k >> 58); }
inline int tileKeyZoom(TileKey k) { return int((k >> 52) & 63); }
inline int tileKeyX(TileKey k) { return int((k >> 26) & 0x3FFFFFF); }
inline int tileKeyY(TileKey k) { return int(k & 0x3FFFFFF); }

} // namespace kz
