#include "core/paint/patched_frame.h"

#include "core/paint/damage_list.h"
#include "core/paint/recorded_extents.h"
#include "core/paint/recording_painter.h"

namespace kz {

namespace {

// More changed calls than this and the whole window is drawn: the edit search would cost more
// than it saves.
constexpr size_t kMaxEdits = 300;

} // namespace

void drawPatchedFrame(Painter& target, double width, double height, bool kept, PatchedFrameMemo& memo,
                      const std::function<void(Painter&)>& draw, std::vector<Box>& drawn) {
    drawn.clear();
    RecPainter rec(target);
    if (draw) draw(rec);
    std::vector<Box> boxes;
    recordedExtents(rec.ops(), target, boxes);
    DrawnCalls calls;
    drawnCalls(rec.ops(), boxes, 0, rec.ops().size(), calls);

    const Box whole{0, 0, width, height};
    DamageList damage(whole);
    std::vector<Box> changed;
    if (kept && memo.valid && memo.width == width && memo.height == height) {
        // Past the edit search's limit (a settings tab turned), what lies between the first and
        // the last call that differ: the window's frame and what stayed around it are not drawn.
        if (!changedCalls(memo.calls, calls, kMaxEdits, changed)) {
            changed.clear();
            changedSpan(memo.calls, calls, changed);
        }
        for (const Box& b : changed) damage.add(b);
    } else {
        damage.add(whole);
    }
    for (const Box& r : damage.rects()) {
        target.beginDamage(r.xmin, r.ymin, r.xmax - r.xmin, r.ymax - r.ymin);
        replayWithin(rec.ops(), boxes, 0, rec.ops().size(), r, target);
        target.endDamage();
        drawn.push_back(r);
    }
    memo.valid = true;
    memo.width = width;
    memo.height = height;
    memo.calls = std::move(calls);
}

} // namespace kz
