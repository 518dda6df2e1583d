/*
 * Looks up a sheet's paper in one table of long and short sides and swaps the two by orientation.
 */
#include "core/document/records/paper_size.h"

#include <algorithm>

#include "core/document/records/sheet.h"

namespace kz {

namespace {

struct Paper {
    double longMm, shortMm;
};

// The position is the A number that paperName prints, so the order must stay.
constexpr Paper kPapers[5] = {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};

const Paper& paperOf(int32_t index) { return kPapers[std::clamp(index, 0, 4)]; }

} // namespace

double paperWidthMm(const Sheet& s) {
    const Paper& p = paperOf(s.paperIndex);
    return s.landscape ? p.longMm : p.shortMm;
}

double paperHeightMm(const Sheet& s) {
    const Paper& p = paperOf(s.paperIndex);
    return s.landscape ? p.shortMm : p.longMm;
}

std::string paperName(int32_t index) {
    std::string name(1, 'A');
    // Index 7 gives "A4", -1 gives "A0".
    name += char('0' + std::clamp(index, 0, 4));
    return name;
}

} // namespace kz
