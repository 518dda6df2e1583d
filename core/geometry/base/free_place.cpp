/*
 * Finds room for a box among boxes already taken, by moving it or by picking from candidate
 * places. The moving search lays a grid of cells over a room, turns the taken boxes into running
 * sums and tries shifts in square rings outward from where the box stands; with no room given, it
 * tries larger and larger ones. The picking search compares exact boxes through TakenBoxes, which
 * keeps a grid plus a short list of late additions. FreePlaces adds what it places to the same
 * boxes, so earlier placements block later ones and the order of calls shapes the result.
 */
#include "core/geometry/base/free_place.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace kz {

namespace {

// Up to 64 boxes no grid is built at all. After a build over 100 boxes, the next comes once 165
// are held.
constexpr size_t kLooseBoxes = 64;        // boxes added after the grid was made, tested one by one
constexpr double kMaxCells = 1024 * 1024; // of the field a placement searches

// Boxes that merely touch share 0 here, though covers may count them as meeting; one test cannot
// stand in for the other.
double sharedOf(const Box& a, const Box& b) {
    const double w = std::min(a.xmax, b.xmax) - std::max(a.xmin, b.xmin);
    const double h = std::min(a.ymax, b.ymax) - std::max(a.ymin, b.ymin);
    return w > 0 && h > 0 ? w * h : 0;
}

// The field of one search: cells of a step, their lines through the box's own corner, so that the
// box at a shift of whole steps covers whole cells; a cell is taken when a taken box meets it.
struct Field {
    double ox = 0, oy = 0, s = 1;
    int64_t nx = 0, ny = 0;
    std::vector<int32_t> sums; // (nx + 1) x (ny + 1) running sums of taken cells

    // A hair of tolerance, so that an edge on a cell line is read as on it whatever the rounding.
    int64_t col(double x) const { return int64_t(std::floor((x - ox) / s + 1e-9)); }
    int64_t row(double y) const { return int64_t(std::floor((y - oy) / s + 1e-9)); }

    void build(const std::vector<Box>& taken) {
        // One column and row more than the cells, so that the entries at c1 + 1 and r1 + 1 exist
        // even for a box reaching the last cell.
        const int64_t W = nx + 1;
        std::vector<int32_t> marks(size_t(W * (ny + 1)), 0);
        for (const Box& b : taken) {
            if (!b.valid()) continue;
            // An edge on a cell line takes the cell beyond it too. With cells of 1 from 0, a box
            // ending at 5 takes column 5, where a box starting at 5 also lies, so touching boxes
            // meet.
            const int64_t c0 = std::max<int64_t>(0, col(b.xmin)), c1 = std::min(nx - 1, col(b.xmax));
            const int64_t r0 = std::max<int64_t>(0, row(b.ymin)), r1 = std::min(ny - 1, row(b.ymax));
            if (c0 > c1 || r0 > r1) continue;
            // A difference grid: every box costs four entries whatever its size.
            marks[size_t(r0 * W + c0)] += 1;
            marks[size_t(r0 * W + c1 + 1)] -= 1;
            marks[size_t((r1 + 1) * W + c0)] -= 1;
            marks[size_t((r1 + 1) * W + c1 + 1)] += 1;
        }
        // Summing in place gives the number of boxes over each cell. The left, lower-index row and
        // diagonal entries must be final first, hence the row by row order.
        for (int64_t r = 0; r < ny; ++r)
            for (int64_t c = 0; c < nx; ++c) {
                int32_t& m = marks[size_t(r * W + c)];
                if (c > 0) m += marks[size_t(r * W + c - 1)];
                if (r > 0) m += marks[size_t((r - 1) * W + c)];
                if (c > 0 && r > 0) m -= marks[size_t((r - 1) * W + c - 1)];
            }
        // Row 0 and column 0 stay zero, so count needs no special case at the edges. A cell adds 1
        // however many boxes lie over it.
        sums.assign(size_t(W * (ny + 1)), 0);
        for (int64_t r = 0; r < ny; ++r)
            for (int64_t c = 0; c < nx; ++c)
                sums[size_t((r + 1) * W + c + 1)] = (marks[size_t(r * W + c)] > 0 ? 1 : 0) +
                    sums[size_t(r * W + c + 1)] + sums[size_t((r + 1) * W + c)] - sums[size_t(r * W + c)];
    }
    // Taken cells among columns c0..c1 and rows r0..r1; cells off the field are free.
    int32_t count(int64_t c0, int64_t c1, int64_t r0, int64_t r1) const {
        c0 = std::max<int64_t>(c0, 0);
        r0 = std::max<int64_t>(r0, 0);
        c1 = std::min(c1, nx - 1);
        r1 = std::min(r1, ny - 1);
        if (c0 > c1 || r0 > r1) return 0;
        const int64_t W = nx + 1;
        // For columns 2 to 4 of row 1: the total through row 1 and column 4, less row 0, less
        // columns 0 and 1, plus the corner those two share, which was taken off twice.
        return sums[size_t((r1 + 1) * W + c1 + 1)] - sums[size_t(r0 * W + c1 + 1)] - sums[size_t((r1 + 1) * W + c0)] +
            sums[size_t(r0 * W + c0)];
    }
};

} // namespace

