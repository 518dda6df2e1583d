/*
 * Builds alignments from points of intersection (PIs), radii and spiral lengths, and checks the
 * fitted lines, arcs and spirals. Most tests go through makeAlignment, which fills the inputs and
 * calls rebuildElements; expectContinuous then walks the resulting chain. The station tests
 * convert between station and offset and plane points, and compare stationOffsetOf with a slower
 * search written out here. The last tests cover the choice of the nearest alignment and the
 * elevations along the grade line, which need only the pvis list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/geometry/alignment/alignment.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Difference of two directions, wrapped to within half a turn. fmod leaves a value between -2 pi
// and 2 pi, so one correction is enough: 3.1 and -3.1 differ by 6.2, which becomes about -0.083.
double angleDiff(double a, double b) {
    double d = std::fmod(a - b, 2 * kPi);
    if (d > kPi) d -= 2 * kPi;
    if (d < -kPi) d += 2 * kPi;
    return d;
}

kz::Alignment makeAlignment(std::vector<kz::Vec2> pis, std::vector<double> radii = {}, std::vector<double> spirals = {},
                            double startStation = 0) {
    kz::Alignment a;
    a.pis = std::move(pis);
    a.radii = std::move(radii);
    a.spiralLengths = std::move(spirals);
    a.startStation = startStation;
    // The elements are derived from the fields above, so this call has to come after they are set.
    a.rebuildElements();
    return a;
}

// Elements follow one another without gaps or kinks, in position, direction and station.
void expectContinuous(const kz::Alignment& a) {
    // This must be fatal, because front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(a.elements.empty());
    EXPECT_EQ(a.elements.front().station, a.startStation);
    EXPECT_LT(kz::distance(kz::Alignment::elementPoint(a.elements.front(), 0), a.pis.front()), 1e-6);
    EXPECT_LT(kz::distance(a.elements.back().end, a.pis.back()), 1e-6);
    for (size_t i = 0; i < a.elements.size(); ++i) {
        const kz::AlignElement& e = a.elements[i];
        // A curve that uses up a whole tangent must not leave a zero-length line behind.
        if (!e.isArc && !e.isSpiral) {
            EXPECT_GT(e.length, 1e-9);
        }
        double d0 = 0, d1 = 0;
        EXPECT_LT(kz::distance(kz::Alignment::elementPoint(e, 0, &d0), e.start), 1e-6) << "element " << i;
        EXPECT_LT(kz::distance(kz::Alignment::elementPoint(e, e.length, &d1), e.end), 1e-6) << "element " << i;
        if (i + 1 < a.elements.size()) {
            const kz::AlignElement& f = a.elements[i + 1];
            EXPECT_DOUBLE_EQ(f.station, e.station + e.length);
            EXPECT_LT(kz::distance(e.end, f.start), 1e-6) << "element " << i;
            double dn = 0;
            kz::Alignment::elementPoint(f, 0, &dn);
            // Corners only where no curve was fitted, i.e. between two lines.
            if (e.isArc || e.isSpiral || f.isArc || f.isSpiral) {
                EXPECT_NEAR(angleDiff(d1, dn), 0, 1e-6) << "element " << i;
            }
        }
    }
}

TEST(AlignmentFit, TwoPisGiveOneLineAndResizeThePerPiLists) {
    // Three radii and no spiral lengths are passed for two PIs; both lists must come out with one
    // entry per PI. The leg is a 3-4-5 triangle, hence length 50.
    kz::Alignment a = makeAlignment({{0, 0}, {30, 40}}, {5, 6, 7}, {});
    ASSERT_EQ(a.elements.size(), 1u);
    EXPECT_FALSE(a.elements[0].isArc);
    EXPECT_FALSE(a.elements[0].isSpiral);
    EXPECT_DOUBLE_EQ(a.elements[0].length, 50);
    EXPECT_EQ(a.radii.size(), 2u);
    EXPECT_EQ(a.spiralLengths.size(), 2u);
    EXPECT_EQ(a.fitRadii.size(), 2u);
    EXPECT_EQ(a.fitSpiralLengths.size(), 2u);
    EXPECT_DOUBLE_EQ(a.endStation(), 50);

    // A single PI yields no elements, and both queries must then report failure.
    kz::Alignment one = makeAlignment({{1, 1}});
    EXPECT_TRUE(one.elements.empty());
    kz::Vec2 p;
    EXPECT_FALSE(one.pointAtStation(0, 0, p));
    double st = 0, off = 0;
    EXPECT_FALSE(one.stationOffsetOf({1, 1}, st, off));
}

TEST(AlignmentFit, NoCurveWithoutRadiusOrDeflection) {
    struct Case {
        std::vector<kz::Vec2> pis;
        double radius;
        size_t lines;
    };
    const Case cases[] = {
        {{{0, 0}, {100, 0}, {200, 100}}, 0, 2},    // radius 0: corner
        {{{0, 0}, {100, 0}, {200, 100}}, -50, 2},  // negative radius: corner
        {{{0, 0}, {100, 0}, {200, 0}}, 300, 2},    // collinear: straight through
        {{{0, 0}, {100, 0}, {200, 1e-8}}, 300, 2}, // deflection 1e-10 rad
    };
    for (const Case& c : cases) {
        kz::Alignment a = makeAlignment(c.pis, {0, c.radius, 0}, {0, 20, 0});
        ASSERT_EQ(a.elements.size(), c.lines);
        for (const kz::AlignElement& e : a.elements) {
            EXPECT_FALSE(e.isArc || e.isSpiral);
        }
        EXPECT_DOUBLE_EQ(a.elements[0].length, 100);
        // The requested radius stays in fitRadii even though no curve was built, so a nonzero
        // value there does not prove that an arc exists.
        EXPECT_EQ(a.fitRadii[1], c.radius);
    }
}

TEST(AlignmentFit, CurveWithSpiralsHasKnownTangentLengthAndArc) {
    // Right turn of 60 degrees, R = 200, Ls = 40, with plenty of room.
    const double d = kPi / 3;
    // The last PI lies 1000 m from the corner at -60 degrees. The five elements are line, entry
    // spiral, arc, exit spiral and line.
    kz::Alignment a = makeAlignment({{0, 0}, {1000, 0}, {1000 + 1000 * std::cos(d), -1000 * std::sin(d)}}, {0, 200, 0},
                                    {0, 40, 0}, 100);
    ASSERT_EQ(a.elements.size(), 5u);
    const kz::AlignElement& in = a.elements[1];
    const kz::AlignElement& arc = a.elements[2];
    const kz::AlignElement& out = a.elements[3];
    EXPECT_TRUE(in.isSpiral && !in.isExit);
    EXPECT_TRUE(arc.isArc);
    EXPECT_TRUE(out.isSpiral && out.isExit);
    EXPECT_EQ(in.turn, -1);
    EXPECT_EQ(arc.turn, -1);
    EXPECT_DOUBLE_EQ(a.fitRadii[1], 200);
    EXPECT_DOUBLE_EQ(a.fitSpiralLengths[1], 40);
    // theta_s = L/2R = 0.1; the arc turns delta - 2 theta_s.
    EXPECT_NEAR(arc.length, 200 * (d - 0.2), 1e-9);
    EXPECT_NEAR(arc.radius, 200, 1e-12);
    // Shift p ≈ L²/24R and k ≈ L/2 - L³/240R² for a clothoid: T = k + (R + p) tan(delta/2).
    const double p = 40.0 * 40 / (24 * 200), k = 20 - 40.0 * 40 * 40 / (240 * 200 * 200);
    const double t = k + (200 + p) * std::tan(d / 2);
    // With p = 0.3333 and k = 19.9933 the tangent length is about 135.66, so the first line is
    // about 864.34 long. The tolerance is wide because p and k come from shortened series.
    EXPECT_NEAR(1000 - a.elements[0].length, t, 1e-3);
    EXPECT_NEAR(kz::distance(arc.centre, arc.start), 200, 1e-9);
    EXPECT_NEAR(kz::distance(arc.centre, arc.end), 200, 1e-9);
    EXPECT_LT(arc.centre.y, 0); // right turn: centre on the right of eastward travel
    expectContinuous(a);
}

TEST(AlignmentFit, RadiusTooLargeForTheRoomShrinks) {
    // 90 degree left turn with 50 m tangents: R = 1000 cannot fit, T must come to 50 or less.
    kz::Alignment a = makeAlignment({{0, 0}, {50, 0}, {50, 100}}, {0, 1000, 0}, {0, 30, 0});
    // The request in radii is left alone; the reduced value goes to fitRadii. At 90 degrees a
    // plain arc has T = R, so a fitted radius near 50 is expected.
    EXPECT_EQ(a.radii[1], 1000);
    EXPECT_LT(a.fitRadii[1], 60);
    EXPECT_GT(a.fitRadii[1], 30);
    EXPECT_LE(a.fitSpiralLengths[1], 30);
    // The curve may take the whole incoming tangent but only half of the outgoing one.
    const kz::AlignElement* entry = nullptr;
    // Finds the first spiral. The pointer refers into a.elements and holds only until the elements
    // are rebuilt.
    for (const kz::AlignElement& e : a.elements)
        if (e.isSpiral && !entry) entry = &e;
    ASSERT_NE(entry, nullptr);
    EXPECT_GE(entry->start.x, -1e-9);
    EXPECT_LT(entry->start.x, 1);
    const kz::AlignElement& last = a.elements.back();
    EXPECT_FALSE(last.isArc || last.isSpiral);
    // The outgoing leg is 100 m long, so half of it must remain as a line.
    EXPECT_GE(last.length, 50 - 1e-6);
    expectContinuous(a);
}

TEST(AlignmentFit, SpiralLongerThanTheDeflectionAllowsLeavesNoArc) {
    // delta = 20 degrees, R = 100: at most R·delta = 34.9 m of spiral; two spirals meet.
    const double d = 20 * kPi / 180;
    kz::Alignment a =
        makeAlignment({{0, 0}, {500, 0}, {500 + 500 * std::cos(d), 500 * std::sin(d)}}, {0, 100, 0}, {0, 80, 0});
    // Each spiral turns L / 2R, so at L = R * delta the two together use the whole deflection and
    // the arc length drops to zero.
    EXPECT_NEAR(a.fitSpiralLengths[1], 100 * d, 1e-12);
    int arcs = 0, spirals = 0;
    for (const kz::AlignElement& e : a.elements) {
        arcs += e.isArc;
        spirals += e.isSpiral;
    }
    EXPECT_EQ(arcs, 0);
    EXPECT_EQ(spirals, 2);
    expectContinuous(a);
}

TEST(AlignmentFit, ConsecutiveCurvesDoNotOverlap) {
    // Short legs with big radii: every curve is squeezed, each leaving room for the next.
    kz::Alignment a = makeAlignment({{0, 0}, {100, 0}, {160, 60}, {160, 140}, {240, 200}, {400, 200}},
                                    {0, 400, 400, 400, 400, 0}, {0, 30, 30, 30, 30, 0});
    expectContinuous(a);
    for (size_t i = 1; i + 1 < a.pis.size(); ++i) {
        EXPECT_LT(a.fitRadii[i], 400);
    }
    // Stations only grow along the geometry: the alignment never runs backwards.
    double prev = -1;
    // Each point on the axis is projected back. If the chain doubled back on itself, a point could
    // be matched to another stretch and the station would jump.
    for (double s = 0; s <= a.endStation(); s += 0.5) {
        kz::Vec2 p;
        ASSERT_TRUE(a.pointAtStation(s, 0, p));
        double st = 0, off = 0;
        ASSERT_TRUE(a.stationOffsetOf(p, st, off));
        EXPECT_NEAR(st, s, 1e-5);
        EXPECT_GT(st, prev);
        prev = st;
    }
}

TEST(AlignmentFit, AbsurdRadiusGetsNoCurveInsteadOfABrokenChain) {
    // One huge finite radius and one infinite one: both must fall back to a plain corner with
    // finite geometry.
    for (double r : {1e300, HUGE_VAL}) {
        kz::Alignment a = makeAlignment({{0, 0}, {100, 0}, {200, 100}}, {0, r, 0}, {0, 10, 0});
        ASSERT_EQ(a.elements.size(), 2u);
        EXPECT_FALSE(a.elements[0].isArc || a.elements[0].isSpiral);
        EXPECT_EQ(a.fitRadii[1], r);
        expectContinuous(a);
    }
}

TEST(AlignmentStation, EndsToleranceAndBoundaries) {
    kz::Alignment a = makeAlignment({{10, 10}, {110, 10}, {110, 60}}, {}, {}, 1000);
    kz::Vec2 p;
    double dir = 0;
    // The legs are 100 and 50 long, so stations run from 1000 to 1150. A station 1e-7 outside is
    // accepted and clamped to the end point; extending the line would miss by 1e-7 and fail the
    // 1e-12 check.
    ASSERT_TRUE(a.pointAtStation(1000 - 1e-7, 0, p));
    EXPECT_LT(kz::distance(p, {10, 10}), 1e-12);
    ASSERT_TRUE(a.pointAtStation(1150 + 1e-7, 0, p));
    EXPECT_LT(kz::distance(p, {110, 60}), 1e-12);
    EXPECT_FALSE(a.pointAtStation(1150 + 1e-5, 0, p));
    EXPECT_FALSE(a.pointAtStation(1000 - 1e-5, 0, p));
    // The corner station belongs to the first line (eastward).
    ASSERT_TRUE(a.pointAtStation(1100, 0, p, &dir));
    EXPECT_NEAR(dir, 0, 1e-15);
    ASSERT_TRUE(a.pointAtStation(1100 + 1e-6, 0, p, &dir));
    EXPECT_NEAR(dir, kPi / 2, 1e-15);
    // Offsets are positive to the right of travel.
    ASSERT_TRUE(a.pointAtStation(1050, 3, p));
    EXPECT_NEAR(p.x, 60, 1e-12);
    EXPECT_NEAR(p.y, 7, 1e-12);
}

TEST(AlignmentStation, LineAndArcProjectionLimits) {
    kz::Alignment a = makeAlignment({{0, 0}, {100, 0}});
    double st = 0, off = 0;
    // The two calls bracket the tolerance before the start: 2e-6 is refused, 5e-7 is accepted.
    EXPECT_FALSE(a.stationOffsetOf({-2e-6, 5}, st, off));
    ASSERT_TRUE(a.stationOffsetOf({-5e-7, 5}, st, off));
    EXPECT_NEAR(off, -5, 1e-12);
    ASSERT_TRUE(a.stationOffsetOf({40, -2}, st, off));
    EXPECT_NEAR(st, 40, 1e-12);
    EXPECT_NEAR(off, 2, 1e-12);

    // A lone left arc, centre (0, 0), radius 10, from polar angle 0 through 90 degrees.
    kz::Alignment arc;
    kz::AlignElement e;
    e.isArc = true;
    e.radius = 10;
    e.turn = 1;
    e.angle = 0;
    e.length = 10 * kPi / 2;
    e.start = {10, 0};
    e.end = {0, 10};
    // The element is added by hand, without rebuildElements, because this alignment has no PIs to
    // build from.
    arc.elements.push_back(e);
    ASSERT_TRUE(arc.stationOffsetOf({12, 0}, st, off)); // exactly at the start, outside
    EXPECT_NEAR(st, 0, 1e-12);
    EXPECT_NEAR(off, 2, 1e-12);                              // left arc: outside is to the right
    // The angle just before the start wraps to almost a full turn, far beyond the quarter circle,
    // so the point has no foot on the arc.
    EXPECT_FALSE(arc.stationOffsetOf({12, -1e-3}, st, off)); // just before the start
    ASSERT_TRUE(arc.stationOffsetOf({0, 7}, st, off));
    EXPECT_NEAR(st, e.length, 1e-9);
    EXPECT_NEAR(off, -3, 1e-12);
}

// Stations and offsets survive the trip to a point and back on lines, arcs and both spirals.
TEST(AlignmentStation, RoundTripsAcrossLinesArcsAndSpirals) {
    // The coordinates are large, as in a projected map grid, so rounding matters here. The PIs
    // cover curves with spirals and one with a plain arc.
    kz::Alignment a =
        makeAlignment({{500000, 7400000}, {500400, 7400050}, {500700, 7400400}, {501200, 7400350}, {501500, 7400700}},
                      {0, 300, 250, 400, 0}, {0, 60, 45, 0, 0}, 2000);
    expectContinuous(a);
    int spiralsHit = 0, arcsHit = 0;
    for (double s = a.startStation; s <= a.endStation(); s += 3.7) {
        for (double o : {-25.0, -4.0, 0.0, 0.5, 12.0, 25.0}) {
            kz::Vec2 p;
            ASSERT_TRUE(a.pointAtStation(s, o, p));
            double st = 0, off = 0;
            ASSERT_TRUE(a.stationOffsetOf(p, st, off)) << s << " " << o;
            EXPECT_NEAR(st, s, 2e-6) << s << " " << o;
            EXPECT_NEAR(off, o, 2e-6) << s << " " << o;
        }
        for (const kz::AlignElement& e : a.elements) {
            if (s > e.station && s < e.station + e.length) {
                spiralsHit += e.isSpiral;
                arcsHit += e.isArc;
            }
        }
    }
    // These counts keep the test from passing on lines alone.
    EXPECT_GT(spiralsHit, 20);
    EXPECT_GT(arcsHit, 20);
}

// A plain transcription of the search: every element in order, strictly nearer replaces.
bool referenceStationOffset(const kz::Alignment& a, kz::Vec2 p, double& station, double& offset) {
    double best = 1e300;
    bool found = false;
    for (const kz::AlignElement& e : a.elements) {
        double along = 0, off = 0, near = 0;
        if (e.isSpiral) {
            // Samples at most about 2 m apart, but at least 16 steps: a 60 m spiral gets 30, a 20
            // m one 16. The best sample then starts the fine search.
            const int m = std::max(16, int(e.length / 2));
            double bs = 0, bd = 1e300;
            for (int j = 0; j <= m; ++j) {
                const double s = j * e.length / m;
                const double d = kz::distance(p, kz::Alignment::elementPoint(e, s));
                if (d < bd) {
                    bd = d;
                    bs = s;
                }
            }
            // The minimum is sought within one step on either side of the best sample, cut off at
            // the ends of the spiral.
            double lo = std::max(0.0, bs - e.length / m), hi = std::min(bs + e.length / m, e.length);
            // Each round drops a third of the bracket. After 40 rounds about 9e-8 of it is left,
            // so 4 m shrink to some 4e-7 m.
            for (int k = 0; k < 40; ++k) {
                const double c = (hi - lo) / 3;
                if (kz::distance(p, kz::Alignment::elementPoint(e, lo + c)) <
                    kz::distance(p, kz::Alignment::elementPoint(e, hi - c)))
                    hi -= c;
                else lo += c;
            }
            const double s = (lo + hi) / 2;
            double th = 0;
            const kz::Vec2 f = kz::Alignment::elementPoint(e, s, &th);
            const double d = kz::distance(p, f);
            const double proj = kz::dot(p - f, {std::cos(th), std::sin(th)});
            // A foot at an end counts only if the point is not beyond that end, measured along the
            // tangent. Points within 1e-6 of the foot are kept whatever the projection says. The
            // inner length test covers a spiral so short that both ends fall within the tolerance.
            if (s <= 1e-6 && d > 1e-6 && (proj < -1e-6 || (s >= e.length - 1e-6 && proj > 1e-6))) continue;
            if (s > 1e-6 && s >= e.length - 1e-6 && d > 1e-6 && proj > 1e-6) continue;
            along = s;
            // This is the unit vector to the right of travel: heading east it is (0, -1), so
            // offsets to the right are positive.
            off = kz::dot(p - f, {std::sin(th), -std::cos(th)});
            near = d;
        } else if (e.isArc) {
            // Multiplying by turn makes the angle grow along the direction of travel for left and
            // right arcs alike; the next line moves it into one full turn from 0.
            double a2 = std::fmod((std::atan2(p.y - e.centre.y, p.x - e.centre.x) - e.angle) * e.turn, 2 * kPi);
            if (a2 < 0) a2 += 2 * kPi;
            along = a2 * e.radius;
            if (along > e.length + 1e-6) continue;
            const double d = kz::distance(p, e.centre);
            off = e.turn > 0 ? d - e.radius : e.radius - d;
            near = std::fabs(off);
        } else {
            const kz::Vec2 u{std::cos(e.angle), std::sin(e.angle)};
            along = kz::dot(p - e.start, u);
            if (along < -1e-6 || along > e.length + 1e-6) continue;
            off = kz::dot(p - (e.start + u * along), {u.y, -u.x});
            near = std::fabs(off);
        }
        // With a strict comparison the earlier element wins a tie, as at a corner shared by two
        // lines.
        if (near < best) {
            best = near;
            station = e.station + along;
            offset = off;
            found = true;
        }
    }
    return found;
}

TEST(AlignmentStation, AgreesWithTheElementByElementSearchEverywhere) {
    kz::Alignment a;
    uint64_t seed = 12345;
    // Pseudo-random numbers from a fixed seed. The unsigned product wraps by definition, and the
    // shift keeps the upper 53 bits, so dividing by 2^53 gives a fraction from 0 up to but not
    // including 1.
    const auto rnd = [&seed](double lo, double hi) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * double(seed >> 11) / 9007199254740992.0;
    };
    // Near the origin, so that the plain search on absolute coordinates is not blurred by
    // their rounding; the flat distance minimum leaves the foot of far points determined to about 1e-6·distance.
    kz::Vec2 p{100, -200};
    double heading = 0;
    for (int i = 0; i < 30; ++i) {
        a.pis.push_back(p);
        a.radii.push_back(rnd(80, 600));
        // Every third PI gets no spirals, so plain arcs are mixed in.
        a.spiralLengths.push_back(i % 3 ? rnd(20, 90) : 0);
        heading += rnd(-1.2, 1.2);
        const double leg = rnd(60, 400);
        p = p + kz::Vec2{std::cos(heading), std::sin(heading)} * leg;
    }
    a.rebuildElements();
    expectContinuous(a);
    const double s0 = a.startStation, s1 = a.endStation();
    int agreed = 0;
    for (int k = 0; k < 400; ++k) {
        kz::Vec2 q;
        // Every fifth point may lie up to 2000 m off the axis, where several elements compete for
        // the nearest foot.
        const double reach = k % 5 == 0 ? 2000 : 60;
        ASSERT_TRUE(a.pointAtStation(rnd(s0, s1), rnd(-reach, reach), q));
        if (k % 7 == 0) q = q + kz::Vec2{rnd(-300, 300), rnd(-300, 300)};
        double st = 0, off = 0, rs = 0, ro = 0;
        const bool ok = a.stationOffsetOf(q, st, off);
        // Both searches must also agree on points without a foot; only then is the comparison of
        // values skipped.
        ASSERT_EQ(ok, referenceStationOffset(a, q, rs, ro)) << k;
        if (!ok) continue;
        // The tolerance grows with the distance: about 2e-3 at an offset of 2000.
        EXPECT_NEAR(st, rs, 1e-6 + 1e-6 * std::fabs(ro)) << k;
        EXPECT_NEAR(off, ro, 1e-6 + 1e-6 * std::fabs(ro)) << k;
        ++agreed;
    }
    // Without this floor the test could pass with both searches failing on nearly every point.
    EXPECT_GT(agreed, 330);
}

TEST(AlignmentNearest, PicksTheSmallestOffset) {
    std::vector<kz::Alignment> list;
    EXPECT_EQ(kz::nearestAlignmentIndex(list, {0, 0}), -1);
    list.push_back(makeAlignment({{0, 0}, {100, 0}}));
    EXPECT_EQ(kz::nearestAlignmentIndex(list, {-500, 0}), 0); // the only one, even off its ends
    list.push_back(makeAlignment({{0, 10}, {100, 10}}));
    list.push_back(makeAlignment({{0, 7}, {100, 7}}));
    // The offsets are 9, 1 and 2, so the second entry wins.
    EXPECT_EQ(kz::nearestAlignmentIndex(list, {50, 9}), 1);
    EXPECT_EQ(kz::nearestAlignmentIndex(list, {50, 3.5}), 0); // equal to 0 and 2: the first
    EXPECT_EQ(kz::nearestAlignmentIndex(list, {50, 100}), 1); // no distance limit
    // The same point gave index 0 when the list had one entry; with several, an alignment needs a
    // foot for the point to be considered.
    EXPECT_EQ(kz::nearestAlignmentIndex(list, {-500, 0}), -1);
}

TEST(AlignmentGrade, LinearGradesAndVerticalCurves) {
    kz::Alignment a;
    double z = 0;
    EXPECT_FALSE(a.gradeElevationAt(0, z));
    a.pvis = {{0, 100, 0}};
    EXPECT_FALSE(a.gradeElevationAt(0, z));
    // +2 % then -1 % with a 100 m curve at 200; curve lengths on the ends are ignored.
    a.pvis = {{0, 100, 80}, {200, 104, 100}, {400, 102, 80}};
    struct Case {
        double station, elevation;
    };
    // The curve runs from 150 to 250. At 175, x is 25 and the height is 103 + 0.5 - 0.09375 =
    // 103.40625. The row at -1e-7 expects the grade to be extended: a value clamped to 100 would
    // be off by 2e-9, twice the tolerance.
    const Case cases[] = {
        {0, 100},
        {-1e-7, 100 - 2e-9},
        {100, 102},
        {150, 103},                            // start of the curve
        {200, 104 + (-0.01 - 0.02) * 100 / 8}, // z_i + (g2 - g1) L / 8 at the PVI
        {250, 103.5},                          // end of the curve
        {175, 103 + 0.02 * 25 - 0.03 / 200 * 25 * 25},
        {300, 103},
        {400, 102},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(a.gradeElevationAt(c.station, z)) << c.station;
        EXPECT_NEAR(z, c.elevation, 1e-9) << c.station;
    }
    EXPECT_FALSE(a.gradeElevationAt(-2e-6, z));
    EXPECT_FALSE(a.gradeElevationAt(400 + 2e-6, z));
    // Comparisons with NaN are false, so a range check that only looks for values too small or too
    // large would let it through.
    EXPECT_FALSE(a.gradeElevationAt(std::nan(""), z));
}

TEST(AlignmentGrade, OverlappingCurvesNeverBlend) {
    kz::Alignment a;
    a.pvis = {{0, 0, 0}, {100, 10, 120}, {150, 0, 120}, {300, 0, 0}};
    // Station 120 lies in both curves: the first PVI's parabola decides.
    const double g1 = 0.1, g2 = -0.2, len = 120, x = 120 - (100 - 60);
    double z = 0;
    ASSERT_TRUE(a.gradeElevationAt(120, z));
    EXPECT_NEAR(z, 10 - g1 * len / 2 + g1 * x + (g2 - g1) / (2 * len) * x * x, 1e-12);
}

} // namespace
