/*
 * Checks kz::fitPointPairs against two separately derived solutions, then runs the ALINHAR command
 * and compares its result with such a fit. fitCases supplies the point pairs;
 * leastSquaresSimilarity gives the reference for the fit with scale, and rigidRotation the
 * reference angle without it. The command tests type source and destination points in turn, then
 * check the moved vertices, the report lines at the end of the history and the undo stack.
 */
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>

#include "core/geometry/edit/pair_fit.h"
#include "core/document/text/number_text.h"
#include "core/document/model/document.h"
#include "core/document/editor/doc_tab.h"
#include "tests/commands/edit/edit_fixture.h"

namespace kztest {
namespace {

using kz::Vec2;
constexpr double kPi = 3.14159265358979323846;

// The similarity x' = a x - b y + tx, y' = b x + a y + ty as a linear least-squares problem,
// solved through its 4 x 4 normal equations by Gaussian elimination, in a frame moved to the
// first pair so that survey coordinates keep their digits. Nothing here shares the fit's
// centroid and atan2 route.
struct Similarity {
    // The fit in the moved frame: a point is taken relative to s0, turned and scaled by a and b,
    // shifted by tx and ty, and placed back at d0. The scale is hypot(a, b) and the angle atan2(b,
    // a).
    double a = 1, b = 0, tx = 0, ty = 0;
    Vec2 s0, d0;
    Vec2 apply(Vec2 p) const {
        const Vec2 q = p - s0;
        return d0 + Vec2{a * q.x - b * q.y + tx, b * q.x + a * q.y + ty};
    }
};

// Needs at least one pair and a dst no shorter than src. The sources must not all lie on one spot,
// because the normal matrix is then singular and a pivot reaches zero.
Similarity leastSquaresSimilarity(const std::vector<Vec2>& src, const std::vector<Vec2>& dst) {
    Similarity m;
    m.s0 = src[0];
    m.d0 = dst[0];
    // Columns 0 to 3 hold the normal matrix for a, b, tx and ty in that order, column 4 the
    // right-hand side; the sums start at zero.
    std::array<std::array<double, 5>, 4> n{};
    auto row = [&n](const std::array<double, 4>& r, double rhs) {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) n[size_t(i)][size_t(j)] += r[size_t(i)] * r[size_t(j)];
            n[size_t(i)][4] += r[size_t(i)] * rhs;
        }
    };
    for (size_t k = 0; k < src.size(); ++k) {
        const Vec2 s = src[k] - m.s0, d = dst[k] - m.d0;
        // A pair gives two equations, one per coordinate. With s = (10, 0) they read 10a + tx =
        // d.x and 10b + ty = d.y.
        row({s.x, -s.y, 1, 0}, d.x);
        row({s.y, s.x, 0, 1}, d.y);
    }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(n[size_t(r)][size_t(c)]) > std::fabs(n[size_t(pivot)][size_t(c)])) pivot = r;
        std::swap(n[size_t(c)], n[size_t(pivot)]);
        // Clearing column c above the pivot as well as below it leaves a diagonal matrix, so each
        // unknown is one division and no back substitution is needed.
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            const double f = n[size_t(r)][size_t(c)] / n[size_t(c)][size_t(c)];
            for (int j = c; j < 5; ++j) n[size_t(r)][size_t(j)] -= f * n[size_t(c)][size_t(j)];
        }
    }
    m.a = n[0][4] / n[0][0];
    m.b = n[1][4] / n[1][1];
    m.tx = n[2][4] / n[2][2];
    m.ty = n[3][4] / n[3][3];
    return m;
}

// The rigid fit's rotation as the argument of sum(conj(s) d) over pairs centred by an
// independent mean.
double rigidRotation(const std::vector<Vec2>& src, const std::vector<Vec2>& dst) {
    std::complex<double> ms, md, sum;
    for (size_t k = 0; k < src.size(); ++k) {
        ms += std::complex<double>(src[k].x, src[k].y);
        md += std::complex<double>(dst[k].x, dst[k].y);
    }
    ms /= double(src.size());
    md /= double(src.size());
    // conj(s) d has the angle of d minus the angle of s and the weight |s||d|, so far points count
    // more: s = 1 and d = i give i, a quarter turn.
    for (size_t k = 0; k < src.size(); ++k)
        sum +=
            std::conj(std::complex<double>(src[k].x, src[k].y) - ms) * (std::complex<double>(dst[k].x, dst[k].y) - md);
    return std::arg(sum);
}

struct FitCase {
    const char* name;
    std::vector<Vec2> src, dst;
};