TakenBoxes::TakenBoxes(std::vector<Box> boxes) {
    boxes_.reserve(boxes.size());
    for (const Box& b : boxes)
        if (b.valid()) boxes_.push_back(b);
}

void TakenBoxes::add(const Box& b) {
    if (b.valid()) boxes_.push_back(b);
}

// Grid answers are used as positions in boxes_, so boxes may be appended but not removed or
// reordered once indexed. This runs inside const calls and changes mutable members: two threads
// must not query one object at once.
void TakenBoxes::index() const {
    if (boxes_.size() - indexed_ <= kLooseBoxes) return;
    grid_ = SpatialIndex{};
    grid_.build(boxes_);
    indexed_ = boxes_.size();
}

bool TakenBoxes::covers(const Box& b) const {
    if (!b.valid()) return false;
    index();
    for (size_t i = indexed_; i < boxes_.size(); ++i)
        if (boxes_[i].intersects(b)) return true;
    if (indexed_ == 0) return false;
    grid_.query(b, found_);
    return !found_.empty();
}

// Taken boxes that overlap each other count separately, so the sum can exceed the area of b: under
// two boxes that both contain it, b counts twice.
double TakenBoxes::sharedArea(const Box& b) const {
    if (!b.valid()) return 0;
    index();
    double area = 0;
    for (size_t i = indexed_; i < boxes_.size(); ++i) area += sharedOf(boxes_[i], b);
    if (indexed_ == 0) return area;
    grid_.query(b, found_);
    for (int32_t i : found_) area += sharedOf(boxes_[size_t(i)], b);
    return area;
}

