#pragma once
#include <functional>

// The level where a balance (cut minus fill, say) comes closest to zero, for a balance that need
// not be monotonic: slopes that stop reaching the terrain drop out and make it jump, so a plain
// bisection can settle on the jump, far from the balance a level nearby gives.
namespace kz {

// One trial: false when nothing can be measured at that level (slopes that were not projected);
// else `gap` is the signed balance there.
using BalanceTrial = std::function<bool(double level, double& gap)>;

struct BalanceSearch {
    double lo = 0, hi = 0; // the range searched, both ends included
    int scan = 12;         // intervals of the first pass over the range
    double resolution = 0; // brackets are narrowed down to this width
    // A gap within this after the sign changes were refined ends the search; else the smallest gap
    // of the first pass is refined too.
    double good = 0;
};

struct BalanceFound {
    bool measured = false; // some trial could be measured
    double level = 0;      // of the smallest |gap| measured; the middle of the range when none was
    double gap = 0;
    int trials = 0;
};

// scan + 1 trials evenly over the range; then the intervals where the gap changes sign, closest
// first (three at most), halved down to the resolution; then, unless a gap within `good` was met,
// the smallest gap of the first pass narrowed by golden sections between its neighbours. The
// closest balance of every trial is the answer. A trial that fails inside a bracket ends that
// bracket's refinement.
BalanceFound searchBalance(const BalanceSearch& search, const BalanceTrial& trial);

} // namespace kz
