#pragma once
#include <cstddef>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct JoinedChain {
    std::vector<Vec3> vertices;
    std::vector<bool> used; // per candidate: part of the chain
    size_t joined = 0;      // candidates in the chain, the first included
};

// Grows a chain from the first candidate by passes over the unused candidates in order: a
// candidate whose first or last vertex lies within tolerance (plan distance) of the chain's
// last or first vertex is attached there (end to first, end to last reversed, start to last,
// start to first reversed: the first test that holds), dropping the shared vertex, and later
// candidates of the pass see the grown chain; passes repeat while one joins something. The
// result is that of the passes, found through a grid of the candidates' ends, so the work
// grows with the number of candidates and not with its square. Candidates need two vertices.
JoinedChain joinChains(const std::vector<std::vector<Vec3>>& candidates, double tolerance);

} // namespace kz
