#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace kz {

// The layers a view keeps from frame to frame (the elevation image, the point marks and their
// images) keep the states of a few earlier views as well: a view the user comes back to (the
// view before a zoom, before a pan and its reverse, the extents) is then moved from the nearest
// of them by whole pixels, and only what that leaves uncovered is made. Each layer says how one
// of its states moves onto a view: movedBy(state, dx, dy) is true when the state is of the same
// kind, scale and turn as the view and lies (dx, dy) whole pixels from it (new(x, y) =
// old(x - dx, y - dy)).

// The pixels of a w x h raster a move by (dx, dy) keeps: 0 when it keeps none.
inline size_t keptByMove(int32_t w, int32_t h, int32_t dx, int32_t dy) {
    if (!(std::abs(dx) < w && std::abs(dy) < h)) return 0;
    return size_t(w - std::abs(dx)) * size_t(h - std::abs(dy));
}

// The state that keeps the most of a w x h view when moved onto it, with its move; states.size()
// when none keeps any pixel, or none keeps more than `atLeast`.
template <class State, class MovedBy> size_t nearestEarlier(const std::vector<State>& states, int32_t w, int32_t h,
                                                            size_t atLeast, const MovedBy& movedBy, int32_t& dx,
                                                            int32_t& dy) {
    size_t best = states.size(), most = atLeast;
    for (size_t k = 0; k < states.size(); ++k) {
        int32_t mx = 0, my = 0;
        if (!movedBy(states[k], mx, my)) continue;
        const size_t kept = keptByMove(w, h, mx, my);
        if (kept > most) {
            most = kept;
            best = k;
            dx = mx;
            dy = my;
        }
    }
    return best;
}

// Puts a state among the earlier ones, the most recent last: fill(slot) writes it into a slot
// that may hold the buffers of a state it replaces (to be overwritten). One that keeps fifteen
// sixteenths of a w x h view when moved onto it (sameAs(state, dx, dy), as movedBy is for a view)
// is nearly the same view and gives way to it (a drag of the mouse leaves its last view, not
// every one it passed); beyond `most` states, or `bytes` held (bytesOf,
// with `bytesNew` the new one's), the oldest go; the new one is always kept.
template <class State, class SameAs, class BytesOf, class Fill>
void keepEarlierState(std::vector<State>& states, int32_t w, int32_t h, size_t most, size_t bytes, size_t bytesNew,
                      const SameAs& sameAs, const BytesOf& bytesOf, const Fill& fill) {
    State slot{};
    bool recycled = false;
    for (size_t k = 0; k < states.size(); ++k) {
        int32_t dx = 0, dy = 0;
        if (sameAs(states[k], dx, dy) && keptByMove(w, h, dx, dy) * 16 >= size_t(w) * size_t(h) * 15) {
            slot = std::move(states[k]);
            recycled = true;
            states.erase(states.begin() + std::ptrdiff_t(k));
            break;
        }
    }
    size_t held = bytesNew;
    for (const State& e : states) held += bytesOf(e);
    while (!states.empty() && (states.size() >= most || held > bytes)) {
        held -= bytesOf(states.front());
        if (!recycled) slot = std::move(states.front());
        recycled = true;
        states.erase(states.begin());
    }
    fill(slot);
    states.push_back(std::move(slot));
}

} // namespace kz
