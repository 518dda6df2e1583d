/*
 * Draws the editor's background map and its credits into a painter that records them, then
 * compares pixels, boxes and texts with values worked out independently. The drawing tests share
 * an engine with the editor and put tiles or orthophotos into it directly, so the picture depends
 * on known input. Tiles coded with their own position turn a projection error into a number of
 * pixels. Settings go through the document's metadata, either written directly or by accepting the
 * MAPAFUNDO dialog, whose messages, stored keys and undo are checked as well. A composed picture
 * is kept between draws, so tests that need a fresh one must discard it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/commands/basemap/underlay_buffer.h"
#include "core/commands/ortho/orthophoto_list.h"
#include "core/imagery/base_map_settings.h"
#include "core/coords/transverse_mercator.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/geometry/base/split_ranges.h"
#include "core/host/host.h"
#include "core/host/secret_protector.h"
#include "core/imagery/base_map_engine.h"
#include "core/imagery/tiles/tile_math.h"
#include "core/paint/painter.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"
#include "support/work_threads.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

// Takes the one image of a paint, and the boxes and texts of the credits.
struct ImagePainter : kz::Painter {
    void clear(uint32_t) override {}
    void setPen(uint32_t, double, bool) override {}
    void line(double, double, double, double) override {}
    void polyline(const std::vector<kz::Vec2>&, bool) override {}
    void fillRect(double x, double y, double w, double h, uint32_t c) override { rects.push_back({x, y, w, h, c}); }
    void fillPolygon(const std::vector<kz::Vec2>&, uint32_t) override {}
    void text(double x, double y, const std::string& t, double size, double, uint32_t c) override {
        texts.push_back({x, y, size, c, t});
    }
    // Half the text size per byte, so expected box widths can be computed by hand: 100 bytes at
    // size 9.5 measure 475. Bytes are counted, not characters.
    double textWidth(const std::string& t, double size) override { return double(t.size()) * size * 0.5; }
    bool image(const uint32_t* px, int w, int h, double x, double y, double dw, double dh) override {
        // Counts across draws while the other fields hold just the latest image. A draw that
        // paints nothing leaves the previous pixels in place, so a reused painter must be checked
        // through this count.
        ++images;
        width = w;
        height = h;
        at = {x, y, dw, dh};
        // Copied, so a test can still compare this frame after the drawing code has composed
        // another one.
        pixels.assign(px, px + size_t(w) * h);
        return true;
    }
    struct Rect {
        double x, y, w, h;
        uint32_t colour;
    };
    struct Text {
        double x, y, size;
        uint32_t colour;
        std::string text;
    };
    std::vector<Rect> rects;
    std::vector<Text> texts;
    int images = 0, width = 0, height = 0;
    Rect at{};
    std::vector<uint32_t> pixels;
};

// Seals by turning the bytes around: enough to show that nothing is stored readable.
struct ReversingProtector : kz::SecretProtector {
    bool protect(const std::string& plain, std::string& sealed) override {
        // "g-key" is stored as "yek-g", so a search for the plain text fails while unprotect still
        // restores it.
        sealed.assign(plain.rbegin(), plain.rend());
        return true;
    }
    bool unprotect(const std::string& sealed, std::string& plain) override {
        plain.assign(sealed.rbegin(), sealed.rend());
        return true;
    }
};

// Host with switchable answers: a test sets maps to choose whether downloads are possible, and the
// fixture points config at a file in its temporary folder.
struct DialogHost : kz::Host {
    bool hasFileDialogs() override { return true; }
    bool canDownloadMaps() override { return maps; }
    std::string configPath() override { return config; }
    bool maps = false;
    std::string config;
};

// Session looking at a fixed spot in UTM zone 23 south. The engine is new for every test, so
// tiles, orthophotos and queued requests do not carry over.
class BaseMapView : public CommandSession {
protected:
    void SetUp() override {
        CommandSession::SetUp();
        ed->doc.utmZone = 23;
        ed->doc.utmSouth = true;
        ed->viewCenter = {333500, 7394500};
        // So one screen pixel covers 0.5 m. The zoom computations in the tests repeat this 2 as a
        // literal and must change with it.
        ed->viewScale = 2; // pixels per metre
        engine = std::make_shared<kz::BaseMapEngine>();
        // The editor and the fixture hold the same engine: what a test puts in is what the drawing
        // finds, and the queue can be read back.
        ed->baseMaps.engine = engine;
    }
    // A tile whose every pixel names its own world pixel at zoom z (12 bits each way, mod 4096).
    void putCodedTiles(int source, int z, const kz::TileRange& r) {
        // Both ends of the range are included, so cx - 3 to cx + 3 gives 7 tiles a side.
        for (int ty = r.y0; ty <= r.y1; ++ty)
            for (int tx = r.x0; tx <= r.x1; ++tx) {
                kz::BaseMapTile t;
                t.state = kz::BaseMapTile::kReady;
                // 256 x 256 pixels, stored row by row.
                t.pixels.resize(65536);
                // The column code sits in bits 12 to 23 and the row code in bits 0 to 11, under an
                // opaque alpha. For tx = 17 and u = 5 the world column is 4357, stored as 4357 -
                // 4096 = 261.
                for (int v = 0; v < 256; ++v)
                    for (int u = 0; u < 256; ++u)
                        t.pixels[size_t(v) * 256 + u] = 0xFF000000u | (uint32_t((tx * 256 + u) & 4095) << 12) |
                            uint32_t((ty * 256 + v) & 4095);
                engine->putTile(kz::tileKey(source, z, tx, ty), std::move(t));
            }
    }
    std::shared_ptr<kz::BaseMapEngine> engine;
};

TEST_F(BaseMapView, NothingWithoutASourceOrOrthophoto) {
    ed->baseMaps.engine.reset();
    ImagePainter p;
    ed->drawBaseMap(p, 0, 0, 200, 100);
    ed->drawBaseMapCredits(p);
    EXPECT_EQ(p.images, 0);
    EXPECT_TRUE(p.rects.empty());
    // Drawing and credits must not create an engine as a side effect when there is nothing to
    // show.
    EXPECT_FALSE(ed->baseMaps.engine);
}

// The grid-interpolated underlay against projecting every pixel on its own.
TEST_F(BaseMapView, UnderlayMatchesPerPixelReprojection) {
    kz::writeBaseMapSettings(ed->doc, {1, 1.0});
    const double x0 = 40, y0 = 30;
    const int W = 150, H = 90;
    // The zoom and range the underlay will take: coded tiles over a generous range.
    double lat = 0, lon = 0;
    ASSERT_TRUE(kz::drawingToGeo(ed->doc, 333500, 7394500, lat, lon));
    // Must give the zoom the drawing itself picks. At another level the coded tiles would not be
    // the ones looked up, and the comparison below would lose its meaning.
    const int z = kz::zoomForResolution(lat, 2, 19);
    const kz::WorldPixel c = kz::lonLatToWorldPixel(lat, lon, z);
    const int cx = int(c.x / 256), cy = int(c.y / 256);
    putCodedTiles(1, z, {cx - 3, cy - 3, cx + 3, cy + 3});
    ImagePainter p;
    ed->drawBaseMap(p, x0, y0, W, H);
    ASSERT_EQ(p.images, 1);
    ASSERT_EQ(p.width, W);
    ASSERT_EQ(p.height, H);
    EXPECT_EQ(p.at.x, x0);
    int worst = 0;
    // Every third row and column: 30 x 50 = 1500 samples.
    for (int r = 0; r < H; r += 3)
        for (int col = 0; col < W; col += 3) {
            const kz::Vec2 w = ed->screenToWorld({x0 + col, y0 + r});
            double la = 0, lo = 0;
            ASSERT_TRUE(kz::drawingToGeo(ed->doc, w.x, w.y, la, lo));
            const kz::WorldPixel e = kz::lonLatToWorldPixel(la, lo, z);
            const uint32_t got = p.pixels[size_t(r) * W + col];
            // A pixel without a tile would fail here, before its code bits are read as a position.
            ASSERT_EQ(got >> 24, 255u);
            const int gx = int((got >> 12) & 4095), gy = int(got & 4095);
            const int dx = std::abs(gx - (int(std::floor(e.x)) & 4095)), dy = std::abs(gy - (int(std::floor(e.y)) & 4095));
            // Codes wrap at 4096, so the shorter way round counts: 4095 against 0 differs by 4095
            // one way and by 1 the other, and 1 is taken.
            worst = std::max({worst, std::min(dx, 4096 - dx), std::min(dy, 4096 - dy)});
        }
    // One pixel is allowed because interpolated positions may round to the neighbour of the
    // exactly projected one.
    EXPECT_LE(worst, 1);
}

TEST_F(BaseMapView, OpacityAncestorsAndQueuedTiles) {
    kz::writeBaseMapSettings(ed->doc, {2, 0.5});
    double lat = 0, lon = 0;
    ASSERT_TRUE(kz::drawingToGeo(ed->doc, 333500, 7394500, lat, lon));
    const int z = kz::zoomForResolution(lat, 2, 20);
    // One zoom level up, where a tile pixel covers 2 x 2 pixels of level z.
    const kz::WorldPixel c = kz::lonLatToWorldPixel(lat, lon, z - 1);
    const int cx = int(c.x / 256), cy = int(c.y / 256);
    // Only the parents are there: they stand in, enlarged, while the tiles are asked for.
    putCodedTiles(2, z - 1, {cx - 2, cy - 2, cx + 2, cy + 2});
    ImagePainter p;
    ed->drawBaseMap(p, 0, 0, 64, 64);
    ASSERT_EQ(p.images, 1);
    // 0.5 x 255 = 127.5, rounded up to 128.
    EXPECT_EQ(p.pixels[0] >> 24, 128u);
    // Standing in for a tile must not stop the request for the real one.
    EXPECT_GT(engine->queueLength(), 0u);
    const kz::Vec2 w = ed->screenToWorld({10, 10});
    double la = 0, lo = 0;
    ASSERT_TRUE(kz::drawingToGeo(ed->doc, w.x, w.y, la, lo));
    const kz::WorldPixel parent = kz::lonLatToWorldPixel(la, lo, z - 1);
    const uint32_t got = p.pixels[10 * 64 + 10];
    // Opacity touches the alpha byte and leaves the colour bits as coded, so the position can
    // still be read. There is no wrap-around here, so the test point has to stay away from
    // multiples of 4096.
    EXPECT_NEAR(double((got >> 12) & 4095), std::fmod(parent.x, 4096), 1.5);
    EXPECT_NEAR(double(got & 4095), std::fmod(parent.y, 4096), 1.5);
    kz::writeBaseMapSettings(ed->doc, {2, 0.05});
    ed->drawBaseMap(p, 0, 0, 64, 64);
    // 0.05 x 255 = 12.75, rounded to 13.
    EXPECT_EQ(p.pixels[0] >> 24, 13u);
}

// A view drawn again unchanged takes the picture it composed last; every change of what the
// picture is made from composes it again. Each frame is checked against a picture composed
// afresh, so that a kept picture left stale by a change fails whatever the change was.
TEST_F(BaseMapView, KeptPictureFollowsEveryChangeOfWhatItIsMadeOf) {
    kz::writeBaseMapSettings(ed->doc, {1, 1.0});
    double lat = 0, lon = 0;
    ASSERT_TRUE(kz::drawingToGeo(ed->doc, 333500, 7394500, lat, lon));
    const int z = kz::zoomForResolution(lat, 2, 19);
    const kz::WorldPixel c = kz::lonLatToWorldPixel(lat, lon, z);
    const int cx = int(c.x / 256), cy = int(c.y / 256);
    putCodedTiles(1, z, {cx - 3, cy - 3, cx + 3, cy + 3});
    // Source 2 needs tiles too, because a later step switches to it.
    putCodedTiles(2, z, {cx - 3, cy - 3, cx + 3, cy + 3});
    // The order of the draws matters. The first may take whatever the previous step left behind,
    // the second has to compose because the kept picture was discarded in between, and the third
    // repeats the second with nothing changed.
    auto frame = [&](const char* what) {
        SCOPED_TRACE(what);
        ImagePainter shown, fresh;
        ed->drawBaseMap(shown, 10, 20, 120, 80);
        kz::underlayBuffer(1, 1); // forgets the kept picture
        ed->drawBaseMap(fresh, 10, 20, 120, 80);
        EXPECT_EQ(shown.images, 1);
        EXPECT_EQ(fresh.images, 1);
        EXPECT_EQ(shown.pixels, fresh.pixels);
        ed->drawBaseMap(shown, 10, 20, 120, 80);
        EXPECT_EQ(shown.pixels, fresh.pixels) << "drawn again unchanged";
        return shown.pixels;
    };
    const std::vector<uint32_t> first = frame("first");
    ed->viewCenter.x += 3;
    // Shows that moving the view really alters the pixels; equality with a fresh picture alone
    // would also hold if nothing ever changed.
    EXPECT_NE(frame("view moved"), first);
    ASSERT_FALSE(first.empty());
    ed->viewScale *= 1.01;
    frame("view zoomed");
    ed->planRotation = 0.1;
    frame("plan turned");
    kz::writeBaseMapSettings(ed->doc, {1, 0.5});
    frame("opacity");
    kz::writeBaseMapSettings(ed->doc, {2, 0.5});
    frame("source");
    kz::BaseMapTile t;
    t.state = kz::BaseMapTile::kReady;
    t.pixels.assign(65536, 0xFF102030u);
    // The tile is passed by copy, not moved, because the same one is stored 49 times.
    for (int ty = cy - 3; ty <= cy + 3; ++ty)
        for (int tx = cx - 3; tx <= cx + 3; ++tx) engine->putTile(kz::tileKey(2, z, tx, ty), t);
    const std::vector<uint32_t> replaced = frame("tiles replaced");
    ASSERT_FALSE(replaced.empty());
    // The colour of the new tiles, with the alpha of opacity 0.5: 128 is 0x80.
    EXPECT_EQ(replaced[0], 0x80102030u);
}

TEST_F(BaseMapView, NoZoneNoTilesAndTheBoxSaysWhy) {
    kz::writeBaseMapSettings(ed->doc, {1, 1.0});
    ed->doc.utmZone = 0;
    ImagePainter p;
    ed->drawBaseMap(p, 0, 0, 64, 64);
    EXPECT_EQ(p.images, 0);
    // Without a zone the view has no place on the globe, so no tile may be requested either.
    EXPECT_EQ(engine->queueLength(), 0u);
    ed->drawBaseMapCredits(p);
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_EQ(p.texts[0].text, "Mapa de fundo: defina o fuso UTM do desenho (comando UTM)");
}

TEST_F(BaseMapView, CreditsBoxStatusThenAttribution) {
    kz::writeBaseMapSettings(ed->doc, {1, 1.0});
    ed->windowWidth = 1400;
    ed->windowHeight = 860;
    ImagePainter p;
    ed->drawBaseMap(p, 0, 0, 300, 200); // queues the view's tiles
    ed->drawBaseMapCredits(p);
    ASSERT_EQ(p.rects.size(), 1u);
    ASSERT_EQ(p.texts.size(), 1u);
    const std::string status = engine->statusText();
    // An empty status would leave nothing in front of the separator, so the test stops here if the
    // draw above queued no work.
    ASSERT_NE(status, "");
    const std::string text = status + "   |   " + kz::baseMapAttribution(1);
    EXPECT_EQ(p.texts[0].text, text);
    const double tw = double(text.size()) * 9.5 * 0.5;
    // The right limit is the right panel's edge when that panel is shown, otherwise a 30 unit
    // margin.
    const double R = ed->windowWidth - (ed->rightPanel ? ed->layout.rightPanelWidth : 30.0);
    // The box ends 6 units before the right limit, but its left edge is held at least 4 units
    // right of the left panel or margin. The width is the text plus 6 units of padding on both
    // sides.
    EXPECT_DOUBLE_EQ(p.rects[0].x, std::max((ed->panel ? ed->panelW : 30.0) + 4, R - (12 + tw) - 6));
    EXPECT_DOUBLE_EQ(p.rects[0].y, ed->windowHeight - ed->layout.bottomBandHeight - 18);
    EXPECT_DOUBLE_EQ(p.rects[0].w, 12 + tw);
    EXPECT_DOUBLE_EQ(p.rects[0].h, 15);
    EXPECT_EQ(p.rects[0].colour, 0xbe120e0cu);
    EXPECT_DOUBLE_EQ(p.texts[0].x, p.rects[0].x + 6);
    EXPECT_DOUBLE_EQ(p.texts[0].y, p.rects[0].y + 11.5);
    EXPECT_EQ(p.texts[0].colour, 0xffe8e4e1u);
    // A narrow window: the box never starts left of the left panel.
    ed->windowWidth = 500;
    // Cleared so that index 0 is the box of the next draw.
    p.rects.clear();
    ed->drawBaseMapCredits(p);
    EXPECT_DOUBLE_EQ(p.rects[0].x, (ed->panel ? ed->panelW : 30.0) + 4);
}

// A 100 x 100 m orthophoto at 1 m per pixel, one colour, in a UTM zone.
std::shared_ptr<kz::GeoImage> flatPhoto(double e, double n, int zone, uint32_t colour) {
    auto image = std::make_shared<kz::GeoImage>();
    kz::Raster r;
    r.width = r.height = 100;
    r.pixels.assign(10000, colour);
    image->levels.push_back(r);
    image->width = image->height = 100;
    // Origin and steps per column and row: pixel (col, row) lies at (e + col, n - row). (e, n) is
    // therefore the top left corner, and callers pass centre - 50 and centre + 50 to centre the
    // photo.
    const double t[6] = {e, 1, 0, n, 0, -1};
    for (int i = 0; i < 6; ++i) image->transform[i] = t[i];
    image->crsKind = 2;
    image->zone = zone;
    image->south = true;
    return image;
}

// A view tall enough to be filled and blended in bands side by side gives the picture it gives on
// one thread, with a plan rotation so that each band's rows cross tiles differently, and an
// orthophoto at half over the tiles.
TEST_F(BaseMapView, BandsFilledSideBySideGiveThePictureOfOneThread) {
    kz::writeBaseMapSettings(ed->doc, {1, 0.8});
    ed->planRotation = 0.3;
    ed->viewAnchored = true; // the view's centre in the middle of the 500 x 700 area
    ed->viewAnchor = {250, 350};
    double lat = 0, lon = 0;
    ASSERT_TRUE(kz::drawingToGeo(ed->doc, 333500, 7394500, lat, lon));
    const int z = kz::zoomForResolution(lat, 2, 19);
    const kz::WorldPixel c = kz::lonLatToWorldPixel(lat, lon, z);
    const int cx = int(c.x / 256), cy = int(c.y / 256);
    // One tile more on each side than the other tests use, as this view is larger and turned.
    putCodedTiles(1, z, {cx - 4, cy - 4, cx + 4, cy + 4});
    const kz::Vec2 centre = ed->viewCenter;
    engine->orthophotos.publish(*engine, "C:/a.tif", flatPhoto(centre.x - 50, centre.y + 50, 23, 0xFF00FF00u));
    kz::writeOrthophotoList(ed->doc, {{"C:/a.tif", 0.5, true}});
    std::vector<uint32_t> pictures[2];
    // The single thread run comes first and fills slot 0, the reference. Without discarding the
    // kept picture before each run, the second could be handed the first one's result and the
    // comparison would prove nothing.
    for (const unsigned threads : {1u, 7u}) {
        kz::underlayBuffer(1, 1); // forgets the kept picture
        ImagePainter p;
        kztest::atWorkThreads(threads, [&] { ed->drawBaseMap(p, 0, 0, 500, 700); });
        ASSERT_EQ(p.images, 1) << threads;
        pictures[threads == 1 ? 0 : 1] = p.pixels;
    }
    ASSERT_EQ(pictures[0].size(), size_t(500) * 700);
    EXPECT_EQ(pictures[0], pictures[1]);
    // Two entirely empty pictures would also be equal, so at least one pixel has to be drawn.
    EXPECT_NE(std::count(pictures[0].begin(), pictures[0].end(), 0u), ptrdiff_t(pictures[0].size()));
    const kz::Vec2 mid = ed->worldToScreen(centre);
    // Guards the index below. The alpha expected there is 0.9 x 255 = 229.5, rounded up to 230.
    ASSERT_TRUE(mid.x >= 0 && mid.x < 500 && mid.y >= 0 && mid.y < 700);
    // Half of the photo over tiles at 0.8: 0.8 x 0.5 + 0.5 of the alpha.
    EXPECT_EQ(pictures[0][size_t(mid.y) * 500 + size_t(mid.x)] >> 24, 230u) << "the photo over the tiles";
}

TEST_F(BaseMapView, OrthophotosBlendInListOrderAndReproject) {
    // At 1 pixel per metre the 64 x 64 area lies well inside a 100 m photo centred on it. No tile
    // source is set in this test, so whatever is drawn comes from the orthophotos.
    ed->viewScale = 1;
    ed->viewAnchored = true; // the view's centre in the middle of the 64 x 64 area
    ed->viewAnchor = {32, 32};
    const kz::Vec2 centre = ed->viewCenter;
    engine->orthophotos.publish(*engine, "C:/a.tif", flatPhoto(centre.x - 50, centre.y + 50, 23, 0xFFFF0000u));
    engine->orthophotos.publish(*engine, "C:/b.tif", flatPhoto(centre.x - 50, centre.y + 50, 23, 0xFF0000FFu));
    // Publishing makes the photos available; this list decides which are drawn, in what order and
    // at what opacity. Later entries go over earlier ones.
    kz::writeOrthophotoList(ed->doc, {{"C:/a.tif", 1.0, true}, {"C:/b.tif", 0.5, true}});
    ImagePainter p;
    ed->drawBaseMap(p, 0, 0, 64, 64);
    ASSERT_EQ(p.images, 1);
    // The view's middle: red, then blue at half over it.
    const kz::Vec2 mid = ed->worldToScreen(centre);
    const uint32_t got = p.pixels[size_t(mid.y) * 64 + size_t(mid.x)];
    EXPECT_EQ(got, 0xFF800080u); // 127.5 rounds up
    // Alone, at half: alpha 128 over nothing.
    kz::writeOrthophotoList(ed->doc, {{"C:/b.tif", 0.5, true}});
    ed->drawBaseMap(p, 0, 0, 64, 64);
    // Over nothing the colour stays pure blue and the opacity goes into the alpha, unlike the
    // blend over red above, which stays opaque.
    EXPECT_EQ(p.pixels[size_t(mid.y) * 64 + size_t(mid.x)], 0x800000FFu);
    // An image off the view draws nothing.
    const int before = p.images;
    engine->orthophotos.publish(*engine, "C:/far.tif", flatPhoto(centre.x + 5000, centre.y, 23, 0xFF00FF00u));
    kz::writeOrthophotoList(ed->doc, {{"C:/far.tif", 1.0, true}});
    ed->drawBaseMap(p, 0, 0, 64, 64);
    EXPECT_EQ(p.images, before);
    // The same ground in zone 22 coordinates is reprojected onto the drawing's zone 23.
    double lat = 0, lon = 0, e22 = 0, n22 = 0;
    ASSERT_TRUE(kz::drawingToGeo(ed->doc, centre.x, centre.y, lat, lon));
    // Gives the view's centre in zone 22 coordinates, so the photo built around it covers the same
    // ground although its numbers differ from the drawing's.
    kz::utmForwardOnDatum(0, 22, true, lat, lon, e22, n22);
    engine->orthophotos.publish(*engine, "C:/z22.tif", flatPhoto(e22 - 50, n22 + 50, 22, 0xFF00FF00u));
    kz::writeOrthophotoList(ed->doc, {{"C:/z22.tif", 1.0, true}});
    ed->drawBaseMap(p, 0, 0, 64, 64);
    ASSERT_EQ(p.images, before + 1);
    EXPECT_EQ(p.pixels[size_t(mid.y) * 64 + size_t(mid.x)], 0xFF00FF00u);
    // A photo not loaded yet is asked for and drawn later.
    kz::writeOrthophotoList(ed->doc, {{"C:/nao/carregada.tif", 1.0, true}});
    // The draw must return without an image instead of failing on a photo the engine does not
    // have.
    ed->drawBaseMap(p, 0, 0, 64, 64);
    EXPECT_EQ(p.images, before + 1);
}

TEST(BaseMapSettings, StoredTextsAndReadLimits) {
    kz::Editor ed;
    kz::writeBaseMapSettings(ed.doc, {0, 1.0});
    // With no source and full opacity neither key is stored, so the drawing's metadata stays free
    // of them.
    EXPECT_EQ(ed.doc.meta.count("bm.src"), 0u);
    EXPECT_EQ(ed.doc.meta.count("bm.op"), 0u);
    kz::writeBaseMapSettings(ed.doc, {3, 0.65});
    EXPECT_EQ(ed.doc.meta["bm.src"], "3");
    // Opacity is stored with three decimals.
    EXPECT_EQ(ed.doc.meta["bm.op"], "0.650");
    struct Case {
        const char* src;
        const char* op;
        int32_t source;
        double opacity;
    };
    // Stored text is limited on reading: source 12 becomes 9 and -3 becomes 0, opacity 0.01
    // becomes 0.05 and 2 becomes 1. Leading digits count, so "7x" reads as 7, while "abc" ends at
    // the lowest opacity and not at the default.
    const Case cases[] = {{"12", "0.01", 9, 0.05}, {"-3", "2", 0, 1.0}, {"7x", "abc", 7, 0.05}, {"", "0.5", 0, 0.5}};
    for (const Case& c : cases) {
        ed.doc.meta["bm.src"] = c.src;
        ed.doc.meta["bm.op"] = c.op;
        const kz::BaseMapSettings s = kz::readBaseMapSettings(ed.doc);
        EXPECT_EQ(s.source, c.source) << c.src;
        EXPECT_DOUBLE_EQ(s.opacity, c.opacity) << c.op;
    }
}

// Session with a host, a protector and a configuration file of its own, so that accepting the
// dialog writes to the temporary folder.
class BaseMapDialog : public CommandSession {
protected:
    void SetUp() override {
        CommandSession::SetUp();
        ed->host = &host;
        ed->secretProtector = &protector;
        host.config = (folder / "config.ini");
    }
    void TearDown() override {
        // The editor holds plain pointers to members of this fixture, which are destroyed before
        // the base class part. They are cleared first so that the rest of the teardown cannot
        // reach them.
        ed->host = nullptr;
        ed->secretProtector = nullptr;
        CommandSession::TearDown();
    }
    // The command ends at once and leaves its dialog in ed->dialogs, which owns it. The returned
    // reference is valid until that entry is removed. EXPECT is used because ASSERT needs a
    // function returning void.
    kz::Dialog& open() {
        line("MAPAFUNDO");
        EXPECT_FALSE(ed->activeCommand);
        EXPECT_FALSE(ed->dialogs.empty());
        return *ed->dialogs.back();
    }
    // Accepts the last dialog, whatever is passed. It is taken off the list before onOk runs but
    // stays alive until this function returns, so a reference from open() must not be used
    // afterwards.
    void ok(kz::Dialog&) {
        std::unique_ptr<kz::Dialog> taken = std::move(ed->dialogs.back());
        ed->dialogs.pop_back();
        taken->onOk(*ed, *taken);
    }
    TempFolder folder;
    DialogHost host;
    ReversingProtector protector;
};

TEST_F(BaseMapDialog, FieldsTermsAndZone) {
    ed->doc.utmZone = 0;
    kz::Dialog& d = open();
    EXPECT_EQ(d.title, "Mapa de fundo");
    EXPECT_EQ(d.command, "MAPAFUNDO");
    EXPECT_EQ(d.width, 560);
    // Stops here if the count differs, since the fields below are reached by index.
    ASSERT_EQ(d.fields.size(), 9u);
    EXPECT_EQ(d.fields[0].value, "Nenhum");
    EXPECT_EQ(d.fields[0].options.size(), 10u);
    EXPECT_EQ(d.fields[1].value, "100");
    EXPECT_EQ(d.fields[2].value, "Escolha uma fonte para ver os termos.");
    EXPECT_TRUE(d.fields[3].masked && d.fields[4].masked && d.fields[5].masked);
    EXPECT_FALSE(d.fields[6].masked);
    EXPECT_EQ(d.fields[7].value, "nao definido - use o comando UTM");
    EXPECT_EQ(d.fields[8].value, "0");
    d.fields[0].value = kz::baseMapSourceName(7);
    // Assigning a value does not notify the dialog, so the test makes the call itself, with the
    // index of the changed field.
    d.onChange(*ed, d, 0);
    EXPECT_EQ(d.fields[2].value, "So chaves Enterprise (gratuitas encerradas). Validas ate 30/06/2028.");
    d.fields[0].value = "???";
    d.onChange(*ed, d, 0);
    EXPECT_EQ(d.fields[2].value, "Escolha uma fonte para ver os termos.");
    // A drawing in a SAD69 system shows that system, not SIRGAS 2000.
    ed->dialogs.clear();
    // The first dialog has just been destroyed, so d is not used from here on and a new one is
    // opened once the system is set.
    kz::CrsDef sad;
    sad.kind = 0;
    sad.datum = 1;
    sad.setDefaults(-45, -1);
    sad.zone = 23;
    sad.south = true;
    kz::setDrawingCrs(ed->doc, sad);
    kz::Dialog& again = open();
    EXPECT_EQ(again.fields[7].value, kz::drawingCrsText(ed->doc));
    EXPECT_EQ(again.fields[7].value.find("SIRGAS"), std::string::npos) << again.fields[7].value;
}

TEST_F(BaseMapDialog, OkStoresSettingsKeysAndSaysWhatIsMissing) {
    ed->doc.utmZone = 0;
    kz::Dialog& d = open();
    d.fields[0].value = kz::baseMapSourceName(1);
    d.fields[1].value = "65";
    // The blanks around the key and the URL must be trimmed before they are stored.
    d.fields[3].value = "  g-key  ";
    d.fields[6].value = " https://t/{z}/{x}/{y}.png ";
    // Remembers the end of the output, so that since(from) returns just the lines printed by
    // accepting the dialog.
    const size_t from = mark();
    ok(d);
    EXPECT_EQ(ed->bmGoogleKey, "g-key");
    EXPECT_EQ(ed->bmUrl, "https://t/{z}/{x}/{y}.png");
    EXPECT_EQ(ed->doc.meta["bm.src"], "1");
    EXPECT_EQ(ed->doc.meta["bm.op"], "0.650");
    EXPECT_TRUE(ed->modified);
    const std::vector<std::string> lines = since(from);
    // The second line appears because the zone is 0, the third because the host cannot download
    // maps.
    const std::vector<std::string> expected = {
        "Mapa de fundo: OpenStreetMap (ruas), opacidade 65%.",
        "Defina o fuso UTM do desenho (comando UTM) para posicionar o mapa.",
        "Esta plataforma nao baixa mapas da internet: use ortofotos (ORTOFOTO).",
    };
    EXPECT_EQ(lines, expected);
    // Keys and the own URL are in the configuration protected, never readable.
    const std::string config = readWhole(folder / "config.ini");
    EXPECT_NE(config.find("bmGoogleKey="), std::string::npos);
    EXPECT_EQ(config.find("g-key"), std::string::npos);
    EXPECT_EQ(config.find("https://t/{z}"), std::string::npos);
    EXPECT_NE(config.find("bmUrl="), std::string::npos);
    // One undo takes back the stored source.
    line("U");
    EXPECT_EQ(ed->doc.meta.count("bm.src"), 0u);

    // With downloads possible and a zone set, those two notices disappear and the one about the
    // missing key remains. The key stored earlier does not serve this source.
    host.maps = true;
    ed->doc.utmZone = 23;
    kz::Dialog& keyed = open();
    keyed.fields[0].value = kz::baseMapSourceName(8);
    // Not a number: the message reports 100%, unlike unreadable text in the metadata, which reads
    // as the lowest opacity.
    keyed.fields[1].value = "x";
    const size_t at = mark();
    ok(keyed);
    EXPECT_EQ(since(at), (std::vector<std::string>{"Mapa de fundo: Azure Maps imagem (chave), opacidade 100%.",
                                                   "Esta fonte precisa de chave de API: preencha o campo da chave."}));
}

TEST_F(BaseMapDialog, DeletingTheCacheComesFirstEvenWithTheMapOff) {
    // The tile cache lies in "mapas", beside the configuration file. A nested folder is made so
    // that deletion has to remove a whole tree.
    std::filesystem::create_directories(folder.path() / "mapas/osm/1/0");
    kz::Dialog& d = open();
    // Field 8 asks for the deletion. The source stays at "Nenhum", so the deletion has to happen
    // even though no map is switched on.
    d.fields[8].value = "1";
    const size_t from = mark();
    ok(d);
    EXPECT_EQ(since(from), (std::vector<std::string>{"Blocos guardados apagados.", "Mapa de fundo desligado."}));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "mapas/osm"));
}

} // namespace
} // namespace kztest
