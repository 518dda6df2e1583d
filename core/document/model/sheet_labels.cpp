/*
 * Keeps the labels of a sheet from running into one another, in two ways. For a grid,
 * gridLabelStride says how many lines apart labels must be, gridLabelOrigin from which value to
 * count, and gridLabelled tests a line against both. For other labels, SheetLabelRoom tries
 * candidate boxes against those already taken; earlier labels keep their place, so the order of
 * calls decides who gets the room. sheetLabelsWarning then puts into words the labels that found
 * no free place.
 */
#include "core/document/model/sheet_labels.h"

#include <algorithm>
#include <cmath>

#include "core/document/model/entity.h"
#include "core/document/model/text_place.h"
#include "core/document/text/listed_names.h"
#include "core/document/text/number_text.h"

namespace kz {

int64_t gridLabelStride(double step, double extent, double gap, int64_t most) {
    const double need = extent + gap;
    // Written as !(step > 0) so that NaN is refused along with zero and negatives. With step 2,
    // extent 5 and gap 1 the need is 6: strides 1 and 2 give 2 and 4, too little, and 5 gives 10,
    // so 5 is returned.
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(need)) return most;
    if (step >= need) return 1;
    // 1, 2, 5 times a power of ten: the series the grids' own intervals keep to.
    for (int64_t decade = 1; decade <= most; decade *= 10)
        for (int64_t m : {decade, 2 * decade, 5 * decade})
            if (m <= most && double(m) * step >= need) return m;
    return most;
}

bool gridLabelled(double value, double interval, int64_t stride, double origin) {
    if (!(interval > 0) || !std::isfinite(value) || !std::isfinite(origin) || stride < 1) return false;
    const double every = double(stride) * interval;
    // The signed distance to the nearest multiple, in strides; rounding to nearest lets a value a
    // hair below a multiple pass too. With interval 2 and stride 5, 30 gives 0 and is labelled,
    // while 32 gives 0.2, which is 2 units off.
    const double r = (value - origin) / every - std::round((value - origin) / every);
    return std::fabs(r) * every <= 1e-6 * interval;
}

double gridLabelOrigin(double first, double last, double interval, int64_t stride) {
    if (!(interval > 0) || !std::isfinite(first) || !std::isfinite(last) || !std::isfinite(interval) || stride < 1)
        return 0;
    const double every = double(stride) * interval;
    // The lowest whole multiple of the stride at or over the first line; a line when it is a whole
    // number of intervals from the first.
    const double lowest = std::ceil((first - 1e-6 * interval) / every) * every;
    if (lowest <= last + 1e-6 * interval && gridLabelled(lowest, interval, 1, first)) return 0;
    return first;
}

int gridLabelDecimals(double step) {
    if (!(step > 0) || !std::isfinite(step)) return 0;
    double scaled = step;
    for (int d = 0; d < 6; ++d, scaled *= 10) {
        // For 0.25 the scaled values are 0.25, 2.5 and 25, the first whole one at d = 2. The
        // relative tolerance absorbs the binary error of multiplying by ten; a step such as a
        // third never comes out whole and gets 6.
        const double whole = std::round(scaled);
        if (whole >= 1 && std::fabs(scaled - whole) <= 1e-6 * scaled) return d;
    }
    return 6;
}

size_t SheetLabelRoom::place(const std::vector<Entity>& candidates) {
    std::vector<std::vector<Box>> boxes;
    boxes.reserve(candidates.size());
    // One single-box candidate for each entity, in the same order, so the index returned also fits
    // the caller's list.
    for (const Entity& e : candidates) boxes.push_back({textExtents(e)});
    return place(boxes);
}

size_t SheetLabelRoom::place(const std::vector<std::vector<Box>>& candidates) {
    auto fits = [this](const Box& b) {
        if (!b.valid() || !std::isfinite(b.xmin) || !std::isfinite(b.xmax) || !std::isfinite(b.ymin) ||
            !std::isfinite(b.ymax))
            return false;
        if (bounded_ &&
            !(b.xmin >= within_.xmin && b.xmax <= within_.xmax && b.ymin >= within_.ymin && b.ymax <= within_.ymax))
            return false;
        // The gap widens just the box being tested, and boxes are stored ungrown, so it counts
        // once between two labels and not towards the outer limit.
        return !taken_.covers(grownBox(b, gap_));
    };
    for (size_t i = 0; i < candidates.size(); ++i) {
        // all_of is true for an empty list, so a candidate without boxes has to be refused
        // separately. Nothing is taken until all boxes of a candidate fit.
        if (candidates[i].empty() || !std::all_of(candidates[i].begin(), candidates[i].end(), fits)) continue;
        for (const Box& b : candidates[i]) taken_.add(b);
        return i;
    }
    return candidates.size();
}

size_t SheetLabelRoom::placeOrOver(const std::vector<Entity>& candidates) {
    const size_t k = place(candidates);
    if (k < candidates.size() || candidates.empty()) return k;
    const Box b = textExtents(candidates.front());
    // Taken although it overlaps, so that later labels keep clear of it. The result 0 is also what
    // a free first place returns; over() tells the two apart.
    take(b);
    over_.push_back({candidates.front().text, b});
    return 0;
}

// Takes no room: the box is kept for the warning alone.
void SheetLabelRoom::leaveOut(const Entity& label) { leftOut_.push_back({label.text, textExtents(label)}); }

// The flag must match the list passed, true for leftOut() and false for over(), as it picks both
// the statement and the closing advice.
std::string sheetLabelsWarning(const std::vector<PlacedOver>& labels, bool leftOut, const std::string& things,
                               const std::string& measured) {
    if (labels.empty()) return {};
    std::vector<std::string> named;
    named.reserve(labels.size());
    for (const PlacedOver& o : labels) {
        const Vec2 c{(o.box.xmin + o.box.xmax) / 2, (o.box.ymin + o.box.ymax) / 2};
        named.push_back("\"" + o.what + "\" (E " + formatComma(c.x, 2) + " N " + formatComma(c.y, 2) + ")");
    }
    return "Aviso: " + std::to_string(labels.size()) + " " + things +
        (leftOut ? " ficaram de fora" : " ficaram no primeiro lugar que tinham") +
        ", sem lugar livre (medido pelas caixas " + measured + "): " + listedNames(named, kPlacedOverNamed) +
        (leftOut ? ". Para que caibam, diminua o texto ou afaste o que estiver perto."
                 : ". Mude de lugar o que precisar.");
}

} // namespace kz
