#include "core/paint/recording_painter.h"
#include "paint/log_painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kz::RecPainter;
using kz::Vec2;
using kz::test::LogPainter;

namespace {

// One call of every recorded kind, plus calls a recording must not keep.
void drawScene(kz::Painter& p, std::vector<uint32_t>& pixels) {
    p.clear(0xFF101010u);
    p.setPen(0xFF0000FFu, 2.5, true);
    p.line(1, 2, 3, 4);
    p.polyline({{0, 0}, {5, 1}, {2, 7}}, true);
    p.fillRect(10, 20, 30, 40, 0x80FF00FFu);
    p.fillPolygon({{0, 0}, {5, 0}, {5, 5}}, 0xFF00FF00u);
    p.setBold(true);
    p.text(7, 8, "Ação (1)", 12.5, 0.25, 0xFFFFFFFFu);
    p.pushClip(1, 1, 50, 60);
    p.image(pixels.data(), 2, 1, 3, 4, 20, 10);
    p.popClip();
    p.setAntialias(false);
    p.beginViewCache(7); // not recorded: a recording keeps no cache
    p.endViewCache();
}

} // namespace

TEST(RecPainter, ReplaySendsTheSameCallsInOrder) {
    LogPainter measure;
    RecPainter rec(measure);
    std::vector<uint32_t> pixels = {0xFF0000FFu, 0x80FF0000u};
    drawScene(rec, pixels);
    pixels.assign(2, 0);                // the caller reuses its buffer right after the call
    EXPECT_TRUE(measure.calls.empty()); // nothing reached the measuring painter
    ASSERT_EQ(rec.ops().size(), 11u);

    LogPainter expected;
    std::vector<uint32_t> original = {0xFF0000FFu, 0x80FF0000u};
    drawScene(expected, original);
    // clear and the cache calls are what the recording leaves out.
    std::vector<std::string> want;
    for (const std::string& c : expected.calls)
        if (c.rfind("clear", 0) != 0 && c.rfind("beginViewCache", 0) != 0 && c.rfind("endViewCache", 0) != 0)
            want.push_back(c);

    LogPainter target;
    rec.replay(target);
    EXPECT_EQ(target.calls, want);

    // Replaying again gives the same calls again; the recording is unchanged.
    rec.replay(target);
    ASSERT_EQ(target.calls.size(), 2 * want.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), target.calls.begin() + long(want.size())));

    // Copies share the pixels instead of copying them.
    RecPainter copy = rec;
    EXPECT_EQ(copy.ops()[8].pixels.get(), rec.ops()[8].pixels.get());
}

TEST(RecPainter, RecordsFields) {
    LogPainter measure;
    RecPainter rec(measure);
    rec.setPen(0xFF123456u, 3, true);
    rec.line(1, 2, 3, 4);
    const auto& op0 = rec.ops()[0];
    EXPECT_EQ(op0.kind, RecPainter::kSetPen);
    EXPECT_EQ(op0.color, 0xFF123456u);
    EXPECT_EQ(op0.a, 3);
    EXPECT_TRUE(op0.flag);
    const auto& op1 = rec.ops()[1];
    EXPECT_EQ(op1.kind, RecPainter::kLine);
    EXPECT_EQ(op1.color, 0xFF000000u); // kinds without colour keep opaque black
    EXPECT_EQ(op1.d, 4);
}

TEST(RecPainter, MeasuresWithTheMeasuringPainter) {
    LogPainter measure;
    RecPainter rec(measure);
    EXPECT_EQ(rec.textWidth("abc", 10), measure.textWidth("abc", 10));
    measure.calls.clear();
    // A bold text is measured bold, and the measuring painter is left regular.
    rec.setBold(true);
    rec.textWidth("abc", 10);
    EXPECT_EQ(measure.calls, (std::vector<std::string>{"setBold 1", "textWidth abc 10", "setBold 0"}));
    rec.setBold(false);
    measure.calls.clear();
    rec.textWidth("abc", 10);
    EXPECT_EQ(measure.calls, (std::vector<std::string>{"textWidth abc 10"}));
    EXPECT_EQ(rec.scale(), 1.5);
    EXPECT_FALSE(rec.beginViewCache(1));
    EXPECT_FALSE(rec.supportsCache());
    EXPECT_EQ(rec.backendName(), "");
}