std::vector<FitCase> fitCases() {
    std::vector<FitCase> out;
    // Builds destinations by turning about the origin, scaling by k, moving by t and adding the
    // misfit. With kPi / 6, 2 and (5, -3), the point (10, 0) lands near (22.32, 7).
    auto mapped = [](const std::vector<Vec2>& src, double angle, double k, Vec2 t, double noise) {
        std::vector<Vec2> d;
        for (size_t i = 0; i < src.size(); ++i) {
            const Vec2 p = kz::rotateAbout(src[i], {0, 0}, angle) * k + t;
            // A fixed pattern of misfit so that the residuals are not zero.
            d.push_back(p + Vec2{noise * std::sin(1.7 * double(i) + 0.3), noise * std::cos(2.3 * double(i))});
        }
        return d;
    };
    const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    out.push_back({"two pairs exact", {{0, 0}, {10, 0}}, mapped({{0, 0}, {10, 0}}, kPi / 6, 2, {5, -3}, 0)});
    out.push_back({"square with misfit", square, mapped(square, 0.4, 1.3, {100, 200}, 0.05)});
    out.push_back(
        {"collinear sources", {{0, 0}, {1, 1}, {3, 3}}, mapped({{0, 0}, {1, 1}, {3, 3}}, -1.1, 0.7, {-4, 9}, 0.02)});
    // The angle lies 0.001 short of pi, close to where atan2 jumps from pi to -pi.
    out.push_back({"half turn", square, mapped(square, kPi - 1e-3, 1, {0, 0}, 0.01)});
    std::vector<Vec2> utm{{500123.456, 7400234.567},
                          {500287.12, 7400301.88},
                          {500199.03, 7400410.4},
                          {500050.77, 7400377.31},
                          {500166.6, 7400299.9}};
    out.push_back({"survey coordinates", utm, mapped(utm, 0.0123, 0.99987, {12.5, -7.25}, 0.004)});
    return out;
}

TEST(FitPointPairs, AgreesWithAnIndependentLeastSquaresFit) {
    for (const FitCase& c : fitCases()) {
        SCOPED_TRACE(c.name);
        const Similarity ref = leastSquaresSimilarity(c.src, c.dst);
        const kz::PairFit fit = kz::fitPointPairs(c.src, c.dst, true);
        EXPECT_NEAR(fit.rotation, std::atan2(ref.b, ref.a), 1e-9);
        EXPECT_NEAR(fit.scale, std::hypot(ref.a, ref.b), 1e-9);
        double sum2 = 0, worst = 0;
        for (size_t i = 0; i < c.src.size(); ++i) {
            const Vec2 mine = fit.apply(c.src[i]), theirs = ref.apply(c.src[i]);
            // 1e-9, or two units in the last place where coordinates of millions of metres
            // cannot hold 1e-9 themselves.
            const auto tol = [](double v) {
                // Near 7400000 neighbouring doubles are about 9.3e-10 apart, so the tolerance
                // grows to about 1.9e-9; near 500000 the 1e-9 floor applies.
                return std::max(1e-9, 2 * (std::nextafter(std::fabs(v), 1e300) - std::fabs(v)));
            };
            EXPECT_NEAR(mine.x, theirs.x, tol(theirs.x));
            EXPECT_NEAR(mine.y, theirs.y, tol(theirs.y));
            const double v = kz::distance(theirs, c.dst[i]);
            sum2 += v * v;
            worst = std::max(worst, v);
        }
        EXPECT_NEAR(fit.rms, std::sqrt(sum2 / double(c.src.size())), 1e-9);
        EXPECT_NEAR(fit.maxResidual, worst, 1e-9);

        const kz::PairFit rigid = kz::fitPointPairs(c.src, c.dst, false);
        EXPECT_NEAR(rigid.rotation, rigidRotation(c.src, c.dst), 1e-9);
        EXPECT_EQ(rigid.scale, 1);
    }
}

TEST(FitPointPairs, DegenerateInputs) {
    const kz::PairFit none = kz::fitPointPairs({}, {}, true);
    EXPECT_EQ(none.scale, 1);
    EXPECT_EQ(none.rotation, 0);
    const kz::PairFit one = kz::fitPointPairs({{1, 2}, {9, 9}}, {{4, 6}}, true);
    EXPECT_EQ(one.rotation, 0) << "only the first min(n, m) pairs count";
    EXPECT_TRUE(near(one.apply({1, 2}), {4, 6}));
    // The destinations average to (2.5, 0), which is where the shared source point has to land.
    const kz::PairFit spot = kz::fitPointPairs({{3, 3}, {3, 3}}, {{0, 0}, {5, 0}}, true);
    EXPECT_EQ(spot.scale, 1) << "sources on one spot: a pure move";
    EXPECT_TRUE(near(spot.apply({3, 3}), {2.5, 0}));
}

