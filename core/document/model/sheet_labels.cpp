#include "core/document/model/sheet_labels.h"

#include <cmath>

#include "core/document/model/entity.h"
#include "core/document/model/text_place.h"

namespace kz {

int64_t gridLabelStride(double step, double extent, double gap, int64_t most) {
    const double need = extent + gap;
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(need)) return most;
    if (step >= need) return 1;
    // 1, 2, 5 times a power of ten: the series the grids' own intervals keep to.
    for (int64_t decade = 1; decade <= most; decade *= 10)
        for (int64_t m : {decade, 2 * decade, 5 * decade})
            if (m <= most && double(m) * step >= need) return m;
    return most;
}

bool gridLabelled(double value, double interval, int64_t stride) {
    if (!(interval > 0) || !std::isfinite(value) || stride < 1) return false;
    const double every = double(stride) * interval;
    const double r = value / every - std::round(value / every);
    return std::fabs(r) * every <= 1e-6 * interval;
}

int gridLabelDecimals(double step) {
    if (!(step > 0) || !std::isfinite(step)) return 0;
    double scaled = step;
    for (int d = 0; d < 6; ++d, scaled *= 10) {
        const double whole = std::round(scaled);
        if (whole >= 1 && std::fabs(scaled - whole) <= 1e-6 * scaled) return d;
    }
    return 6;
}

size_t LabelRoom::place(const std::vector<Entity>& candidates) {
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Box b = textExtents(candidates[i]);
        if (!b.valid() || !std::isfinite(b.xmin) || !std::isfinite(b.xmax) || !std::isfinite(b.ymin) ||
            !std::isfinite(b.ymax))
            continue;
        if (within_.valid() &&
            !(b.xmin >= within_.xmin && b.xmax <= within_.xmax && b.ymin >= within_.ymin && b.ymax <= within_.ymax))
            continue;
        if (taken_.covers(grownBox(b, gap_))) continue;
        taken_.add(b);
        return i;
    }
    return candidates.size();
}

} // namespace kz
