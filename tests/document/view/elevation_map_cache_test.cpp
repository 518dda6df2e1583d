#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/surface_style.h"
#include "core/document/view/elevation_map_cache.h"
#include "core/document/view/elevation_ramp.h"
#include "core/document/view/elevation_raster.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"
#include "core/paint/null_painter.h"
#include "document/draw_test_support.h"
#include "support/work_threads.h"

using namespace kz;
using kz::test::surveySurface;

namespace {

// Takes images, keeping a copy of the last one, at a device scale the test chooses.
class ImagePainter : public NullPainter {
public:
    bool image(const uint32_t* pixels, int width, int height, double, double, double, double) override {
        last.assign(pixels, pixels + size_t(width) * size_t(height));
        ++images;
        return true;
    }
    double scale() override { return deviceScale; }
    std::vector<uint32_t> last;
    int images = 0;
    double deviceScale = 1;
};

// An n x n grid of 1 m cells whose heights rise to the north-east and ripple.
Surface rippledGrid(int n) {
    Surface s;
    s.id = 7;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            s.vertices.push_back({double(x), double(y), 0.3 * x + 0.2 * y + std::sin(0.7 * x) * 2});
    for (int y = 0; y + 1 < n; ++y)
        for (int x = 0; x + 1 < n; ++x) {
            const int32_t a = y * n + x, b = a + 1, c = a + n + 1, d = a + n;
            s.triangles.insert(s.triangles.end(), {a, b, c, a, c, d});
        }
    return s;
}

class ElevationMapCacheTest : public ::testing::Test {
public:
    ElevationMapCacheTest() {
        test::plainLayout(ed);
        ed.doc.surfaces.push_back(rippledGrid(41));
        surface().buildBorder(); // with its grid index, which a view of part of it paints from
        ed.viewCenter = {20, 20};
        ed.viewScale = 12;
        style().colorScheme = 0;
        style().reliefShading = 1;
        style().elevationMapOpacity = 1;
    }
    ~ElevationMapCacheTest() override { resetProcessState(); }
    SurfaceStyle& style() { return *ed.doc.findSurfaceStyle("Padrao"); }
    Surface& surface() { return ed.doc.surfaces[0]; }
    ElevationMapCache& cache() { return *ed.elevationMaps; }
    void draw() { ed.drawSurfaceRaster(painter, surface(), 0); }
    // The image a cache that has never seen this drawing makes.
    std::vector<uint32_t> coldImage() {
        std::shared_ptr<ElevationMapCache> kept = ed.elevationMaps;
        ed.elevationMaps.reset();
        ImagePainter cold;
        cold.deviceScale = painter.deviceScale;
        ed.drawSurfaceRaster(cold, surface(), 0);
        ed.elevationMaps = kept;
        return cold.last;
    }

