#pragma once
#include <functional>
#include <limits>

// The level where a balance (cut minus fill, say) comes closest to zero, for a balance that need
// not be monotonic: slopes that stop reaching the terrain drop out and make it jump, so a plain
// bisection can settle on the jump, far from the balance a level nearby gives, and two samples
// of one sign can hold a crossing between them.
namespace kz {

// One trial: false when nothing can be measured at that level (slopes that were not projected);
// else `gap` is the signed balance there.
using BalanceTrial = std::function<bool(double level, double& gap)>;

struct BalanceSearch {
    double lo = 0, hi = 0; // the range searched first, both ends included
    int scan = 12;         // intervals of the first pass over the range
    double resolution = 0; // intervals are narrowed down to this width
    // A gap within this ends the search; else the smallest gap met is refined too.
    double good = 0;
    // Trials at most; 0: the passes over the range (and beyond it) plus eight times the halvings
    // from the first pass's intervals to the resolution.
    int maxTrials = 0;
    // How far the search may go beyond the range when no balance is met inside it (NaN, or a
    // level inside the range: not beyond that end). A window around a first estimate is a first
    // stage, not a bound on the answer: outerLo and outerHi are levels the balance cannot lie
    // beyond.
    double outerLo = std::numeric_limits<double>::quiet_NaN();
    double outerHi = std::numeric_limits<double>::quiet_NaN();
    // The decimals the answer is rounded to (-1: not rounded). The rounded level, the nearer of
    // the two first, is taken only where its own gap is within `good` or no larger than the
    // closest one met: a rounding never undoes a balance.
    int roundDecimals = -1;
};

struct BalanceFound {
    bool measured = false; // some trial could be measured
    double level = 0;      // of the smallest |gap| measured; the middle of the range when none was
    double gap = 0;
    int trials = 0;
    bool rounded = false; // level is rounded to roundDecimals
    // The levels searched: the range, or as far beyond it as the search went.
    double searchedLo = 0, searchedHi = 0;
};

// scan + 1 trials evenly over the range. When no two neighbouring samples differ in sign and no
// gap within `good` was met, the search goes beyond the range toward outerLo and outerHi in
// rings as wide as everything searched so far, scan / 2 intervals each side (at least 2), until a
// sign change or a good gap appears or the outer levels are reached. Then, nearest a balance
// first, every interval that may hold a crossing is halved down to the resolution, both halves
// kept: one whose ends differ in sign, one whose larger end is at least three times its smaller
// (the balance changes fast there), and one where the parabola through it and a neighbouring
// sample dips to zero inside it (the balance turns there). When that leaves nothing within `good`
// and the search had not yet gone beyond the range (its sign changes there were jumps), it goes
// beyond it as above and refines again. Then, unless a gap within `good` was met, the smallest
// gap is narrowed by golden sections between its neighbouring samples. The closest balance of
// every trial is the answer, rounded as roundDecimals says. A trial that fails ends the refinement of
// the intervals beside it.
BalanceFound searchBalance(const BalanceSearch& search, const BalanceTrial& trial);

} // namespace kz
