/*
 * Feeds PVIs, PIs, radii and start station, in that fixed order, into the caller's running hash;
 * reordering them changes every stamp.
 */
#include "core/geometry/alignment/alignment_hash.h"

#include "core/geometry/alignment/alignment.h"

namespace kz {

void hashAlignmentGeometry(Fnv64& h, const Alignment& a) {
    for (const Pvi& v : a.pvis) {
        h.f64(v.station);
        h.f64(v.elevation);
        h.f64(v.curveLength);
    }
    for (const Vec2& p : a.pis) {
        h.f64(p.x);
        h.f64(p.y);
    }
    for (double r : a.radii) h.f64(r);
    h.f64(a.startStation);
}

} // namespace kz