    Editor ed;
    ImagePainter painter;
};

// Every change of what the image is made of, one after the other; after each the image equals
// the one a cache that never saw the drawing makes, and the frame after it reuses everything.
TEST_F(ElevationMapCacheTest, SameStampReusesAndEveryInputRebuildsWhatDependsOnIt) {
    struct Row {
        const char* change;
        std::function<void(ElevationMapCacheTest&)> apply;
        int content, shading, image, shift; // stages run by the next frame
    } rows[] = {
        {"nothing", [](ElevationMapCacheTest&) {}, 0, 0, 0, 0},
        {"an unrelated drawing change", [](ElevationMapCacheTest& t) { ++t.ed.documentStamp; }, 1, 0, 0, 0},
        {"pan of whole pixels", [](ElevationMapCacheTest& t) { t.ed.viewCenter.x += 0.5; }, 0, 0, 0, 1},
        {"pan up and left",
         [](ElevationMapCacheTest& t) {
             t.ed.viewCenter += Vec2{-1.25, 0.75};
         },
         0, 0, 0, 1},
        {"pan of part of a pixel", [](ElevationMapCacheTest& t) { t.ed.viewCenter.x += 0.04; }, 0, 0, 1, 0},
        {"pan of more than half the view", [](ElevationMapCacheTest& t) { t.ed.viewCenter.x += 50; }, 0, 0, 0, 1},
        {"pan beyond the view", [](ElevationMapCacheTest& t) { t.ed.viewCenter.y += 60; }, 0, 0, 1, 0},
        {"pan back to the view before", [](ElevationMapCacheTest& t) { t.ed.viewCenter.y -= 60; }, 0, 0, 0, 1},
        {"pan back", [](ElevationMapCacheTest& t) { t.ed.viewCenter.x -= 50; }, 0, 0, 0, 1},
        {"zoom", [](ElevationMapCacheTest& t) { t.ed.viewScale *= 1.25; }, 0, 0, 1, 0},
        {"zoom back", [](ElevationMapCacheTest& t) { t.ed.viewScale /= 1.25; }, 0, 0, 0, 1},
        {"zoom again", [](ElevationMapCacheTest& t) { t.ed.viewScale *= 1.25; }, 0, 0, 0, 1},
        {"zoom in on part of the surface", [](ElevationMapCacheTest& t) { t.ed.viewScale *= 8; }, 0, 0, 1, 0},
        {"pan there",
         [](ElevationMapCacheTest& t) {
             t.ed.viewCenter += Vec2{2.5, -1.5};
         },
         0, 0, 0, 1},
        {"surface edit there",
         [](ElevationMapCacheTest& t) {
             t.ed.pushUndo();
             t.surface().vertices[size_t(20 * 41 + 21)].z += 9;
             t.surface().buildBorder();
             t.ed.markChanged();
         },
         1, 1, 1, 0},
        {"undo", [](ElevationMapCacheTest& t) { t.ed.undo(); }, 1, 1, 1, 0},
        {"zoom out", [](ElevationMapCacheTest& t) { t.ed.viewScale /= 10; }, 0, 0, 1, 0},
        {"plan rotation", [](ElevationMapCacheTest& t) { t.ed.planRotation = 0.3; }, 0, 0, 1, 0},
        {"pan when rotated", [](ElevationMapCacheTest& t) { t.ed.viewCenter.x += 0.9; }, 0, 0, 1, 0},
        {"rotation back", [](ElevationMapCacheTest& t) { t.ed.planRotation = 0; }, 0, 0, 1, 0},
        {"window size", [](ElevationMapCacheTest& t) { t.ed.windowWidth -= 40; }, 0, 0, 1, 0},
        {"device scale", [](ElevationMapCacheTest& t) { t.painter.deviceScale = 2; }, 0, 0, 1, 0},
        {"pan at device scale 2", [](ElevationMapCacheTest& t) { t.ed.viewCenter.y -= 2; }, 0, 0, 0, 1},
        {"surface height",
         [](ElevationMapCacheTest& t) {
             t.surface().vertices[100].z += 3;
             ++t.ed.documentStamp;
         },
         1, 1, 1, 0},
        {"surface triangles",
         [](ElevationMapCacheTest& t) {
             std::swap(t.surface().triangles[0], t.surface().triangles[1]);
             ++t.ed.documentStamp;
         },
         1, 1, 1, 0},
        {"height ramp", [](ElevationMapCacheTest& t) { t.style().colorScheme = 4; }, 0, 0, 1, 0},
        {"slope ramp", [](ElevationMapCacheTest& t) { t.style().colorScheme = kSlopeRamp; }, 0, 1, 1, 0},
        {"bands", [](ElevationMapCacheTest& t) { t.style().elevationBands = 6; }, 0, 0, 1, 0},
        {"opacity", [](ElevationMapCacheTest& t) { t.style().elevationMapOpacity = 0.5; }, 0, 0, 1, 0},
        {"shading", [](ElevationMapCacheTest& t) { t.style().reliefShading = 2; }, 0, 1, 1, 0},
        {"3D exaggeration", [](ElevationMapCacheTest& t) { t.ed.cam3dExaggeration = 2.5; }, 0, 1, 1, 0},
    };
    draw();
    ASSERT_TRUE(ed.elevationMaps);
    EXPECT_EQ(cache().imageBuilds, 1u);
    for (const Row& r : rows) {
        r.apply(*this);
        const uint64_t c0 = cache().contentChecks, s0 = cache().shadingBuilds, i0 = cache().imageBuilds;
        const uint64_t m0 = cache().imageShifts;
        draw();
        EXPECT_EQ(cache().contentChecks - c0, uint64_t(r.content)) << r.change;
        EXPECT_EQ(cache().shadingBuilds - s0, uint64_t(r.shading)) << r.change;
        EXPECT_EQ(cache().imageBuilds - i0, uint64_t(r.image)) << r.change;
        EXPECT_EQ(cache().imageShifts - m0, uint64_t(r.shift)) << r.change;
        EXPECT_EQ(painter.last, coldImage()) << r.change;
        // The frame after it reuses everything.
        const uint64_t i1 = cache().imageBuilds, c1 = cache().contentChecks, m1 = cache().imageShifts;
        draw();
        EXPECT_EQ(cache().imageBuilds, i1) << r.change;
        EXPECT_EQ(cache().imageShifts, m1) << r.change;
        EXPECT_EQ(cache().contentChecks, c1) << r.change;
    }
}

// The image of a view over part of the surface, painted from the triangles its grid index lists
// there, equals the one painted from every triangle (a surface without an index).
TEST_F(ElevationMapCacheTest, PartOfTheSurfaceFromTheGridIndexEqualsAllTriangles) {
    ed.viewScale = 120;
    for (Vec2 centre : {Vec2{20, 20}, Vec2{0.3, 39.7}, Vec2{41, 5}}) {
        ed.viewCenter = centre;
        draw();
        const std::vector<uint32_t> indexed = painter.last;
        Surface& s = surface();
        const int32_t columns = s.gridColumns;
        s.gridColumns = 0;
        EXPECT_EQ(coldImage(), indexed) << centre.x;
        s.gridColumns = columns;
    }
}

TEST_F(ElevationMapCacheTest, HillshadeFollowsTheExaggeration) {
    draw();
    const std::vector<uint32_t> flatter = painter.last;
    ed.cam3dExaggeration = 4;
    draw();
    EXPECT_NE(painter.last, flatter);
    ed.cam3dExaggeration = 1;
    draw();
    EXPECT_EQ(painter.last, flatter);
}

TEST_F(ElevationMapCacheTest, BuffersShrinkWithTheViewAndGoWithTheSurface) {
    ed.windowWidth = 3000 + 60;
    ed.windowHeight = 2000 + 200;
    draw();
    const size_t large = cache().heldBytes();
    EXPECT_GE(cache().maps[0].pixels.capacity(), size_t(3000 * 2000));
    ed.windowWidth = 400 + 60;
    ed.windowHeight = 300 + 200;
    draw();
    EXPECT_LE(cache().maps[0].pixels.capacity(), size_t(400 * 300 * 5 / 4 + 4097));
    EXPECT_LT(cache().heldBytes(), large / 10);

    // A scene pass that no longer draws the surface drops its map.
    NullPainter p;
    ed.drawScene(p);
    ASSERT_EQ(cache().maps.size(), 1u);
    surface().showElevationColours = false;
    ed.drawScene(p);
    EXPECT_TRUE(cache().maps.empty());
    EXPECT_EQ(cache().heldBytes(), 0u);
}

TEST(SizeBuffer, KeepsValuesAndGivesBackMemory) {
    std::vector<uint32_t> v(100000, 5);
    sizeBuffer(v, 90000);
    EXPECT_EQ(v.size(), 90000u);
    EXPECT_EQ(v[89999], 5u); // within a quarter: kept as it is
    sizeBuffer(v, 1000);
    EXPECT_EQ(v.size(), 1000u);
    EXPECT_LE(v.capacity(), 1000u + 1000u / 4 + 4097u);
}

TEST(PlanRasterPoint, MatchesTheEditorsTransform) {
    Editor ed;
    test::plainLayout(ed);
    ed.viewCenter = {512.25, -73.5};
    ed.viewScale = 3.7;
    for (double rotation : {0.0, 0.4, -2.9, 3.14159265358979323846}) {
        ed.planRotation = rotation;
        const Box area = ed.drawingArea();
        PlanRasterTransform t;
        t.centre = ed.viewCenter;
        t.scale = ed.viewScale;
        t.rotation = rotation;
        t.anchor = {(area.xmin + area.xmax) / 2, (area.ymin + area.ymax) / 2};
        t.origin = {area.xmin, area.ymin};
        t.deviceScale = 2;
        for (Vec2 w : {Vec2{0, 0}, Vec2{512.25, -73.5}, Vec2{700.125, 33}, Vec2{-1e5, 4e4}}) {
            const Vec2 s = ed.worldToScreen(w);
            const Vec2 r = planRasterPoint(t, w);
            EXPECT_EQ(r.x, (s.x - area.xmin) * 2) << rotation;
            EXPECT_EQ(r.y, (s.y - area.ymin) * 2) << rotation;
        }
    }
}

TEST(SurfaceContentHash, SeesEveryByte) {
    Surface s = rippledGrid(600); // enough hashing blocks to be hashed side by side
    const uint64_t h = kztest::atWorkThreads(8, [&] { return surfaceContentHash(s); });
    EXPECT_EQ(surfaceContentHash(s), h);
    Surface t = s;
    t.vertices[45000].z = std::nextafter(t.vertices[45000].z, 1e9);
    EXPECT_NE(surfaceContentHash(t), h);
    t = s;
    t.triangles.back() ^= 1;
    EXPECT_NE(surfaceContentHash(t), h);
    t = s;
    t.triangles.pop_back();
    EXPECT_NE(surfaceContentHash(t), h);
    EXPECT_EQ(kztest::atWorkThreads(1, [&] { return surfaceContentHash(s); }), h);
}

// Random overlapping triangles (later ones must win wherever they overlap) and a fine grid,
// painted on one thread and on several: the pixels are the same bit for bit.
TEST(ElevationRasterThreads, TiledResultEqualsOneThread) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> x(-20, 620), y(-20, 420), small(-6, 6);
    std::uniform_real_distribution<float> unit(0, 1), shade(0.3f, 1.3f);
    std::vector<Vec2> pos;
    std::vector<float> par, sh;
    std::vector<int32_t> tri;
    // Enough triangles that the strips below are painted side by side too.
    for (int i = 0; i < 140000; ++i) {
        const Vec2 c{x(rng), y(rng)};
        for (int k = 0; k < 3; ++k) {
            // Mostly small triangles, every fiftieth a large one over many tiles.
            const double reach = i % 50 == 0 ? 10 : 1;
            pos.push_back({c.x + reach * small(rng), c.y + reach * small(rng)});
            par.push_back(unit(rng));
            sh.push_back(shade(rng));
            tri.push_back(int32_t(pos.size()) - 1);
        }
    }
    ElevationRaster r;
    r.width = 600;
    r.height = 400;
    r.scheme = 2;
    r.alpha = 230;
    r.positions = &pos;
    r.parameters = &par;
    r.shades = &sh;
    r.triangles = &tri;
    std::vector<uint32_t> one;
    kztest::atWorkThreads(1, [&] { rasterizeElevation(r, one); });
    for (unsigned threads : {2u, 3u, 8u}) {
        const kztest::WorkThreads scope(threads);
        std::vector<uint32_t> many(7, 99u); // stale content is cleared
        ElevationRasterWork work;
        rasterizeElevation(r, many, work);
        EXPECT_EQ(many, one) << threads;
        rasterizeElevation(r, many, work); // the kept work space gives the same again
        EXPECT_EQ(many, one) << threads;
    }
    // Windows of fewer tiles than threads (strips a pan uncovers) are cut into parts of columns
    // as well: inside the window the pixels are those of the whole raster, outside they are kept.
    for (const auto& [x0, y0, x1, y1] : {std::array<int32_t, 4>{0, 37, 599, 70}, std::array<int32_t, 4>{13, 390, 587, 399},
                                         std::array<int32_t, 4>{0, 0, 83, 399}, std::array<int32_t, 4>{200, 5, 400, 9}}) {
        ElevationRaster part = r;
        part.x0 = x0;
        part.y0 = y0;
        part.x1 = x1;
        part.y1 = y1;
        for (unsigned threads : {1u, 3u, 8u, 16u}) {
            std::vector<uint32_t> kept(one.size(), 7u);
            ElevationRasterWork work;
            kztest::atWorkThreads(threads, [&] { rasterizeElevation(part, kept, work); });
            for (int32_t row = 0; row < r.height; ++row)
                for (int32_t col = 0; col < r.width; ++col) {
                    const size_t i = size_t(row) * size_t(r.width) + size_t(col);
                    const bool inside = col >= x0 && col <= x1 && row >= y0 && row <= y1;
                    ASSERT_EQ(kept[i], inside ? one[i] : 7u) << threads << " threads, pixel " << col << " " << row;
                }
        }
    }
}