class Align : public EditSession {};

TEST_F(Align, OnePairMovesAndReportsNoResiduals) {
    const int32_t id = addSegment({0, 0}, {10, 0});
    ed->selection = {id};
    line("AL");
    EXPECT_EQ(lastLine(), "1 objeto(s). Indique pares origem -> destino (2 ou mais para girar).");
    EXPECT_EQ(prompt(), "Ponto de ORIGEM 1");
    line("0,0");
    EXPECT_EQ(prompt(), "Ponto de DESTINO 1");
    line("3,4");
    EXPECT_EQ(prompt(), "Ponto de ORIGEM 2 (Enter p/ aplicar)");
    line("");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(near(vertex(id, 1), {13, 4}));
    const size_t n = ed->history.size();
    EXPECT_EQ(ed->history[n - 2],
              "ALINHAR: 1 par(es)  rotacao 0,000000 graus  escala 1,00000000  deslocamento (3,000; 4,000)");
    EXPECT_EQ(ed->history[n - 1], "  RMS 0,0000   maximo 0,0000");
    EXPECT_EQ(ed->undoStack.size(), 1u);
}

TEST_F(Align, TwoPairsWithAndWithoutScale) {
    struct Case {
        const char* answer;
        double scale;
        bool residuals;
    };
    for (const Case& c : {Case{"Sim", 2, false}, Case{"", 1, true}}) {
        SCOPED_TRACE(c.answer);
        // A fresh editor for each case keeps the history, undo stack and segment of the first from
        // reaching the second.
        TearDown();
        SetUp();
        const int32_t id = addSegment({0, 0}, {10, 0});
        ed->selection = {id};
        // The target is 20 long at 30 degrees against a source of 10, so the fitted scale is 2;
        // held at 1, both ends miss by 5 about the shared centre.
        const Vec2 d2 = kz::rotateAbout({10, 0}, {0, 0}, kPi / 6) * 2;
        char second[64];
        std::snprintf(second, sizeof second, "%.15f,%.15f", d2.x, d2.y);
        answer({"ALINHAR", "0,0", "0,0", "10,0", second, ""});
        EXPECT_EQ(prompt(), "Ajustar escala pelos pontos? [Sim/Nao] <N>");
        line(c.answer);
        EXPECT_FALSE(ed->activeCommand);
        const kz::PairFit fit = kz::fitPointPairs({{0, 0}, {10, 0}}, {{0, 0}, d2}, c.scale != 1);
        EXPECT_NEAR(fit.rotation, kPi / 6, 1e-12);
        EXPECT_NEAR(fit.scale, c.scale, 1e-12);
        EXPECT_TRUE(near(vertex(id, 1), fit.apply({10, 0}), 1e-9));
        // The report is read back from its end: the RMS line is last, the two pair lines stand
        // before it and the summary before those.
        const size_t n = ed->history.size();
        EXPECT_EQ(ed->history[n - 4].substr(0, 55),
                  "ALINHAR: 2 par(es)  rotacao 30,000000 graus  escala " + std::string(c.scale == 2 ? "2,0" : "1,0"));
        EXPECT_EQ(ed->history[n - 3].rfind("  par 1: residuo ", 0), 0u);
        // The prefix is 17 characters long, so the six characters after it are the start of the
        // printed residual.
        EXPECT_EQ(ed->history[n - 3].substr(17, 6) == "0,0000", !c.residuals);
        char rms[64];
        std::snprintf(rms, sizeof rms, "  RMS %.4f   maximo %.4f", fit.rms, fit.maxResidual);
        EXPECT_EQ(ed->history[n - 1], kz::withDecimalComma(rms));
        if (c.residuals) {
            EXPECT_NEAR(fit.rms, 5, 1e-9) << "each end misses by 5: sqrt of the mean of 25 and 25";
        }
    }
}

TEST_F(Align, EnterBeforeAnyPairChangesNothingAndThePreviewFollowsTheCursor) {
    const int32_t id = addSegment({0, 0}, {10, 0});
    ed->selection = {id};
    answer({"ALINHAR", "0,0"});
    // The cursor stands in for the first destination, giving a move of (0, 5) that takes the end
    // at (10, 0) to (10, 5).
    kz::RecPainter rec = preview({0, 5});
    EXPECT_TRUE(hasPen(rec, 0xff00c8ffu));
    EXPECT_TRUE(touches(rec, screen({10, 5}))) << "the selection drawn at the tentative fit";
    key(kz::Key::Esc);
    ed->selection = {id};
    answer({"ALINHAR", ""});
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(ed->undoStack.empty());
}

} // namespace
} // namespace kztest
