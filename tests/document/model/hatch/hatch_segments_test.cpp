#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/hatch/hatch_lines.h"
#include "core/document/model/hatch/hatch_segments.h"
#include "core/document/model/hatch/pattern_library.h"
#include "support/hatch_tables.h"

using namespace kz;

namespace {

using Loops = std::vector<std::vector<Vec2>>;

std::vector<Vec2> square(double x0, double y0, double side) {
    return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
}

Entity hatch(const std::string& pattern, const Loops& loops, double scale = 1) {
    Entity h = makeEntity(EntHatch, "0");
    h.text = pattern;
    h.height = scale;
    h.loops = loops;
    return h;
}

std::vector<HatchSeg> segments(const Entity& h, size_t max = 1000000, const Document* doc = nullptr) {
    std::vector<HatchSeg> out{{{9, 9}, {9, 9}}}; // cleared first
    hatchSegments(h, out, max, doc);
    return out;
}

double totalLength(const std::vector<HatchSeg>& s) {
    double t = 0;
    for (const HatchSeg& x : s) t += std::hypot(x.b.x - x.a.x, x.b.y - x.a.y);
    return t;
}

// LINE at scale 8: lines y = k, one unit apart; the squares sit off the lines.
TEST(HatchSegments, HolesAndIslandsByTheEvenOddRule) {
    const Entity ring = hatch("LINE", {square(0.5, 0.5, 10), square(3.5, 3.5, 4)}, 8);
    const std::vector<HatchSeg> s = segments(ring);
    // Lines 1..10; 4..7 are cut by the hole.
    EXPECT_EQ(s.size(), 10u + 4u);
    EXPECT_NEAR(totalLength(s), 10 * 10 - 4 * 4, 1e-9);
    for (const HatchSeg& x : s) {
        const Vec2 m{(x.a.x + x.b.x) / 2, (x.a.y + x.b.y) / 2};
        EXPECT_FALSE(m.x > 3.5 && m.x < 7.5 && m.y > 3.5 && m.y < 7.5);
    }
    const Entity nested = hatch("LINE", {square(0.5, 0.5, 10), square(3.5, 3.5, 4), square(4.5, 4.5, 2)}, 8);
    EXPECT_NEAR(totalLength(segments(nested)), 10 * 10 - 4 * 4 + 2 * 2, 1e-9); // lines 5, 6 cross the island
}

TEST(HatchSegments, AnEdgeAlongALineAddsNoCrossingOfItsOwn) {
    // Line 0 runs along the bottom edge: only the two side edges cross it (lower ends count).
    const std::vector<HatchSeg> s = segments(hatch("LINE", {square(0, 0, 10)}, 8));
    EXPECT_EQ(s.size(), 10u); // lines 0..9; line 10 meets only upper ends
    EXPECT_NEAR(s[0].a.y, 0, 1e-12);
}

TEST(HatchSegments, AVertexOnALineCountsOnceAndATouchLeavesNoSpan) {
    // A diamond whose left and right vertices lie on line 5 and whose top touches line 10.
    const Entity d = hatch("LINE", {{{5, 0}, {10, 5}, {5, 10}, {0, 5}}}, 8);
    const std::vector<HatchSeg> s = segments(d);
    EXPECT_EQ(s.size(), 9u); // lines 1..9; line 0 and 10 only touch
    bool line5 = false;
    for (const HatchSeg& x : s)
        if (std::fabs(x.a.y - 5) < 1e-12) {
            line5 = true;
            EXPECT_NEAR(std::fabs(x.b.x - x.a.x), 10, 1e-12);
        }
    EXPECT_TRUE(line5);
}

TEST(HatchSegments, DotsDashesAndAZeroDashTotal) {
    Document doc;
    setDrawingPattern(doc, HatchPattern{"PONTO0", "", {{0, 0, 0, 0, 1, {0}}}});
    setDrawingPattern(doc, HatchPattern{"TRACO", "", {{0, 0, 0, 0, 1, {1, -1}}}});
    const Entity box = hatch("PONTO0", {square(0.5, 0.5, 4)});
    // A pattern of one dot has no length: continuous lines.
    std::vector<HatchSeg> s = segments(box, 1000000, &doc);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_NEAR(totalLength(s), 16, 1e-9);
    // Dashes of 1 every 2 from the line's base: on [0.5, 4.5] the pieces [0.5,1], [2,3], [4,4.5].
    Entity dashed = box;
    dashed.text = "TRACO";
    s = segments(dashed, 1000000, &doc);
    ASSERT_EQ(s.size(), 12u);
    EXPECT_NEAR(s[0].a.x, 0.5, 1e-12);
    EXPECT_NEAR(s[0].b.x, 1, 1e-12);
    EXPECT_NEAR(s[2].a.x, 4, 1e-12);
    EXPECT_NEAR(s[2].b.x, 4.5, 1e-12);
    // DOTS at scale 16: dots 1 apart along lines 1 apart, each a zero-length segment.
    s = segments(hatch("DOTS", {square(0.25, 0.25, 3)}, 16));
    ASSERT_FALSE(s.empty());
    for (const HatchSeg& x : s) EXPECT_EQ(x.a, x.b);
}

TEST(HatchSegments, TooManyLinesDropTheFamilyAndTheCapCountsAfterASpan) {
    // 0.125 spacing over 100,000 units: 800,000 lines, more than a family may have.
    EXPECT_TRUE(segments(hatch("ANSI31", {square(0, 0, 100000)})).empty());
    const Entity h = hatch("LINE", {square(0.5, 0.5, 100)}, 8);
    EXPECT_EQ(segments(h).size(), 100u);
    EXPECT_EQ(segments(h, 10).size(), 10u);
    EXPECT_EQ(segments(h, 0).size(), 1u); // checked after the first span
    EXPECT_TRUE(segments(hatch("LINE", {})).empty());
    EXPECT_TRUE(segments(hatch("SOLID", {square(0, 0, 5)})).empty());
}

TEST(HatchSegments, AWindowGivesOnlyWhatIsInItAndTheCapCountsOnlyThat) {
    const std::vector<PatLine> lines = hatchLines(hatch("LINE", {}, 8));
    const Loops big{square(0, 0, 100000)};
    const Box window{10, 10, 20, 20};
    std::vector<HatchSeg> s;
    hatchSegmentsIn(lines, big, {}, &window, 1000, nullptr, s);
    // Lines 10..20 cut to the window (the ones through its edges included).
    EXPECT_EQ(s.size(), 11u);
    for (const HatchSeg& x : s) {
        EXPECT_NEAR(x.a.x, 10, 1e-9);
        EXPECT_NEAR(x.b.x, 20, 1e-9);
    }
    // Zoomed in on the top of a large hatch, the pattern is still there.
    const Box top{500, 99990, 510, 100000};
    s.clear();
    hatchSegmentsIn(lines, big, {}, &top, 5, nullptr, s);
    EXPECT_EQ(s.size(), 5u);
    EXPECT_GT(s[0].a.y, 99989);
}

TEST(HatchSegments, ACraftedPatternSpendsTheWorkItIsGiven) {
    Document doc;
    HatchPattern fine{"FINO", "", {}};
    for (int i = 0; i < 200; ++i) fine.lines.push_back({double(i), 0, 0, 0, 0.03, {1e-6, -1e-6}});
    setDrawingPattern(doc, fine);
    Entity h = hatch("FINO", {square(0, 0, 10)});
    HatchWork work{2000000, false};
    std::vector<HatchSeg> s;
    hatchSegmentsIn(hatchLines(h, &doc), h.loops, {}, nullptr, 100000000, &work, s);
    EXPECT_TRUE(work.exhausted);
    EXPECT_LT(s.size(), 2100000u);
}

TEST(HatchSegments, NonFiniteAndHugeInputsNeverReachAConversion) {
    Entity h = hatch("LINE", {{{0, 0}, {1e300, 0}, {1e300, 1e300}}}, 8);
    EXPECT_TRUE(segments(h).empty());
    h.loops = {{{0, 0}, {std::nan(""), 1}, {4, 4}, {0, 4}}};
    for (const HatchSeg& x : segments(h)) EXPECT_TRUE(std::isfinite(x.a.x) && std::isfinite(x.b.x));
    h.rotation = std::numeric_limits<double>::infinity();
    for (const HatchSeg& x : segments(h)) EXPECT_TRUE(std::isfinite(x.a.x) && std::isfinite(x.b.y));
}

// hatchSegments against ezdxf's render.hatching on polygons with holes, as sets within 1e-9.
void checkSegments(const kztest::PeerTable& t) {
    ASSERT_TRUE(t.found);
    Entity h = makeEntity(EntHatch, "0");
    std::vector<HatchSeg> expected;
    size_t cases = 0;
    auto finish = [&] {
        if (h.text.empty()) return;
        ++cases;
        std::vector<HatchSeg> got;
        hatchSegments(h, got, 1000000);
        ASSERT_EQ(got.size(), expected.size()) << h.text;
        std::vector<bool> used(got.size());
        for (const HatchSeg& e : expected) {
            bool found = false;
            for (size_t i = 0; i < got.size() && !found; ++i) {
                if (used[i]) continue;
                const HatchSeg& g = got[i];
                auto near = [](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= 1e-9 && std::fabs(a.y - b.y) <= 1e-9; };
                if ((near(g.a, e.a) && near(g.b, e.b)) || (near(g.a, e.b) && near(g.b, e.a))) found = used[i] = true;
            }
            EXPECT_TRUE(found) << h.text << " " << e.a.x << "," << e.a.y << " " << e.b.x << "," << e.b.y;
        }
    };
    for (const std::string& line : t.lines) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "CASE") {
            finish();
            h = makeEntity(EntHatch, "0");
            double angle = 0;
            in >> h.text >> h.height >> angle >> h.origin.x >> h.origin.y;
            h.rotation = angle * 3.14159265358979323846 / 180;
            expected.clear();
        } else if (word == "LOOP") {
            h.loops.emplace_back();
            for (double x, y; in >> x >> y;) h.loops.back().push_back({x, y});
        } else if (word == "SEG") {
            HatchSeg s;
            in >> s.a.x >> s.a.y >> s.b.x >> s.b.y;
            expected.push_back(s);
        }
    }
    finish();
    EXPECT_GE(cases, 7u);
}

TEST(HatchSegments, AgainstEzdxf) {
    checkSegments(kztest::readPeerTable(kztest::dataPath("hatch/segments.ezdxf.txt")));
    const std::filesystem::path fresh = kztest::freshHatchTables();
    if (!fresh.empty()) checkSegments(kztest::readPeerTable(fresh / "segments.ezdxf.txt"));
}

} // namespace