namespace {

// When no shift fits the room, `any` and `free` stay false and the shift zero, so the box stays
// put and is reported as not free.
struct Found {
    bool free = false;
    bool any = false;
    Vec2 shift;
};

// The search inside one room: the nearest free place, else the least covered.
Found searchRoom(const std::vector<Box>& taken, const Box& box, const Box& room, double gap, double step, Vec2 prefer) {
    Found out;
    const Box grown = grownBox(box, gap);
    // The negated comparisons also turn away sizes that are NaN.
    if (!(room.xmax - room.xmin >= box.xmax - box.xmin) || !(room.ymax - room.ymin >= box.ymax - box.ymin) ||
        !std::isfinite(room.xmax - room.xmin) || !std::isfinite(room.ymax - room.ymin))
        return out;
    Field f;
    f.s = step;
    const Box field = grownBox(room, gap);
    const double cells = (field.xmax - field.xmin) / f.s * ((field.ymax - field.ymin) / f.s);
    // The step grows by a whole factor, so shifts remain multiples of the step asked for. A field
    // of 3000 by 3000 steps has 9,000,000 cells, the root of the ratio is about 2.93, and the step
    // triples.
    if (cells > kMaxCells) f.s *= std::ceil(std::sqrt(cells / kMaxCells) * 1.0001);
    // The origin lies a whole number of steps from the grown box's corner, at or before the
    // field's edge: corner 10, edge 0.5 and step 2 give 5 steps and origin 0.
    f.ox = grown.xmin - std::ceil((grown.xmin - field.xmin) / f.s) * f.s;
    f.oy = grown.ymin - std::ceil((grown.ymin - field.ymin) / f.s) * f.s;
    f.nx = std::max<int64_t>(1, int64_t(std::ceil((field.xmax - f.ox) / f.s)) + 1);
    f.ny = std::max<int64_t>(1, int64_t(std::ceil((field.ymax - f.oy) / f.s)) + 1);
    f.build(taken);

    const int64_t c0 = f.col(grown.xmin), c1 = f.col(grown.xmax), r0 = f.row(grown.ymin), r1 = f.row(grown.ymax);
    // The box itself must stay in the room, while its gap may reach outside. For a room from 0 to
    // 10, a box from 2 to 5 and step 2, shifts run from -1 to 2. The 1e-9 keeps an exact fit from
    // being lost to rounding.
    const int64_t iMin = int64_t(std::ceil((room.xmin - box.xmin) / f.s - 1e-9));
    const int64_t iMax = int64_t(std::floor((room.xmax - box.xmax) / f.s + 1e-9));
    const int64_t jMin = int64_t(std::ceil((room.ymin - box.ymin) / f.s - 1e-9));
    const int64_t jMax = int64_t(std::floor((room.ymax - box.ymax) / f.s + 1e-9));
    if (iMin > iMax || jMin > jMax) return out;
    const int64_t reach = std::max({std::abs(iMin), std::abs(iMax), std::abs(jMin), std::abs(jMax)});

    struct Best {
        int32_t count = INT32_MAX;
        double d2 = 1e300, lean = -1e300;
        int64_t i = 0, j = 0;
    };
    Best free, least;
    // Fewest taken cells first, then the shorter move, then the further along `prefer`. The
    // tolerance lets mirrored moves tie despite rounding, so that `prefer` decides.
    auto better = [](const Best& b, int32_t count, double d2, double lean) {
        if (count != b.count) return count < b.count;
        const double tie = 1e-9 * std::max(d2, b.d2);
        if (d2 < b.d2 - tie) return true;
        return d2 <= b.d2 + tie && lean > b.lean;
    };
    auto visit = [&](int64_t i, int64_t j) {
        if (i < iMin || i > iMax || j < jMin || j > jMax) return;
        const int32_t count = f.count(c0 + i, c1 + i, r0 + j, r1 + j);
        const double dx = double(i) * f.s, dy = double(j) * f.s, d2 = dx * dx + dy * dy;
        const double lean = dx * prefer.x + dy * prefer.y;
        if (count == 0 && better(free, 0, d2, lean)) free = {0, d2, lean, i, j};
        if (better(least, count, d2, lean)) least = {count, d2, lean, i, j};
    };
    // Rings are square, so the first free place found need not be the nearest. One at (3, 3) has
    // squared distance 18: ring 4 (16) must still be searched, ring 5 (25) not.
    for (int64_t r = 0; r <= reach; ++r) {
        // A ring r steps out holds nothing nearer than r steps: past the nearest free place, stop.
        if (free.count == 0 && double(r) * f.s * double(r) * f.s > free.d2 * (1 + 1e-9)) break;
        if (r == 0) {
            visit(0, 0);
            continue;
        }
        for (int64_t k = -r; k <= r; ++k) {
            visit(k, -r);
            visit(k, r);
        }
        // The corners were visited with the two rows above, so the columns leave them out.
        for (int64_t k = -r + 1; k <= r - 1; ++k) {
            visit(-r, k);
            visit(r, k);
        }
    }
    const Best& chosen = free.count == 0 ? free : least;
    if (chosen.count == INT32_MAX) return out;
    out.any = true;
    out.free = free.count == 0;
    out.shift = {double(chosen.i) * f.s, double(chosen.j) * f.s};
    return out;
}

} // namespace

Vec2 freePlaceShift(const std::vector<Box>& taken, const Box& box, const FreePlaceSearch& search, bool* free) {
    // Set first, so that the early returns below report a free place.
    if (free) *free = true;
    if (!box.valid()) return {0, 0};
    const double gap = std::isfinite(search.gap) ? std::max(search.gap, 0.0) : 0;
    const double step = search.step > 0 && std::isfinite(search.step) ? search.step : 1;
    const Box grown = grownBox(box, gap);
    // Tested on exact boxes: the cells are coarser and could move a box that is already clear.
    if (std::none_of(taken.begin(), taken.end(), [&grown](const Box& t) { return t.valid() && t.intersects(grown); }))
        return {0, 0};
    if (search.within.valid()) {
        const Found found = searchRoom(taken, box, search.within, gap, step, search.prefer);
        if (free) *free = found.free;
        return found.shift;
    }
    // Unbounded: rooms growing about the box, so that a far outlier among what is taken does not
    // coarsen the search near it, up to one round everything taken with a box's room beyond it,
    // where a place is always free.
    Box all = grown;
    for (const Box& t : taken)
        if (t.valid()) all.add(t);
    const double w = grown.xmax - grown.xmin + 2 * step, h = grown.ymax - grown.ymin + 2 * step;
    // The margin beyond everything taken holds the grown box with a step to spare on either side.
    const Box last{all.xmin - w - gap, all.ymin - h - gap, all.xmax + w + gap, all.ymax + h + gap};
    Found found;
    // Rooms reach 4, 16, 64 times the largest of w, h and step, cut to `last`; the search ends at
    // the first with a free place, or once the room is `last` itself.
    for (double reach = 4 * std::max({w, h, step});; reach *= 4) {
        const Box room{std::max(grown.xmin - reach, last.xmin), std::max(grown.ymin - reach, last.ymin),
                       std::min(grown.xmax + reach, last.xmax), std::min(grown.ymax + reach, last.ymax)};
        const bool whole = room == last;
        found = searchRoom(taken, box, room, gap, step, search.prefer);
        if (found.free || whole || !std::isfinite(reach)) break;
    }
    if (free) *free = found.free;
    return found.shift;
}

