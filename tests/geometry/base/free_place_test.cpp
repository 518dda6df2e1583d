#include "core/geometry/base/free_place.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool meetsAny(const std::vector<kz::Box>& taken, const kz::Box& b) {
    for (const kz::Box& t : taken)
        if (t.valid() && t.intersects(b)) return true;
    return false;
}

// Where a 10 x 10 box asking for (0, 0)-(10, 10) goes, among what is taken.
TEST(FreePlaceShift, NearestFreePlaceOfATableOfCases) {
    const kz::Box box{0, 0, 10, 10};
    struct Case {
        const char* what;
        std::vector<kz::Box> taken;
        kz::FreePlaceSearch search;
        kz::Vec2 expected;
        bool free; // the place found covers nothing
    } cases[] = {
        {"nothing taken", {}, {}, {0, 0}, true},
        {"something elsewhere", {{50, 50, 60, 60}}, {}, {0, 0}, true},
        {"touching counts", {{10, 0, 20, 10}}, {}, {-1, 0}, true},
        {"under it: the nearest way out", {{2, 2, 30, 30}, {-30, 2, 2, 30}}, {}, {0, -9}, true},
        {"two as near: the lower", {{-1, -1, 11, 11}}, {}, {0, -12}, true},
        {"two as near, preferring the right", {{-1, -1, 11, 11}}, {1, 0, {}, {1, 0}}, {12, 0}, true},
        {"a gap kept", {{12, 0, 20, 10}}, {1, 3, {}, {0, -1}}, {-2, 0}, true},
        {"inside a frame only", {{-100, -100, 5, 100}}, {1, 0, {-100, -100, 100, 100}, {0, -1}}, {6, 0}, true},
        {"no free place in the frame: the least covered",
         {{-20, -20, 30, 8}, {-20, 12, 30, 30}}, // a free strip lower than the box
         {1, 0, {-20, -20, 30, 30}, {0, -1}},
         {0, 1},
         false},
        {"a step that is no number", {{2, 2, 30, 30}, {-30, 2, 2, 30}}, {kNaN, kNaN, {}, {0, -1}}, {0, -9}, true},
        {"invalid taken boxes are nothing", {kz::Box{}, {kNaN, kNaN, kNaN, kNaN}}, {}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kz::Vec2 d = kz::freePlaceShift(c.taken, box, c.search);
        EXPECT_NEAR(d.x, c.expected.x, 1e-9);
        EXPECT_NEAR(d.y, c.expected.y, 1e-9);
        const double gap = std::isfinite(c.search.gap) ? c.search.gap : 0;
        EXPECT_EQ(!meetsAny(c.taken, kz::grownBox(kz::movedBox(box, d), gap)), c.free);
        if (c.search.within.valid()) {
            const kz::Box at = kz::movedBox(box, d);
            EXPECT_GE(at.xmin, c.search.within.xmin);
            EXPECT_LE(at.xmax, c.search.within.xmax);
        }
    }
}

// Survey-sized coordinates and a field too wide for a step of a millimetre: the step grows, the
// place found still covers nothing, and the search stays bounded.
TEST(FreePlaceShift, FarFromTheOriginAndOverAWideField) {
    const kz::Box box{500000, 7500000, 500030, 7500020};
    std::vector<kz::Box> taken;
    for (int i = 0; i < 200; ++i) taken.push_back({499990.0 + 3 * i, 7499990, 499991.0 + 3 * i, 7500040});
    taken.push_back({0, 0, 1, 1}); // an outlier across the world
    kz::FreePlaceSearch search;
    search.step = 0.001;
    search.gap = 0.5;
    const kz::Vec2 d = kz::freePlaceShift(taken, box, search);
    EXPECT_FALSE(meetsAny(taken, kz::grownBox(kz::movedBox(box, d), 0.5)));
    EXPECT_LT(std::hypot(d.x, d.y), 100);
}

TEST(FirstFreePlace, FirstFreeElseTheLeastCovered) {
    kz::TakenBoxes taken({{0, 0, 10, 10}});
    EXPECT_EQ(kz::firstFreePlace(taken, {{5, 5, 8, 8}, {20, 0, 25, 5}, {30, 0, 35, 5}}, 0), 1u);
    EXPECT_EQ(kz::firstFreePlace(taken, {{5, 5, 8, 8}, {9, 9, 12, 12}}, 0), 1u); // 1 x 1 shared against 9
    EXPECT_EQ(kz::firstFreePlace(taken, {{11, 0, 12, 1}}, 2), 0u); // covered by its gap only: still the least
    EXPECT_EQ(kz::firstFreePlace(taken, {}, 0), 0u);
    taken.add({20, 0, 25, 5});
    EXPECT_EQ(kz::firstFreePlace(taken, {{5, 5, 8, 8}, {20, 0, 25, 5}, {30, 0, 35, 5}}, 0), 2u);
    // Many boxes go into the grid; the answers stay the same.
    for (int i = 0; i < 500; ++i) taken.add({100.0 + i, 100, 100.5 + i, 101});
    EXPECT_TRUE(taken.covers({300.2, 100.5, 300.3, 100.6}));
    EXPECT_FALSE(taken.covers({300.6, 100.5, 300.7, 100.6}));
    EXPECT_NEAR(taken.sharedArea({0, 0, 5, 5}), 25, 1e-9);
}

// What the search tells of the place it chose, and what FreePlaces keeps of labels placed one
// after another: a place covering nothing is free; where every candidate covers something the
// least covered is taken and the label noted with the box it took, so that the command can say it.
TEST(FreePlaces, EachLabelTakesItsPlaceAndThoseOverTheDrawingAreNoted) {
    kz::TakenBoxes taken({{0, 0, 10, 10}});
    bool free = false;
    EXPECT_EQ(kz::firstFreePlace(taken, {{5, 5, 8, 8}, {20, 0, 25, 5}}, 0, &free), 1u);
    EXPECT_TRUE(free);
    EXPECT_EQ(kz::firstFreePlace(taken, {{5, 5, 8, 8}, {9, 9, 12, 12}}, 0, &free), 1u);
    EXPECT_FALSE(free);
    kz::FreePlaceSearch within;
    within.within = {-20, -20, 30, 30};
    kz::freePlaceShift({{-20, -20, 30, 8}, {-20, 12, 30, 30}}, {0, 0, 10, 10}, within, &free);
    EXPECT_FALSE(free);
    kz::freePlaceShift({{2, 2, 30, 30}}, {0, 0, 10, 10}, {}, &free);
    EXPECT_TRUE(free);

    kz::FreePlaces places({{0, 0, 10, 10}});
    // Free at its second place, which is then taken: the next asking for it goes on.
    EXPECT_EQ(places.place("A", std::vector<kz::Box>{{5, 5, 8, 8}, {20, 0, 25, 5}}, 0), 1u);
    EXPECT_EQ(places.place("B", std::vector<kz::Box>{{20, 0, 25, 5}, {30, 0, 35, 5}}, 0), 1u);
    EXPECT_TRUE(places.over().empty());
    // No free place: the least covered, noted with its box.
    EXPECT_EQ(places.place("C", std::vector<kz::Box>{{1, 1, 9, 9}, {8, 8, 12, 12}}, 0), 1u);
    ASSERT_EQ(places.over().size(), 1u);
    EXPECT_EQ(places.over()[0].what, "C");
    EXPECT_EQ(places.over()[0].box, (kz::Box{8, 8, 12, 12}));
    // Pieces: each must be free; none valid gives no place.
    EXPECT_EQ(places.place("D", std::vector<std::vector<kz::Box>>{{{40, 0, 41, 1}, {9, 0, 11, 1}}, {{40, 0, 41, 1}}}, 0),
              1u);
    EXPECT_EQ(places.place("E", std::vector<std::vector<kz::Box>>{{kz::Box{}}}, 0), 1u);
    EXPECT_EQ(places.over().size(), 1u);
}

} // namespace