TEST(ElevationRasterThreads, VertexShadingDoesNotDependOnTheThreads) {
    Surface s = rippledGrid(420); // 176,400 vertices: split over several threads
    SurfaceStyle st;
    st.reliefShading = 1.5;
    std::vector<float> p1, s1, p8, s8;
    kztest::atWorkThreads(1, [&] { vertexShading(s, st, -2, 250, 6, p1, s1); });
    kztest::atWorkThreads(8, [&] { vertexShading(s, st, -2, 250, 6, p8, s8); });
    EXPECT_EQ(p1, p8);
    EXPECT_EQ(s1, s8);
    st.colorScheme = kSlopeRamp;
    kztest::atWorkThreads(8, [&] { vertexShading(s, st, -2, 250, 6, p8, s8); });
    kztest::atWorkThreads(1, [&] { vertexShading(s, st, -2, 250, 6, p1, s1); });
    EXPECT_EQ(p1, p8);
    EXPECT_EQ(s1, s8);
}

} // namespace

namespace {

size_t differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

} // namespace

// At survey coordinates (offsets of hundreds of kilometres, 2.847 pixels a metre) the image a
// pan of whole pixels moves and completes with its strips equals, pixel for pixel, the one a
// cache that never saw the drawing makes for the view it arrives at: with smooth colours and with
// bands, after style changes, at device scale 1 and 2, rotated, the pans of a user in both
// directions.
TEST_F(ElevationMapCacheTest, PansAtSurveyCoordinatesEqualARebuild) {
    ed.doc.surfaces.clear();
    ed.doc.surfaces.push_back(surveySurface(180, 150));
    ed.viewCenter = {312680.5, 7412615.25};
    ed.viewScale = 2.847;
    struct Row {
        const char* change;
        std::function<void(ElevationMapCacheTest&)> apply;
    } rows[] = {
        {"first frame", [](ElevationMapCacheTest&) {}},
        {"pan 120 px", [](ElevationMapCacheTest&) {}},
        {"bands", [](ElevationMapCacheTest& t) { t.style().elevationBands = 12; }},
        {"another ramp", [](ElevationMapCacheTest& t) { t.style().colorScheme = 3; }},
        {"shading", [](ElevationMapCacheTest& t) { t.style().reliefShading = 1.6; }},
        {"slope ramp", [](ElevationMapCacheTest& t) { t.style().colorScheme = kSlopeRamp; }},
        {"height ramp", [](ElevationMapCacheTest& t) { t.style().colorScheme = 0; }},
        {"device scale 2", [](ElevationMapCacheTest& t) { t.painter.deviceScale = 2; }},
        {"plan rotation", [](ElevationMapCacheTest& t) { t.ed.planRotation = 0.3; }},
    };
    // Out and back: every row sees the surface.
    const Vec2 pans[] = {{120, 0}, {-37, 55}, {200, -80}, {-15, 9}, {-400, 0}, {0, -333}, {-1, 1}, {133, 349}};
    size_t shifts = 0;
    for (const Row& r : rows) {
        r.apply(*this);
        draw();
        EXPECT_EQ(differingPixels(painter.last, coldImage()), 0u) << r.change;
        for (const Vec2 d : pans) {
            // As a drag of the mouse pans the view.
            const double f = ed.planRotation;
            ed.viewCenter -=
                Vec2{d.x * std::cos(f) - d.y * std::sin(f), -d.x * std::sin(f) - d.y * std::cos(f)} / ed.viewScale;
            const uint64_t m0 = cache().imageShifts;
            draw();
            shifts += cache().imageShifts - m0;
            EXPECT_EQ(differingPixels(painter.last, coldImage()), 0u) << r.change << ", pan " << d.x << " " << d.y;
        }
    }
    // Every pan kept part of the view: each was a move of an image, not a rebuild.
    EXPECT_EQ(shifts, std::size(rows) * std::size(pans));
}

