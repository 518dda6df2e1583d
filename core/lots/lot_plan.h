#pragma once
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

// The geometry of a block division: where the division lines fall and the lots between them.
namespace kz {

enum LotMode : int32_t { kLotByArea = 0, kLotByFrontage = 1, kLotByCount = 2 };
enum RemainderRule : int32_t { kJoinRemainder = 0, kRemainderLot = 1, kRedistribute = 2 };

struct LotParams {
    int32_t mode = kLotByArea;
    double area = 360;    // m2 per lot (by area)
    double frontage = 12; // m along the front per lot (by frontage)
    int32_t count = 10;   // lots (by count)
    double angle = 90;    // degrees from the front direction, counter-clockwise; used within 10..170
    int32_t remainder = kJoinRemainder;
    double joinFraction = 0.5; // a remainder below this share of a lot joins the last one (rule 0)
};

// Lots one division makes at most: a block that would need more keeps an undivided remainder
// after the last cut.
inline constexpr int32_t kMaxLotCuts = 20000;

// What became of the part of the block left after the last whole lot.
enum RemainderOutcome : int32_t {
    kNoRemainder = 0,     // the lots fill the block exactly
    kRemainderJoined = 1, // it joined the last lot (below joinFraction of a lot, rule 0)
    kRemainderAlone = 2,  // it is the last lot(s), smaller than the others
    kRemainderShared = 3, // the lots were made equal (rule 2)
};

struct LotPlan {
    std::vector<std::vector<Vec2>> lots; // in cut order, along the progress direction
    std::vector<double> areas;           // m2
    std::vector<double> frontages;       // m of each lot's outline on the block's front
    std::vector<double> depths;          // m, farthest vertex from the front line
    std::vector<int32_t> frontEdges;     // block edges of the front
    bool capped = false;                 // stopped at kMaxLotCuts with block still ahead
    double undividedArea = 0;            // m2 of the block beyond the last cut when capped
    int32_t remainder = kNoRemainder;    // a RemainderOutcome; kNoRemainder when capped
    size_t remainderLots = 0;            // kRemainderAlone: the last this many lots hold it
    double remainderArea = 0;            // m2 of those lots
};

// The division of the block ring from the front points; an empty plan when it cannot be made
// (fewer than 3 vertices, front points together, no extent or area, a lot size of 0 or less, an
// unknown mode). At most kMaxLotCuts cuts (capped and undividedArea then say what was left);
// each cut by bisection of 90 halvings.
//
// The lots do not depend on the ring's orientation: the front is the shorter way round the
// outline between the points where the front points fall on it. A strip between two cuts that
// falls into separate pieces (a U-shaped block) gives one lot per piece.
LotPlan planLots(const std::vector<Vec2>& block, Vec2 first, Vec2 second, const LotParams& params);

// The part of a simple ring on the side (p - point) . normal >= 0 (<= 0 with flip), as separate
// rings, one per piece, each in the ring's own orientation (pieces that only meet the line at a
// point or along an edge lying on it are apart). Where the pieces cannot be told apart (the ring
// crosses itself) the one ring of splitPolygonByLine comes back.
std::vector<std::vector<Vec2>> clipPieces(const std::vector<Vec2>& ring, Vec2 point, Vec2 normal, bool flip);

} // namespace kz