size_t firstFreePlace(const TakenBoxes& taken, const std::vector<Box>& candidates, double gap, bool* free) {
    std::vector<std::vector<Box>> pieces;
    pieces.reserve(candidates.size());
    for (const Box& b : candidates) pieces.push_back({b});
    return firstFreePieces(taken, pieces, gap, free);
}

// Candidates without a valid piece are skipped, so an index past the end means nothing could be
// placed.
size_t firstFreePieces(const TakenBoxes& taken, const std::vector<std::vector<Box>>& candidates, double gap,
                       bool* free) {
    if (free) *free = false;
    size_t best = candidates.size();
    double bestArea = 1e300;
    for (size_t k = 0; k < candidates.size(); ++k) {
        bool any = false, covers = false;
        double area = 0;
        for (const Box& piece : candidates[k]) {
            if (!piece.valid()) continue;
            any = true;
            const Box b = grownBox(piece, gap);
            // Covering is asked apart from area: a candidate that just touches a taken box has
            // area 0 and still is not free.
            if (!taken.covers(b)) continue;
            covers = true;
            area += taken.sharedArea(b);
        }
        if (!any) continue;
        if (!covers) {
            if (free) *free = true;
            return k;
        }
        // Strictly less, so the earlier of equal candidates is kept.
        if (area < bestArea) {
            bestArea = area;
            best = k;
        }
    }
    return best;
}

size_t FreePlaces::place(const std::string& what, const std::vector<std::vector<Box>>& candidates, double gap) {
    bool free = false;
    const size_t chosen = firstFreePieces(taken_, candidates, gap, &free);
    if (chosen >= candidates.size()) return chosen;
    Box all;
    for (const Box& b : candidates[chosen]) {
        // Added without the gap, since the search grows each new candidate by it; growing here too
        // would double the spacing.
        taken_.add(b);
        if (b.valid()) all.add(b);
    }
    if (!free) over_.push_back({what, all});
    return chosen;
}

size_t FreePlaces::place(const std::string& what, const std::vector<Box>& candidates, double gap) {
    std::vector<std::vector<Box>> pieces;
    pieces.reserve(candidates.size());
    for (const Box& b : candidates) pieces.push_back({b});
    return place(what, pieces, gap);
}

void turnedRectBoxes(Vec2 start, Vec2 along, Vec2 up, double length, double below, double above, double piece,
                     std::vector<Box>& out) {
    if (!std::isfinite(length) || !std::isfinite(below) || !std::isfinite(above) || !std::isfinite(start.x) ||
        !std::isfinite(start.y))
        return;
    // Rounded up, so pieces are never longer than asked below the cap: length 10 with piece 4
    // gives 3 of about 3.33. A length of 0 still gives one box, and a negative one runs backwards.
    const double n = piece > 0 ? std::min(std::ceil(std::fabs(length) / piece), 1000.0) : 1;
    const int64_t pieces = std::max<int64_t>(1, int64_t(n));
    for (int64_t k = 0; k < pieces; ++k) {
        // Both ends are computed from the start, so neighbouring pieces share the same edge and no
        // rounding error builds up.
        const Vec2 a = start + along * (length * double(k) / double(pieces));
        const Vec2 b = start + along * (length * double(k + 1) / double(pieces));
        Box box;
        for (Vec2 p : {a, b}) {
            box.add(p - up * below);
            box.add(p + up * above);
        }
        out.push_back(box);
    }
}

void segmentBoxes(Vec2 a, Vec2 b, double piece, std::vector<Box>& out) {
    const double length = distance(a, b);
    if (!std::isfinite(length)) return;
    const double n = piece > 0 ? std::min(std::ceil(length / piece), 100000.0) : 1;
    const int64_t pieces = std::max<int64_t>(1, int64_t(n));
    Vec2 from = a;
    for (int64_t k = 1; k <= pieces; ++k) {
        // The last piece ends on b itself rather than on a computed point, and each piece starts
        // where the one before ended, leaving no gap.
        const Vec2 to = k == pieces ? b : a + (b - a) * (double(k) / double(pieces));
        Box box;
        box.add(from);
        box.add(to);
        out.push_back(box);
        from = to;
    }
}

} // namespace kz