// A pan of a fraction of a pixel moves the surface's origin off the pixel grid it was on: the
// image is then made anew, and the pans of whole pixels after it move that image and equal a
// rebuild as well, at 500 km / 7,500 km, straight and rotated, with bands.
TEST_F(ElevationMapCacheTest, FractionOfAPixelThenWholePixelsEqualARebuild) {
    ed.doc.surfaces.clear();
    Surface s = surveySurface(120, 110);
    for (auto& v : s.vertices) {
        v.x += 500000.0 - 312401.734;
        v.y += 7500000.0 - 7412398.261;
    }
    s.buildBorder();
    ed.doc.surfaces.push_back(std::move(s));
    ed.viewCenter = {500180.25, 7500160.5};
    ed.viewScale = 2.847;
    style().elevationBands = 9;
    const Vec2 pans[] = {{0.37, 0}, {12, 0}, {-5, 7}, {0, 0.5}, {0.5, 0}, {-30, -11}, {0.013, -0.29}, {3, 3}};
    for (double rotation : {0.0, 0.3, -1.1}) {
        ed.planRotation = rotation;
        draw();
        EXPECT_EQ(differingPixels(painter.last, coldImage()), 0u) << "rotation " << rotation;
        for (const Vec2 d : pans) {
            const double f = ed.planRotation;
            ed.viewCenter -=
                Vec2{d.x * std::cos(f) - d.y * std::sin(f), -d.x * std::sin(f) - d.y * std::cos(f)} / ed.viewScale;
            draw();
            EXPECT_EQ(differingPixels(painter.last, coldImage()), 0u)
                << "rotation " << rotation << ", pan " << d.x << " " << d.y;
        }
    }
}