TEST(RecPainter, EmptyAndDegenerate) {
    LogPainter measure, target;
    RecPainter rec(measure);
    rec.replay(target);
    EXPECT_TRUE(target.calls.empty());

    // No pixels or a negative size: nothing to draw, nothing kept, no huge copy.
    const uint32_t px[1] = {0};
    EXPECT_TRUE(rec.image(px, -3, 5, 0, 0, 1, 1));
    EXPECT_TRUE(rec.image(nullptr, 1, 1, 0, 0, 1, 1));
    EXPECT_TRUE(rec.ops().empty());

    // A polygon with holes keeps the default: smoothing off, pieces, smoothing on.
    rec.fillPolygonWithHoles({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}, 0xFFFFFFFFu);
    ASSERT_GE(rec.ops().size(), 3u);
    EXPECT_EQ(rec.ops().front().kind, RecPainter::kSetAntialias);
    EXPECT_EQ(rec.ops().back().kind, RecPainter::kSetAntialias);
    EXPECT_TRUE(rec.ops().back().flag);
}

// A recording made every frame takes the blocks of the large images of the one before, once no
// recording holds them; a block still held, too small, or an image too small to keep takes none.
TEST(RecPainter, LargeImagesTakeKeptBlocksOnceFree) {
    struct Case {
        const char* what;
        int firstSide, secondSide; // square images, pixels a side
        bool firstHeld;            // the first recording still lives when the second is made
        bool reused;
    };
    const Case cases[] = {
        {"the same size, the first recording gone", 300, 300, false, true},
        {"a smaller image, the first recording gone", 300, 260, false, true},
        {"the first recording still held", 300, 300, true, false},
        {"a larger image than the block", 260, 300, false, false},
        {"images too small to keep", 100, 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogPainter measure;
        kz::RecordedImageBlocks blocks;
        std::vector<uint32_t> first(size_t(c.firstSide) * size_t(c.firstSide), 0xFF102030u);
        std::vector<uint32_t> second(size_t(c.secondSide) * size_t(c.secondSide), 0x80405060u);
        auto one = std::make_unique<RecPainter>(measure, false, &blocks);
        one->image(first.data(), c.firstSide, c.firstSide, 0, 0, c.firstSide, c.firstSide);
        const uint32_t* firstBlock = one->ops()[0].pixels->data();
        if (!c.firstHeld) one.reset();
        RecPainter two(measure, false, &blocks);
        two.image(second.data(), c.secondSide, c.secondSide, 0, 0, c.secondSide, c.secondSide);
        const std::vector<uint32_t>& got = *two.ops()[0].pixels;
        EXPECT_EQ(got, second); // the second image's own pixels, whatever block holds them
        // The block is known by the count of reuses: a fresh block may come at the address a
        // block just given back had.
        EXPECT_EQ(blocks.reused, c.reused ? 1u : 0u);
        if (c.reused) {
            EXPECT_EQ(got.data(), firstBlock);
        }
        // Blocks kept after both: none of small images, one when the second took the first's.
        EXPECT_EQ(blocks.blocks.size(), c.firstSide < 256 && c.secondSide < 256 ? 0u : c.reused ? 1u : 2u);
        if (one) {
            EXPECT_EQ(*one->ops()[0].pixels, first); // a held block keeps its pixels
        }
    }
}

// Once the window grew past the images the kept blocks were taken for, a free block too small
// gives its place to the larger image, which the next recording then takes: the blocks follow
// the window, however many sizes it had before.
TEST(RecPainter, AGrownWindowsImagesTakeKeptBlocksAgain) {
    LogPainter measure;
    kz::RecordedImageBlocks blocks;
    std::vector<uint32_t> small(size_t(260) * 260, 0xFF102030u), large(size_t(400) * 400, 0x80405060u);
    {
        RecPainter before(measure, false, &blocks);
        for (int k = 0; k < 4; ++k) before.image(small.data(), 260, 260, 0, 0, 260, 260);
    }
    ASSERT_EQ(blocks.blocks.size(), 4u);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        RecPainter grown(measure, false, &blocks);
        grown.image(large.data(), 400, 400, 0, 0, 400, 400);
        grown.image(large.data(), 400, 400, 0, 0, 400, 400);
        EXPECT_EQ(*grown.ops()[0].pixels, large);
        EXPECT_EQ(*grown.ops()[1].pixels, large);
        EXPECT_NE(grown.ops()[0].pixels.get(), grown.ops()[1].pixels.get()) << "each image its own block";
        EXPECT_EQ(blocks.reused, frame == 0 ? 0u : 2u * uint64_t(frame));
        EXPECT_EQ(blocks.blocks.size(), 4u);
    }
}
