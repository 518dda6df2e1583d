/*
 * Checks the tile arithmetic, the base map source table and the loose JSON reader, first with
 * fixed cases and then against tables of reference values. The two check functions hold the
 * comparisons, and each is run twice: on a table committed with the test data, and on one
 * generated on the spot by a shell script when the needed tools are installed. A generated table
 * passes through a temporary folder, is read by the same reader and is finally handed to
 * keepFreshTable. On Windows builds the generating tests skip, so the committed tables alone carry
 * the comparison there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <utility>
#include <vector>
#include <sstream>
#include <string>

#include "core/imagery/tiles/base_map_sources.h"
#include "core/imagery/tiles/json_field.h"
#include "core/imagery/tiles/tile_math.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

TEST(TileMath, FillTileUrl) {
    struct Case {
        const char* tmpl;
        int z, x, y;
        const char* url;
    };
    // `{-y}` counts rows from the bottom: at zoom 3 row 1 becomes 2^3 - 1 - 1 = 6. For `{q}` each
    // digit is the x bit plus twice the y bit, highest bit first: x = 011 and y = 101 give 2, 1,
    // 3. The `{s}` letters fit (x + y) mod 3 over a, b, c: 1 + 1 gives c, 3 + 0 gives a. In
    // `{{z}}` just the inner token is replaced, leaving the outer braces.
    const Case cases[] = {
        {"{z}/{x}/{-y}", 3, 2, 1, "3/2/6"},
        {"{q}", 3, 3, 5, "213"},
        {"{x}-{x}", 3, 4, 0, "4-4"},
        {"{s}", 3, 1, 1, "c"},
        {"{s}.t/{z}/{x}/{y}.png", 5, 3, 0, "a.t/5/3/0.png"},
        {"/{quadkey}?z={z}", 2, 1, 2, "/21?z=2"},
        {"https://h/{z}/{y}/{x}", 12, 1517, 2323, "https://h/12/2323/1517"},
        {"{x}{x}{{z}}", 1, 1, 0, "11{1}"},
    };
    for (const Case& c : cases) EXPECT_EQ(kz::fillTileUrl(c.tmpl, c.z, c.x, c.y), c.url) << c.tmpl;
}

// Both replacements contain the text searched for, so a scan that resumed at the start of the
// replacement would find it again and never finish. The search has to go on after the inserted
// text: three letters become six.
TEST(TileMath, ReplaceAllNeverScansItsReplacement) {
    std::string text = "aaa";
    kz::replaceAll(text, "a", "aa");
    EXPECT_EQ(text, "aaaaaa");
    text = "{x}";
    kz::replaceAll(text, "{x}", "{x}{x}");
    EXPECT_EQ(text, "{x}{x}");
}

TEST(TileMath, QuadkeysAndLimitLatitudes) {
    EXPECT_EQ(kz::tileQuadkey(3, 5, 3), "213");
    EXPECT_EQ(kz::tileQuadkey(0, 0, 0), "");
    // A negative zoom yields an empty key, as zoom 0 does, instead of failing.
    EXPECT_EQ(kz::tileQuadkey(1, 1, -2), "");
    for (int z : {0, 4, 12, 20}) {
        // The world is 256 * 2^z pixels wide, so the tolerance grows with it and stays the same
        // fraction of the world at each zoom.
        const double size = 256.0 * std::ldexp(1.0, z);
        // Web Mercator's square world ends near 85.05 degrees, so latitude 89 has to be held to
        // the edge: y = 0 in the north and y = size in the south, since y grows southward.
        EXPECT_NEAR(kz::lonLatToWorldPixel(89, 10, z).y, 0, 1e-6 * size) << z;
        EXPECT_NEAR(kz::lonLatToWorldPixel(-89, 10, z).y, size, 1e-6 * size) << z;
        EXPECT_DOUBLE_EQ(kz::lonLatToWorldPixel(0, -180, z).x, 0);
    }
}

TEST(TileMath, ZoomForResolution) {
    struct Case {
        double lat, ppm;
        int maxZoom, zoom;
    };
    // At the equator zoom 0 has about 156543 metres per pixel, and log2(156543) is about 17.26,
    // hence 17 for one pixel per metre. At latitude 60 the cosine halves the resolution, which
    // costs one zoom level. The result is capped by maxZoom, but the floor of 1 wins over a cap of
    // 0 or -4, and a scale of 0 also gives 1.
    const Case cases[] = {
        {0, 1, 19, 17}, {0, 1, 17, 17}, {0, 1, 12, 12}, {0, 1, 0, 1}, {0, 1, -4, 1},
        {0, 0, 19, 1},  {0, 1e-9, 19, 1}, {60, 1, 19, 16}, {-23.5, 8, 20, 20}, {0, 1e-5, 19, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(kz::zoomForResolution(c.lat, c.ppm, c.maxZoom), c.zoom) << c.lat << " " << c.ppm;
}

TEST(TileMath, TileKeysOrderBySourceZoomColumnRow) {
    // Column 2^22 - 1 is the last one at zoom 22, so the column needs 22 bits; a narrower field
    // would spill into its neighbours and spoil the values read back.
    const kz::TileKey k = kz::tileKey(9, 22, (1 << 22) - 1, 12345);
    EXPECT_EQ(kz::tileKeySource(k), 9);
    EXPECT_EQ(kz::tileKeyZoom(k), 22);
    EXPECT_EQ(kz::tileKeyX(k), (1 << 22) - 1);
    EXPECT_EQ(kz::tileKeyY(k), 12345);
    // The smaller key has the larger lower-order fields in each of these pairs, so the order holds
    // only if source outranks zoom, zoom outranks column and column outranks row.
    EXPECT_LT(kz::tileKey(1, 20, 9, 9), kz::tileKey(2, 0, 0, 0));
    EXPECT_LT(kz::tileKey(1, 3, 7, 7), kz::tileKey(1, 4, 0, 0));
    EXPECT_LT(kz::tileKey(1, 4, 0, 7), kz::tileKey(1, 4, 1, 0));
}

TEST(BaseMapSources, TableOfTheTenSources) {
    EXPECT_EQ(kz::baseMapSourceName(1), "OpenStreetMap (ruas)");
    EXPECT_EQ(kz::baseMapAttribution(4), "Google Maps  \xC2\xA9 Google");
    // One past the last source and one before the first: an index out of range must give the
    // fallback values, not read outside the table.
    for (int s : {10, -1}) {
        EXPECT_EQ(kz::baseMapSourceName(s), "Nenhum");
        EXPECT_EQ(kz::baseMapAttribution(s), "");
        EXPECT_EQ(kz::baseMapMaxZoom(s), 19);
        EXPECT_FALSE(kz::baseMapNeedsKey(s));
    }
    // The three arrays are indexed by source number, so a source that is added or moved needs its
    // place changed in each of them and in the loop bound.
    const int zooms[] = {19, 19, 20, 19, 21, 21, 21, 20, 19, 22};
    const bool keys[] = {false, false, false, false, true, true, true, true, true, false};
    const bool cached[] = {false, true, true, true, false, false, false, true, true, true};
    for (int s = 0; s < 10; ++s) {
        EXPECT_EQ(kz::baseMapMaxZoom(s), zooms[s]) << s;
        EXPECT_EQ(kz::baseMapNeedsKey(s), keys[s]) << s;
        EXPECT_EQ(kz::baseMapCacheable(s), cached[s]) << s;
    }
    EXPECT_EQ(kz::baseMapAttribution(0), "");
    // Bit 40 and up are set on purpose: the folder name uses just the low 32 bits of the hash,
    // written in hexadecimal.
    EXPECT_EQ(kz::customCacheFolder(0x1234abcdull | (7ull << 40)), "custom_1234abcd");
    // The hash of an empty template: only the eight zero bytes of its length.
    uint64_t h = 1469598103934665603ull;
    // Unsigned arithmetic wraps modulo 2^64, so the overflow in these multiplications is well
    // defined.
    for (int i = 0; i < 8; ++i) h = h * 1099511628211ull;
    EXPECT_EQ(kz::tileUrlHash(""), h);
    EXPECT_NE(kz::tileUrlHash("https://a/{z}/{x}/{y}"), kz::tileUrlHash("https://b/{z}/{x}/{y}"));
}

TEST(JsonField, LooseStringValues) {
    struct Case {
        const char* json;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {R"({"session":"abc","x":1})", "session", "abc"},
        {R"({"session" : "a\"b\\c"})", "session", "a\"b\\c"},
        {R"({"m":"\u0041\u00e9z"})", "m", "Az"},
        {R"({"m":"\u00"})", "m", "00"},
        {R"({"session":)", "session", ""},
        {R"({"session":"cut)", "session", ""},
        {R"({"other":"v"})", "session", ""},
        {R"({"message" 12})", "message", ""},
        {R"({"a":"x\)", "a", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(kz::jsonStringField(c.json, c.key), c.value) << c.json;
}

// World pixels, tiles and quadkeys against PROJ's Web Mercator (the XYZ layout gdal2tiles.py
// --xyz writes).
void checkTileTable(const PeerTable& t) {
    ASSERT_TRUE(t.found);
    // Without a minimum count, an empty table would let the loop below pass without comparing
    // anything.
    ASSERT_GE(t.lines.size(), 9u);
    for (const std::string& line : t.lines) {
        std::istringstream in(line);
        double lat, lon, px, py;
        int z, col, row;
        std::string quadkey;
        // Reading the quadkey needs at least one character, so a row for zoom 0, whose key is
        // empty, would fail here.
        ASSERT_TRUE(in >> lat >> lon >> z >> px >> py >> col >> row >> quadkey) << line;
        const kz::WorldPixel p = kz::lonLatToWorldPixel(lat, lon, z);
        EXPECT_NEAR(p.x, px, 1e-3) << line;
        EXPECT_NEAR(p.y, py, 2e-3) << line;
        EXPECT_EQ(int(std::floor(p.x / 256)), col) << line;
        EXPECT_EQ(int(std::floor(p.y / 256)), row) << line;
        EXPECT_EQ(kz::tileQuadkey(col, row, z), quadkey) << line;
    }
}

TEST(TileMath, AgreesWithProjWebMercator) { checkTileTable(readPeerTable(dataPath("tiles/tile_peer.txt"))); }

TEST(TileMath, AgreesWithTheInstalledProj) {
#ifdef _WIN32
    GTEST_SKIP() << "cs2cs is not reachable under Wine; the committed table stands for it";
#else
    // GTEST_SKIP returns from the test, so nothing below runs without the tool.
    if (!haveTool("cs2cs")) GTEST_SKIP() << "cs2cs (proj-bin) not installed";
    TempFolder scratch;
    const std::string fresh = scratch / "tile_peer.txt";
    ASSERT_EQ(runTool(quoted(dataPath("tiles/make_tile_table.sh").string()) + " " + quoted(fresh)).status, 0);
    checkTileTable(readPeerTable(fresh));
    keepFreshTable(fresh, "tiles/tile_peer.txt");
#endif
}

// The tiles gdal2tiles.py --xyz cuts a raster into are those the raster's corners fall in.
void checkXyzLayout(const PeerTable& t) {
    ASSERT_TRUE(t.found);
    std::vector<std::pair<double, double>> corners;
    std::set<std::tuple<int, int, int>> made;
    for (const std::string& line : t.lines) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "corner") {
            double lat = 0, lon = 0;
            ASSERT_TRUE(in >> lat >> lon) << line;
            corners.push_back({lat, lon});
        } else {
            // The leading word of these rows has already been consumed and is not checked;
            // whatever is not a corner counts as a tile.
            int z = 0, x = 0, y = 0;
            ASSERT_TRUE(in >> z >> x >> y) << line;
            made.insert({z, x, y});
        }
    }
    ASSERT_EQ(corners.size(), 4u);
    std::set<std::tuple<int, int, int>> ours;
    for (int z = 6; z <= 10; ++z) {
        // Start values beyond any world pixel, so the first corner replaces all four.
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (const auto& [lat, lon] : corners) {
            const kz::WorldPixel p = kz::lonLatToWorldPixel(lat, lon, z);
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        // Both ends are inclusive: pixels 300 to 800 cover tiles 1 to 3, as 300 / 256 is 1.17 and
        // 800 / 256 is 3.125.
        for (int y = int(std::floor(y0 / 256)); y <= int(std::floor(y1 / 256)); ++y)
            for (int x = int(std::floor(x0 / 256)); x <= int(std::floor(x1 / 256)); ++x) ours.insert({z, x, y});
    }
    // Comparing whole sets catches a tile too many as well as one missing, and requires the table
    // to hold exactly zooms 6 to 10.
    EXPECT_EQ(ours, made);
}

TEST(TileMath, TilesOfTheGdal2tilesXyzLayout) { checkXyzLayout(readPeerTable(dataPath("tiles/xyz_layout.txt"))); }

TEST(TileMath, TilesOfTheInstalledGdal2tiles) {
#ifdef _WIN32
    GTEST_SKIP() << "gdal2tiles.py is not reachable under Wine; the committed table stands for it";
#else
    if (!haveTool("gdal2tiles.py") || !haveTool("cs2cs")) GTEST_SKIP() << "gdal2tiles.py or cs2cs not installed";
    TempFolder scratch;
    const std::string fresh = scratch / "xyz_layout.txt";
    // The run is kept so that the script's output can be shown if it fails.
    const ToolRun made = runTool(quoted(dataPath("tiles/make_xyz_layout.sh").string()) + " " + quoted(fresh));
    ASSERT_EQ(made.status, 0) << made.out;
    checkXyzLayout(readPeerTable(fresh));
    keepFreshTable(fresh, "tiles/xyz_layout.txt");
#endif
}

} // namespace
} // namespace kztest
